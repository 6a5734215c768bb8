/*
 * Checks the room file reader and writer against each other and against literal text, along with
 * the tag lookups and the room file name. Rooms go through two helpers: one writes a RoomFile to
 * an in-memory record file and hands back its text, the other parses text into a RoomFile under a
 * failure policy. Round trips chain the two, while the tolerance cases feed hand-written text
 * straight to the reader. SKIP, the default here, carries on past bad input and STOP throws, so
 * the policy decides which outcome a test can see.
 */
#include "shared/room_file.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/record_file.h"

namespace {

// The records a writer produced, without touching a disk.
std::string written(const RoomFile& room) {
    RecordFile out = recordFileInMemory();
    writeRoomFile(out, room);
    return out.data;
}

RoomFile readText(const std::string& text, FailurePolicy policy = FailurePolicy::SKIP) {
    RecordFile file = recordFileFromData(text);
    return readRoomFile(file, policy);
}

// A room holding every kind of section, with the numbers a room may hold: negative
// ones, a text with a comma, a tag met twice and an edge group of no known name.
RoomFile everySection() {
    BaddieRecord bat{10, 20, 8, -300, -1, 0, 4, 2, 0, 5, 300, 190, 1, 3, 2};
    // The ghost carries 32767 and -32768, the two ends of a signed 16-bit number, so the round
    // trip covers the limits of a field.
    BaddieRecord ghost{-5, 32767, 6, 300, 0, -1, 1, 0, -32768, 0, 319, 199, 2, 0, 0};
    EdgeSection edges;
    edges.groups = {EdgeGroup{"left", 2, {{20, 60}, {-1, 200}}}, EdgeGroup{"right", 0, {}},
                    EdgeGroup{"up", 1, {{100, 140}}}, EdgeGroup{"down", 0, {}}};
    EdgeSection oddEdges;
    oddEdges.groups = {EdgeGroup{"side", 0, {}}, EdgeGroup{"left", 1, {{5, 80}}}, EdgeGroup{"up", 0, {}},
                       EdgeGroup{"down", 0, {}}};
    RoomFile room;
    // Each count equals the number of records after it. The reader takes as many records as the
    // count says, so a larger one would make it read into the next section and the round trip
    // would fail.
    room.sections = {
        BackdropSection{"dusk"},
        MusicSection{"caves, deep", 70},
        BlockSection{{{{"brick", 1}, {"stone.bin", 2}, {"none", 0}}, 2, {{0, 190, 1}, {-20, 5, 2}}}},
        CoinSection{{{{"gold", 1}}, 1, {{40, 50, 1, 250}}}},
        BackSection{{{{"grass", 1}, {"moss", 2}}, 0, {}}},
        EnergySection{{{{"potion", 3}}, 1, {{60, 70, 3, -40}}}},
        BaddieSection{{{{"bat", 4}, {"ghost", 1}}, 2, {bat, ghost}}},
        edges,
        MusicSection{"", 0},
        oddEdges,
    };
    return room;
}

TEST(RoomFile, EverySectionReadsBackAsItWasWritten) {
    const RoomFile room = everySection();
    const std::string text = written(room);
    EXPECT_EQ(readText(text), room);
    // STOP throws at a failure, so an equal result here also shows that the written text holds
    // nothing SKIP would have passed over.
    EXPECT_EQ(readText(text, FailurePolicy::STOP), room);
    // And the records read give the same bytes again.
    EXPECT_EQ(written(readText(text)), text);
}

TEST(RoomFile, OneRecordPerLineInTheSystemsForm) {
    RoomFile room;
    room.sections = {BackdropSection{""}, MusicSection{"dusk", 70}, CoinSection{{{{"gold", 1}}, 1, {{5, 6, 1, 100}}}},
                     edgeSectionOf({std::vector<EdgeOpening>{{120, 168}}, {}, {}, {}})};
    // Texts are quoted, numbers are bare, and a count goes before each table: the coins give 1,
    // then "gold",1, then 1, then 5,6,1,100. An edge group without openings still writes its name
    // and 0, and an empty backdrop still writes "", so the reader finds an item in each place it
    // expects one.
    EXPECT_EQ(written(room),
              "\"[backround]\"\r\n\"\"\r\n"
              "\"[midi]\"\r\n\"dusk\",70\r\n"
              "\"[coins]\"\r\n1\r\n\"gold\",1\r\n1\r\n5,6,1,100\r\n"
              "\"[edges]\"\r\n\"left\",1\r\n120,168\r\n\"right\",0\r\n\"up\",0\r\n\"down\",0\r\n");
}

// How the game reads what is no well-formed room: the sections it finds, in order.
TEST(RoomFile, ReadingAsTheGameDoes) {
    struct Case {
        const char* what;
        std::string text;
        RoomFile expected;
    };
    // Commas and line ends both separate items, so a bad number shifts what follows it: in
    // 1,2,99999,4 the 99999 fails, its record stays 1,2,0,0, and the next one starts at the unread
    // 4 and becomes 4,5,6,7. The 8 left over is no tag and is passed by.
    const Case cases[] = {
        {"words that are no tag are skipped one item at a time, and capitals make no tag",
         "hello\r\n[Blocks]\r\n0\r\n1\r\n10,20,1\r\n[coins]\r\n0\r\n1\r\n5,6,1,100\r\n",
         RoomFile{{CoinSection{{{}, 1, {{5, 6, 1, 100}}}}}}},
        {"a count above any table keeps every record, so the file stays in step",
         "[back]\r\n0\r\n3\r\n1,1,1\r\n2,2,1\r\n3,3,1\r\n[midi]\r\nx,5\r\n",
         RoomFile{{BackSection{{{}, 3, {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}}}}, MusicSection{"x", 5}}}},
        {"a file that ends inside a section keeps what was read, the count as given",
         "[blocks]\r\n1\r\nbrick,2\r\n5\r\n1,2,3\r\n4,5\r\n",
         RoomFile{{BlockSection{{{{"brick", 2}}, 5, {{1, 2, 3}, {4, 5, 0}}}}}}},
        {"a number out of range spoils only its own record",
         "[coins]\r\n0\r\n2\r\n1,2,99999,4\r\n5,6,7,8\r\n",
         RoomFile{{CoinSection{{{}, 2, {{1, 2, 0, 0}, {4, 5, 6, 7}}}}}}},
        {"a negative count reads no records", "[energy]\r\n0\r\n-3\r\n[bad]\r\n0\r\n0\r\n",
         RoomFile{{EnergySection{{{}, -3, {}}}, BaddieSection{}}}},
        {"a section with no body is there, empty", "[midi]\r\n", RoomFile{{MusicSection{}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(readText(c.text), c.expected) << c.what;
}

TEST(RoomFile, UnderTheStopPolicyAFailureEndsTheReading) {
    // Three ways to fail: one record where the count says 2, a number beyond 16 bits, and an edge
    // group name with no count after it.
    for (const char* text : {"[blocks]\r\n0\r\n2\r\n1,2,3\r\n", "[coins]\r\n0\r\n1\r\n1,2,99999,4\r\n", "[edges]\r\nleft\r\n"}) {
        RecordFile file = recordFileFromData(text);
        EXPECT_THROW(readRoomFile(file, FailurePolicy::STOP), BasicError) << text;
    }
}

TEST(RoomFile, GarbageAndTruncatedFilesEnd) {
    const char* texts[] = {
        "[blocks]\r\n0\r\n32000\r\n1,2,3\r\n", "[bad]\r\n30000\r\nx\r\n", "[coins]\r\n-5\r\n", "[edges]\r\nleft\r\n",
        "\"unterminated",                     ",,,,\r\n\r\n\r\n",          "[edges]\r\nleft\r\n30000\r\n",
    };
    for (const char* text : texts) {
        // Kept in a variable rather than read through readText, because its position is asked for
        // after the reading.
        RecordFile file = recordFileFromData(text);
        readRoomFile(file, FailurePolicy::SKIP);
        EXPECT_TRUE(atEnd(file)) << text;
    }
}

TEST(RoomTags, TheGameTakesEightTagsExactlyAndTheEditorTwoMore) {
    struct Case {
        const char* item;
        RoomTag game, editor;
    };
    const Case cases[] = {
        {"[backround]", RoomTag::BACKDROP, RoomTag::BACKDROP}, {"[midi]", RoomTag::MUSIC, RoomTag::MUSIC},
        {"[blocks]", RoomTag::BLOCKS, RoomTag::BLOCKS},        {"[block]", RoomTag::NONE, RoomTag::BLOCKS},
        {"[coins]", RoomTag::COINS, RoomTag::COINS},           {"[cash]", RoomTag::NONE, RoomTag::COINS},
        {"[back]", RoomTag::BACK, RoomTag::BACK},              {"[energy]", RoomTag::ENERGY, RoomTag::ENERGY},
        {"[bad]", RoomTag::BADDIES, RoomTag::BADDIES},         {"[edges]", RoomTag::EDGES, RoomTag::EDGES},
        {"[Blocks]", RoomTag::NONE, RoomTag::NONE},            {"[background]", RoomTag::NONE, RoomTag::NONE},
        {"", RoomTag::NONE, RoomTag::NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roomTagOf(c.item), c.game) << c.item;
        EXPECT_EQ(editorRoomTagOf(c.item), c.editor) << c.item;
    }
}

TEST(RoomNames, ColumnAndRowInTwoDigitsEach) {
    struct Case {
        int column, row;
        const char* name;
    };
    // Ten appears on each side, so exchanging column and row would show: 3,10 gives room0310.dat,
    // while 10,7 gives room1007.dat.
    const Case cases[] = {{3, 7, "room0307.dat"}, {10, 7, "room1007.dat"}, {3, 10, "room0310.dat"},
                          {10, 2, "room1002.dat"}, {4, 9, "room0409.dat"}};
    for (const Case& c : cases) EXPECT_EQ(roomFileName(c.column, c.row), c.name);
}

}  // namespace
