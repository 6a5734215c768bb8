/*
 * Checks the loading of the two palette file forms and the writers for them. A game palette holds
 * one record of red, green and blue per entry, from 255 down to 82. A backdrop palette holds one
 * packed number per entry, from 0 up to 82, where -1 leaves the entry alone. The loading tests
 * write a file, run the load through afterLoad on a fresh PC and compare a line of text that holds
 * the failure, if there was one, and the chosen entries. The last test works on palettes in memory
 * without a PC.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/pc.h"
#include "support/temp_dir.h"
#include "platform/pc_state.h"
#include "shared/palettes.h"
#include "shared/record_file.h"

namespace {

std::string colour(const Rgb6& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Runs a palette load on a fresh headless PC in the standard palette and shows the
// listed entries afterwards, each as "r,g,b", or "same" while it still has its standard
// colour; a failure that escapes the load comes first.
std::string afterLoad(const TempDir& dir, const std::function<void(Pc&)>& load, const std::vector<int>& entries) {
    return textOf([&] {
        ::setenv("BRANNOCH_VIDEO", "headless", 1);
        ::setenv("BRANNOCH_AUDIO", "none", 1);
        char name[] = "palettes";
        char* argv[] = {name, nullptr};
        auto pc = createPcInFolder(dir.folder(), PROGRAM_ENGINE, 1, argv);
        setGraphicsMode(*pc);
        // The failure is caught here and not by the outer textOf, so entries changed before it can
        // still be shown. Without a failure the text is empty and the result starts with a space.
        std::string shown = failureOf([&] { load(*pc); });
        for (int entry : entries) {
            const Rgb6& now = currentPalette(*pc)[static_cast<size_t>(entry)];
            // An entry given exactly its standard colour also shows as "same".
            shown += " " + (now == standardPalette()[static_cast<size_t>(entry)] ? "same" : colour(now));
        }
        return shown;
    });
}

std::string records(int count, const std::string& first, const std::string& others) {
    std::string text = first + "\r\n";
    // The first record counts towards the total, so count - 1 others follow.
    for (int i = 1; i < count; ++i) text += others + "\r\n";
    return text;
}

TEST(GamePalette, EntriesFrom255DownTo82) {
    TempDir dir;
    // One record, 172 and one more make 174, which is the number of entries from 255 down to 82.
    // The last record must therefore land on entry 82.
    std::string file = "0,0,0\r\n" + records(172, "1,2,3", "1,2,3") + "10,20,30\r\n";
    dir.write("newpal.dat", file);
    auto load = [](Pc& pc) {
        setPaletteEntry(pc, 255, 63);  // so that the first record's black shows
        loadGamePalette(pc, "NEWPAL.DAT", PaletteNumbers::INTEGERS);
    };
    // Entry 255 was turned red before the load, so "same" means the black of the first record was
    // written over it.
    EXPECT_EQ(afterLoad(dir, load, {255, 254, 83, 82, 81, 0}), " same 1,2,3 1,2,3 10,20,30 same same");
}

TEST(GamePalette, OnlyTheLowSixBitsReachTheDac) {
    TempDir dir;
    // Whole numbers are cut to six bits, not refused: 64 becomes 0, 65 becomes 1 and -1 becomes
    // 63.
    dir.write("newpal.dat", records(174, "64,65,-1", "0,0,0"));
    EXPECT_EQ(afterLoad(dir, [](Pc& pc) { loadGamePalette(pc, "newpal.dat", PaletteNumbers::INTEGERS); }, {255}),
              " 0,1,63");
}

TEST(GamePalette, TheIntroRoundsReals) {
    TempDir dir;
    // Halves go to the even neighbour, so 1.5 and 2.5 both become 2.
    dir.write("newpal.dat", records(174, "1.5,2.5,62.6", "0.4,0,0"));
    EXPECT_EQ(afterLoad(dir, [](Pc& pc) { loadGamePalette(pc, "newpal.dat", PaletteNumbers::REALS); }, {255, 82}),
              " 2,2,63 0,0,0");
}

TEST(GamePalette, ShortOrMissingFiles) {
    TempDir dir;
    // Three full records set entries 255 to 253. The fourth has two of its three numbers, so entry
    // 252 must stay as it was.
    dir.write("newpal.dat", records(3, "5,5,5", "6,6,6") + "7,7\r\n");
    EXPECT_EQ(afterLoad(dir, [](Pc& pc) { loadGamePalette(pc, "newpal.dat", PaletteNumbers::INTEGERS); },
                        {255, 253, 252}),
              std::string(ERR_PAST_END) + " 5,5,5 6,6,6 same");
    TempDir empty;
    EXPECT_EQ(afterLoad(empty, [](Pc& pc) { loadGamePalette(pc, "newpal.dat", PaletteNumbers::INTEGERS); }, {255}),
              std::string(ERR_FILE_NOT_FOUND) + " same");
}

// "back.pal" holds: bright red with half green; a green over 63; -1; 62.5 (rounded to
// even, so 62); then nothing more.
const std::string BACKDROP = std::to_string(63 + 256 * 32) + "\r\n" + std::to_string(64 * 256) + "\r\n-1\r\n62.5\r\n";

TEST(BackdropPalette, PackedValuesUnderTheSkipPolicy) {
    TempDir dir;
    dir.write("back.pal", BACKDROP);
    // The refused green at entry 1 still uses up its number, so 62 lands on entry 3. Running out
    // of data is skipped as well, and no message comes first.
    EXPECT_EQ(afterLoad(dir, [](Pc& pc) { loadBackdropPalette(pc, "BACK.PAL", FailurePolicy::SKIP); },
                        {0, 1, 2, 3, 4, 82}),
              " 63,32,0 same same 62,0,0 same same");
}

TEST(BackdropPalette, TheStopPolicyStopsAtTheFirstRefusal) {
    TempDir dir;
    dir.write("back.pal", BACKDROP);
    // Entry 0 was set before the refusal at entry 1 and keeps its new colour; entry 3 is not
    // reached.
    EXPECT_EQ(afterLoad(dir, [](Pc& pc) { loadBackdropPalette(pc, "back.pal", FailurePolicy::STOP); }, {0, 3}),
              std::string(ERR_ILLEGAL_CALL) + " 63,32,0 same");
}

TEST(BackdropPalette, MinusOneLeavesAnEntryEvenUnderTheStopPolicy) {
    TempDir dir;
    // 65536 is blue 1 alone. The 83 records cover entries 0 to 82, so 83 stays the same.
    dir.write("back.pal", records(83, "-1", "65536"));
    EXPECT_EQ(afterLoad(dir, [](Pc& pc) { loadBackdropPalette(pc, "back.pal", FailurePolicy::STOP); }, {0, 1, 82, 83}),
              " same 0,0,1 0,0,1 same");
}

TEST(BackdropPalette, AShortFileUnderEachPolicy) {
    TempDir dir;
    dir.write("back.pal", "1\r\n");
    // The file ends after entry 0. Both policies keep that entry, and they differ in whether the
    // end of the file is reported.
    EXPECT_EQ(afterLoad(dir, [](Pc& pc) { loadBackdropPalette(pc, "back.pal", FailurePolicy::SKIP); }, {0, 1}),
              " 1,0,0 same");
    EXPECT_EQ(afterLoad(dir, [](Pc& pc) { loadBackdropPalette(pc, "back.pal", FailurePolicy::STOP); }, {0, 1}),
              std::string(ERR_PAST_END) + " 1,0,0 same");
}

}  // namespace

namespace {

// The files as the tools write and read them: every entry back as it was, the others
// left alone, and a colour no entry can hold refused.
TEST(PaletteFiles, WhatIsWrittenReadsBack) {
    Palette palette{};
    // Every component stays within 0 to 63. For entry 255 that gives 63, 1785 % 64 = 57 and 63.
    for (int e = 0; e < 256; ++e)
        palette[static_cast<size_t>(e)] = Rgb6{static_cast<uint8_t>(e % 64), static_cast<uint8_t>(e * 7 % 64), 63};
    RecordFile game = recordFileInMemory();
    writeGamePaletteFile(game, palette);
    RecordFile backdrop = recordFileInMemory();
    writeBackdropPaletteFile(backdrop, palette);
    EXPECT_EQ(game.data.substr(0, 10), "63,57,63\r\n");  // entry 255 first
    EXPECT_EQ(backdrop.data.substr(0, 9), "4128768\r\n");  // entry 0: 0 + 0 + 63 * 65536

    Palette back{};
    // A colour the palette above does not have at entry 0, so a write to that entry would show.
    back[0] = Rgb6{1, 1, 1};
    RecordFile gameIn = recordFileFromData(game.data);
    readGamePaletteFile(gameIn, back);
    EXPECT_EQ(back[0], (Rgb6{1, 1, 1})) << "entries below 82 are not in the file";
    RecordFile backdropIn = recordFileFromData(backdrop.data);
    readBackdropPaletteFile(backdropIn, back);
    // The two files together cover all 256 entries and overlap at 82, so the palette is complete
    // only after both reads.
    EXPECT_EQ(back, palette);
    EXPECT_TRUE(atEnd(gameIn) && atEnd(backdropIn));

    // Reading into a Palette refuses components outside 0 to 63, where the loads above keep their
    // low six bits.
    for (const char* bad : {"64,0,0\r\n", "0,-1,0\r\n"}) {
        RecordFile file = recordFileFromData(bad);
        EXPECT_EQ(failureOf([&] { readGamePaletteFile(file, back); }), ERR_ILLEGAL_CALL) << bad;
    }
    // The first record, 9 characters long, is replaced by -1; the others follow unchanged.
    RecordFile keep = recordFileFromData("-1\r\n" + backdrop.data.substr(9));
    Palette kept = palette;
    kept[0] = Rgb6{9, 9, 9};
    readBackdropPaletteFile(keep, kept);
    EXPECT_EQ(kept[0], (Rgb6{9, 9, 9})) << "-1 leaves its entry";
}

}  // namespace
