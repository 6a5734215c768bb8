/*
 * Checks the state file's reader and writer through in-memory text: a state written out must give
 * an exact text and read back equal, and damaged text must still yield the sections that can be
 * found. A section is a tag, a count and that many numbers, one item to a line.
 */
#include "shared/state_file.h"

#include <gtest/gtest.h>

#include "shared/record_file.h"

namespace {

std::string written(const StateFile& state) {
    RecordFile out = recordFileInMemory();
    writeStateFile(out, state);
    return out.data;
}

StateFile read(const std::string& text, FailurePolicy policy = FailurePolicy::SKIP) {
    RecordFile file = recordFileFromData(text);
    return readStateFile(file, policy);
}

TEST(StateFile, ReadsBackAsItWasWrittenOneItemARecord) {
    StateFile state;
    state.sections = {{RoomTag::ENERGY, {-1, 5}}, {RoomTag::COINS, {}}, {RoomTag::BADDIES, {0, 2, -1}}};
    const std::string text = written(state);
    EXPECT_EQ(text, "\"[energy]\"\r\n2\r\n-1\r\n5\r\n\"[coins]\"\r\n0\r\n\"[bad]\"\r\n3\r\n0\r\n2\r\n-1\r\n");
    EXPECT_EQ(read(text), state);
    EXPECT_EQ(read(text, FailurePolicy::STOP), state);
}

TEST(StateFile, OtherItemsAreSkippedAndAShortSectionKeepsWhatWasRead) {
    struct Case {
        const char* what;
        std::string text;
        StateFile expected;
    };
    // In the first case the count of 3 takes -1, 0 and 5, and the 7 after them is skipped as no
    // tag. A repeated tag gives a second section in file order; the two are not merged.
    const Case cases[] = {
        {"stray items and other tags", "junk\r\n[blocks]\r\n[coins]\r\n3\r\n-1\r\n0\r\n5\r\n7\r\n",
         StateFile{{{RoomTag::COINS, {-1, 0, 5}}}}},
        {"a count the file does not hold", "[bad]\r\n4\r\n0\r\n0\r\n", StateFile{{{RoomTag::BADDIES, {0, 0}}}}},
        {"a tag twice", "[coins]\r\n1\r\n0\r\n[coins]\r\n1\r\n5\r\n",
         StateFile{{{RoomTag::COINS, {0}}, {RoomTag::COINS, {5}}}}},
        {"nothing at all", "", StateFile{}},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text), c.expected) << c.what;
}

}  // namespace
