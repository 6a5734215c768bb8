// The text sources an author edits: what each line becomes, and mistakes reported with
// the file and line.
#include <gtest/gtest.h>

#include "tools/backdrop_recipe.h"
#include "tools/image_file.h"
#include "tools/palette_source.h"
#include "tools/room_source.h"
#include "tools/source_text.h"
#include "tools/sprite_grid.h"
#include "tools_helpers.h"

namespace {

// Only SourceError is turned into text; another exception goes on to the test and fails it. "no
// error" contains none of the expected messages, so a mistake that goes unnoticed fails the search
// as well.
std::string sourceError(const std::function<void()>& read) {
    try {
        read();
    } catch (const SourceError& e) {
        return e.what();
    }
    return "no error";
}

// '.' stands for colour 0, so pixel lists below can be checked by eye: "ab." is 100, 101, 0.
const Legend LEGEND = {{'.', 0}, {'a', 100}, {'b', 101}};

// Puts map in the last of 20 rows, with 19 blank rows of 32 cells above it. Each line in lines
// must bring its own newline, since "map" follows directly.
std::string roomSource(const std::string& lines, const std::string& map) {
    std::string rows;
    for (int r = 0; r < 20; ++r) rows += (r == 19 ? map : std::string(32, '.')) + "\n";
    return lines + "map\n" + rows;
}

}  // namespace

TEST(SpriteSheet, FramesMirrorsAndCopies) {
    ScratchDir dir;
    dir.put("hero.grid", "# a remark\nkind baddie\nsize 3 2\nframe\nab.\n.aa\nframe mirror 1\nframe copy 1\n");
    SpriteSheet s = readSpriteSheet(dir.path / "hero.grid", LEGEND);
    EXPECT_EQ(s.name, "hero");
    ASSERT_EQ(s.frames.size(), 3u);
    EXPECT_EQ(s.frames[0].pixels, (std::vector<uint8_t>{100, 101, 0, 0, 100, 100}));
    // Frames are counted from 1 in the source, from 0 here. Each row is turned round by itself:
    // "ab." becomes ".ba" and ".aa" becomes "aa.".
    EXPECT_EQ(s.frames[1].pixels, (std::vector<uint8_t>{0, 101, 100, 100, 100, 0}));
    // "copy 1" names the first frame, not the mirrored one just before it.
    EXPECT_EQ(s.frames[2].pixels, s.frames[0].pixels);
    // As the programs hold it: width × 8, height, pixels two to a word, low byte left.
    EXPECT_EQ(spriteWords(s.frames[0]), (std::vector<uint16_t>{24, 2, 101 << 8 | 100, 0 << 8 | 0, 100 << 8 | 100}));
}

TEST(SpriteSheet, MistakesNameTheLine) {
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
    // A new folder for each case lets them share the name x.grid, which the messages repeat.
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.put("x.grid", c[0]);
        std::string error = sourceError([&] { readSpriteSheet(dir.path / "x.grid", LEGEND); });
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

TEST(SpriteSheet, AFrameTooLargeForItsSlotIsRefused) {
    Picture big{21, 20, std::vector<uint8_t>(420, 1)};  // 2 + 210 words: more than a coin's 105
    EXPECT_THROW(binaryFramesFile({big}, 105), std::runtime_error);
    // The frame needs 212 words but the file has the full slot of 405, two bytes each, after 7
    // bytes in front.
    EXPECT_EQ(binaryFramesFile({big}, 405).size(), 7u + 810u);
}

TEST(PaletteSource, RampsRunEvenlyAndComponentsStaySixBit) {
    ScratchDir dir;
    dir.put("p.txt", "ramp 100 103  0 0 0  63 30 3   # a remark\nset 255 1 2 3\n");
    Palette p = readPaletteSource(dir.path / "p.txt");
    EXPECT_EQ(p[100], (Rgb{0, 0, 0}));
    // One third of the way from entry 100 to entry 103: 63 / 3, 30 / 3 and 3 / 3. Both ends of the
    // range belong to the ramp.
    EXPECT_EQ(p[101], (Rgb{21, 10, 1}));
    EXPECT_EQ(p[103], (Rgb{63, 30, 3}));
    EXPECT_EQ(p[255], (Rgb{1, 2, 3}));
    std::string newpal = gamePaletteFile(p);
    EXPECT_EQ(newpal.substr(0, 7), "1,2,3\r\n");  // entry 255 comes first
    // Each record ends in CR LF, so counting line feeds counts records.
    size_t records = 0;
    for (char c : newpal) records += c == '\n';
    EXPECT_EQ(records, 174u);
    // Blue is 0 here, so the packed number checks the weights of red and green alone.
    p[0] = {63, 32, 0};
    EXPECT_EQ(backdropPaletteFile(p).substr(0, 6), "8255\r\n");  // 63 + 256 × 32

    dir.put("bad.txt", "set 10 1 2 3\nset 11 64 0 0\n");
    EXPECT_NE(sourceError([&] { readPaletteSource(dir.path / "bad.txt"); }).find("bad.txt:2: colour components are 0..63"),
              std::string::npos);
}

// The row under test is "#=$+,", 26 dots and "#", which makes 32 cells. It is row 19 of the map,
// and a cell is 10 pixels each way, so objects in it start from y = 190 and x = 10 times their
// column, before any offset from their source line.
TEST(RoomSource, MapCellsBecomeObjectsAndEverySectionIsWritten) {
    ScratchDir dir;
    dir.put("r.room", roomSource("backdrop dusk\nmusic dusk 30\ntile # brick\ntile = plank\ncoin $ coin 25 1 1\n"
                                 "energy + potion 40 0 -2\nback , grass 2 7\n"
                                 "bad bat at=10,20 move=6 value=4 killable=yes box=1,2,3,4 type=0 delay=5 speed=1\n"
                                 "bad slime at=30,40 move=8 value=5 killable=no box=5,6,7,8 type=2 delay=6 speed=2\n"
                                 "edge left 120 168\nedge down 140 170\n",
                                 "#=$+," + std::string(26, '.') + "#"));
    RoomData room = readRoomSource(dir.path / "r.room", {{"bat", 4}, {"slime", 2}});
    // '#' stands in columns 0 and 31 and '=' in column 1, so the three blocks come out from left
    // to right at x = 0, 10 and 310.
    ASSERT_EQ(room.blocks.size(), 3u);
    EXPECT_EQ(room.blocks[1].x, 10);
    EXPECT_EQ(room.blocks[1].y, 190);
    // '=' was declared by the second "tile" line, and kinds count from 1.
    EXPECT_EQ(room.blocks[1].kind, 2);
    EXPECT_EQ(room.blocks[2].x, 310);
    ASSERT_EQ(room.coins.size(), 1u);
    // Column 2 gives 20, and the coin line's offset adds 1.
    EXPECT_EQ(room.coins[0].x, 21);
    EXPECT_EQ(room.coins[0].value, 25);
    // The offset may be negative: 190 - 2.
    EXPECT_EQ(room.energies[0].y, 188);
    // Column 4 gives 40, plus the offset of 2.
    EXPECT_EQ(room.backs[0].x, 42);
    // The second baddie kind's frames follow the first kind's four.
    ASSERT_EQ(room.baddieImages.size(), 2u);
    // Slots count from 1: the bat's four frames take 1 to 4, so the slime starts at 5. The frame
    // counts come from the table passed to readRoomSource.
    EXPECT_EQ(room.baddieImages[1].slot, 5);
    EXPECT_EQ(room.baddies[1].fields[6], 5);
    EXPECT_EQ(room.baddies[1].fields[7], 1);
    EXPECT_EQ(room.baddies[0].fields[4], -1);

    std::string text = roomFileText(room);
    // The source names the left and down edges only. "left" is followed by 1 and its two numbers,
    // while "right" is still written, with 0 and no numbers after it.
    for (const char* tag : {"\"[backround]\"\r\n\"dusk\"", "\"[midi]\"\r\n\"dusk\",30", "\"[blocks]\"", "\"[coins]\"",
                            "\"[back]\"", "\"[energy]\"", "\"[bad]\"", "\"[edges]\"\r\n\"left\",1\r\n120,168\r\n\"right\",0"})
        EXPECT_NE(text.find(tag), std::string::npos) << tag;

    // A room with nothing still writes every count, so it never inherits the last room's.
    dir.put("empty.room", roomSource("", std::string(32, '.')));
    // An empty baddie table is enough here, since the source has no "bad" line to look up in it.
    std::string empty = roomFileText(readRoomSource(dir.path / "empty.room", {}));
    // An empty section keeps its tag, followed by two zero lines.
    EXPECT_NE(empty.find("\"[blocks]\"\r\n0\r\n0\r\n"), std::string::npos);
    EXPECT_NE(empty.find("\"[bad]\"\r\n0\r\n0\r\n"), std::string::npos);
}

TEST(RoomSource, MistakesNameTheLine) {
    // text is a std::string because the first case is put together by roomSource.
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {roomSource("", "x" + std::string(31, '.')), "r.room:21: map character 'x' has no meaning"},
        {"map\n" + std::string(31, '.') + "\n", "r.room:2: a map row has 32 cells"},
        {"tile # brick\ntile # stone\n", "r.room:2: map character '#' already has a meaning"},
        {"tile # cobblestone\n", "block image names have at most 8 characters"},
        {"bad wolf at=1,2\n", "no baddie sheet 'wolf'"},
        {"bad bat at=1 move=1 value=1 killable=no box=1,2,3,4 type=0 delay=1 speed=1\n", "'bad' needs at= with 2 value(s)"},
        {"edge north 1 2\n", "an edge is left, right, up or down"},
        {"colour red\n", "r.room:1: unknown line 'colour'"},
        {"backdrop dusk\n", "the room has no map"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.put("r.room", c.text);
        // The bat is the one known sheet, so "wolf" fails on its name and the next case gets as
        // far as its "at=", which has one number in place of two.
        std::string error = sourceError([&] { readRoomSource(dir.path / "r.room", {{"bat", 2}}); });
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(LevelSource, MapAndStartBecomeTheLevelFile) {
    ScratchDir dir;
    dir.put("level.txt", "title \"A level\"\nstart 40 167\nenergy 250\nroom 2 1\ndirs gfx\\ sprites\\ music\\ backdrop\\ rooms\\\n"
                         "map\n.X.\nXXX\n");
    // The map's size is taken from its rows: three characters across, two rows down.
    LevelData level = readLevelSource(dir.path / "level.txt");
    EXPECT_EQ(level.mapWidth, 3);
    EXPECT_EQ(level.mapHeight, 2);
    // The file gives the height before the width, "2,3", and the map as 1 for 'X' and 0 for '.'.
    // The start position and the energy, on separate lines in the source, share one line here.
    // "room 2 1" appears twice, as numbers and as the file name room0201.dat.
    EXPECT_EQ(levelFileText(level),
              "\"A level\"\r\n2,3\r\n40,167,250,0\r\n2,1\r\n\"gfx\\\",\"\",\"sprites\\\"\r\n"
              "\"music\\\",\"backdrop\\\",\"rooms\\\"\r\n\"room0201.dat\"\r\n0,1,0\r\n1,1,1\r\n");
    // Each number is padded to two digits, so 10 and 7 give 1007.
    EXPECT_EQ(roomFileName(10, 7), "room1007.dat");
}

TEST(BackdropRecipe, StepsPaintTheScreenOverItsOwnPalette) {
    ScratchDir dir;
    // Later steps paint over earlier ones: the fill covers the screen, then the gradient takes
    // rows 0 to 99, and the rectangle and the art go on top. The order of the lines matters to the
    // pixels checked below.
    dir.put("sky.recipe", "ramp 1 4  0 0 10  0 0 40\nset 9 63 0 0\nfill 9\ngradient 0 99 1 4\n"
                          "rect 300 150 5000 5000 2\nart logo 1 10 120 2\n");
    // The braces clear the palette, so the two entries set next are the only ones that are not
    // black.
    Palette game{};
    game[200] = {1, 2, 3};
    game[5] = {9, 9, 9};  // a game entry below 83 is the backdrop's to set
    ArtSheets art;
    // A picture two pixels wide and one high: colour 200, then colour 0.
    art["logo"] = SpriteSheet{"logo", ImageKind::ART, {Picture{2, 1, {200, 0}}}};
    Backdrop b = readBackdropRecipe(dir.path / "sky.recipe", game, art);
    EXPECT_EQ(b.dosName, "backdrop\\sky.bin");
    EXPECT_TRUE(b.withPalette);
    EXPECT_EQ(b.palette[9], (Rgb{63, 0, 0}));
    // The recipe leaves entry 5 unset, so it is black rather than the game's 9, 9, 9.
    EXPECT_EQ(b.palette[5], (Rgb{0, 0, 0}));
    EXPECT_EQ(b.palette[200], (Rgb{1, 2, 3}));
    // Pixels are stored row by row, 320 to a row.
    auto at = [&](int x, int y) { return b.picture.pixels[static_cast<size_t>(y * 320 + x)]; };
    EXPECT_EQ(at(0, 0), 1);      // the top of the gradient
    EXPECT_EQ(at(5, 99), 4);     // its foot
    EXPECT_EQ(at(5, 150), 9);    // below it, the fill
    EXPECT_EQ(at(319, 199), 2);  // a rectangle running off the screen is cut at its edge
    // At scale 2 the first art pixel covers x 10 to 11 and y 120 to 121, and the second starts at
    // x = 12.
    EXPECT_EQ(at(10, 120), 200);  // art scaled twice...
    EXPECT_EQ(at(11, 121), 200);
    EXPECT_EQ(at(12, 120), 9);    // ...and its colour 0 leaves the picture as it was

    dir.put("title.recipe", "file pics-256\\backdrop\\8.bin\nnopalette\nsparkle 1 2\n");
    std::string error = sourceError([&] { readBackdropRecipe(dir.path / "title.recipe", game, art); });
    EXPECT_NE(error.find("title.recipe:3: unknown recipe step 'sparkle'"), std::string::npos) << error;
    // The sheets passed in hold just "logo", so the name fails to resolve.
    dir.put("art.recipe", "art nothing 1 0 0 1\n");
    EXPECT_NE(sourceError([&] { readBackdropRecipe(dir.path / "art.recipe", game, art); }).find("no art sheet 'nothing'"),
              std::string::npos);
}
