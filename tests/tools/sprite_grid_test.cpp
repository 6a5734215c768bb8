// Sprite and tile sheets: what a grid becomes, and mistakes reported with the file and line.
#include <gtest/gtest.h>

#include "shared/images.h"
#include "tools/sprite_grid.h"
#include "sources_helpers.h"
#include "tools_helpers.h"

// Parses small sheets drawn with the shared LEGEND, in which '.' is 0, 'a' is 100 and 'b' is 101,
// and checks the pixels, the packed words and the errors. The last test covers writing frames into
// slots of a fixed size.
TEST(SpriteSheet, FramesMirrorsAndCopies) {
    TempDir dir;
    dir.write("hero.grid", "# a remark\nkind baddie\nsize 3 2\nframe\nab.\n.aa\nframe mirror 1\nframe copy 1\n");
    SpriteSheet s = readSpriteSheet(dir.path / "hero.grid", LEGEND);
    EXPECT_EQ(s.name, "hero");
    ASSERT_EQ(s.frames.size(), 3u);
    EXPECT_EQ(s.frames[0].pixels, (std::vector<uint8_t>{100, 101, 0, 0, 100, 100}));
    // A mirror turns each row round by itself: 100,101,0 becomes 0,101,100. Frame numbers in the
    // source count from 1.
    EXPECT_EQ(s.frames[1].pixels, (std::vector<uint8_t>{0, 101, 100, 100, 100, 0}));
    EXPECT_EQ(s.frames[2].pixels, s.frames[0].pixels);
    // As the programs hold it: width × 8, height, pixels two to a word, low byte left.
    EXPECT_EQ(spriteImageWords(s.frames[0]), (std::vector<uint16_t>{24, 2, 101 << 8 | 100, 0 << 8 | 0, 100 << 8 | 100}));
}

TEST(SpriteSheet, MistakesNameTheLine) {
    // A frame with too few rows is reported at its "frame" line, 3 in that case, and not where the
    // sheet ends.
    const char* cases[][2] = {
        {"kind block\nsize 2 1\nframe\nax\n", "x.grid:4: character 'x' is not in the legend"},
        {"kind block\nsize 2 1\nframe\naaa\n", "x.grid:4: a row of this frame is 2 characters wide"},
        {"kind block\nframe\naa\n", "x.grid:2: 'size' must come before the first frame"},
        {"kind block\nsize 2 2\nframe\naa\n", "x.grid:3: the frame has fewer than 2 rows"},
        {"kind block\nsize 1 1\nframe mirror 1\n", "x.grid:3: no frame 1 before this one"},
        {"kind tile\nsize 1 1\nframe\na\n", "x.grid:1: unknown image kind 'tile'"},
        {"size 1 1\nframe\na\n", "x.grid:1: the sheet needs a 'kind' line"},
        {"kind block\nsize 400 1\n", "x.grid:2: a size is 1..320 wide"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("x.grid", c[0]);
        std::string error = sourceError([&] { readSpriteSheet(dir.path / "x.grid", LEGEND); });
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

TEST(SpriteSheet, AFrameTooLargeForItsSlotIsRefused) {
    Picture big{21, 20, std::vector<uint8_t>(420, 1)};  // 2 + 210 words: more than a coin's 105
    EXPECT_THROW(binaryFramesFile({big}, 105), std::runtime_error);
    // The 212 words fit a slot of 405, and the slot is written at full size: 405 words are 810
    // bytes, after 7 bytes of header.
    EXPECT_EQ(binaryFramesFile({big}, 405).size(), 7u + 810u);
}
