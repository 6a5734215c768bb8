// The colour plan: ramps, single entries, and the two palette files made from it.
#include <gtest/gtest.h>

#include "tools/palette_source.h"
#include "sources_helpers.h"
#include "tools_helpers.h"

// Reads a small colour plan and checks the entries and both output files.
TEST(PaletteSource, RampsRunEvenlyAndComponentsStaySixBit) {
    TempDir dir;
    dir.write("p.txt", "ramp 100 103  0 0 0  63 30 3   # a remark\nset 255 1 2 3\n");
    Palette p = readPaletteSource(dir.path / "p.txt");
    EXPECT_EQ(p[100], (Rgb6{0, 0, 0}));
    // The ramp has three steps from 100 to 103, so entry 101 is a third of the way: 63/3, 30/3 and
    // 3/3.
    EXPECT_EQ(p[101], (Rgb6{21, 10, 1}));
    EXPECT_EQ(p[103], (Rgb6{63, 30, 3}));
    EXPECT_EQ(p[255], (Rgb6{1, 2, 3}));
    std::string newpal = gamePaletteFile(p);
    EXPECT_EQ(newpal.substr(0, 7), "1,2,3\r\n");  // entry 255 comes first
    size_t records = 0;
    // Counting newlines counts records, as each ends in one.
    for (char c : newpal) records += c == '\n';
    EXPECT_EQ(records, 174u);
    p[0] = {63, 32, 0};
    EXPECT_EQ(backdropPaletteFile(p).substr(0, 6), "8255\r\n");  // 63 + 256 × 32

    // The sound first line shows that the error names the faulty one.
    dir.write("bad.txt", "set 10 1 2 3\nset 11 64 0 0\n");
    EXPECT_NE(sourceError([&] { readPaletteSource(dir.path / "bad.txt"); }).find("bad.txt:2: colour components are 0..63"),
              std::string::npos);
}
