// The converters: a PNG made into an image file and back shows the same pixels; a
// full-screen PNG keeps its colours through the picture and its palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tools/converters.h"
#include "shared/images.h"
#include "tools/palette_files.h"
#include "tools/palette_source.h"
#include "tools/converters.h"
#include "tools_helpers.h"

namespace fs = std::filesystem;

namespace {

Palette demoPalette() { return readPaletteSource(contentDir() / "palette.txt"); }

// Entries 83..255 whose colour no other entry of that range shares, so a colour names
// one entry.
std::vector<uint8_t> distinctEntries(const Palette& p) {
    std::vector<uint8_t> entries;
    // The counters are int because a uint8_t would wrap from 255 to 0 and the loops would never
    // end.
    for (int e = 83; e <= 255; ++e) {
        bool unique = true;
        // Each entry is compared with the whole range, not only with later ones, so both copies of
        // a shared colour are dropped: if 90 and 120 are equal, neither is returned.
        for (int o = 83; o <= 255; ++o)
            if (o != e && p[static_cast<size_t>(o)] == p[static_cast<size_t>(e)]) unique = false;
        if (unique) entries.push_back(static_cast<uint8_t>(e));
    }
    return entries;
}

}  // namespace

TEST(Converters, PngToImageFileToPngKeepsThePixels) {
    TempDir dir;
    Palette palette = demoPalette();
    auto entries = distinctEntries(palette);
    // The list is also used as a divisor below, so it must not be empty; asking for more than 100
    // entries keeps the sheet rich in colours as well.
    ASSERT_GT(entries.size(), 100u);
    // Two frames of 16 × 26 with transparent corners and every usable colour.
    Picture sheet{32, 26, std::vector<uint8_t>(32 * 26, 0)};
    // Every seventh pixel stays 0. A row is 32 wide and 32 % 7 is 4, so the gaps shift from row to
    // row: x = 0 in row 0, x = 3 in row 1.
    for (size_t i = 0; i < sheet.pixels.size(); ++i)
        if (i % 7 != 0) sheet.pixels[i] = entries[i % entries.size()];
    writePalettePng(dir.path / "in.png", sheet, palette, true);

    // readPng gives only colours, so the entries have to be found again through the palette. The 2
    // cuts the 32 pixel sheet into frames of 16.
    auto frames = picturesFromSheet(readPng(dir.path / "in.png"), 2, palette);
    // The writer and the reader must be given the same slot length, here 1029, or the second frame
    // would be looked for in the wrong place.
    std::string file = binaryFramesFile(frames, 1029);
    auto back = framesOfImageData(binaryImageData(file), 1029);
    ASSERT_EQ(back.size(), 2u);
    writePalettePng(dir.path / "out.png", sheetOfFrames(back), palette, true);

    RgbaImage in = readPng(dir.path / "in.png"), out = readPng(dir.path / "out.png");
    ASSERT_EQ(out.height, in.height);
    ASSERT_EQ(out.width, in.width + 1);  // frames are shown one pixel apart
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            // Column 16 of the output is the gap and is never compared: x = 15 stays at 15, while
            // x = 16, the first column of frame two, is found at 17.
            int ox = x < 16 ? x : x + 1;
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(in.rgba[static_cast<size_t>((y * in.width + x) * 4 + c)], out.rgba[static_cast<size_t>((y * out.width + ox) * 4 + c)])
                    << x << "," << y;
        }
}

// The text form lists the width in bits, the height, then the pixels in pairs with the first as
// the low byte. Here 3 pixels give 24, and 1 + 2 * 256 = 513, 3 + 4 * 256 = 1027, 5 + 6 * 256 =
// 1541. Rows run on without padding, so 1027 joins the end of row 0 to the start of row 1.
TEST(Converters, TextImageFormHoldsTheSameWords) {
    Picture p{3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    std::string text = textFramesFile({p}, 405, false);
    EXPECT_EQ(text.substr(0, 19), "24,3,513,1027,1541,");
    size_t items = 1;
    // Only the '\n' of a line end is counted, so a "\r\n" is one separator, like a comma.
    for (char c : text) items += c == ',' || c == '\n';
    // Taking off the starting 1 leaves the number of separators. The picture itself needs just 2
    // size items and 5 words for its 9 pixels, so 405 shows that the rest of the slot is filled
    // up.
    EXPECT_EQ(items - 1, 405u);
    // A baddie file starts with its frame count; a word of 0xFFxx is written as negative.
    Picture q{2, 1, {8, 255}};
    // The word is 8 + 255 * 256 = 65288, which as a signed 16-bit number is 65288 - 65536 = -248.
    std::string baddie = textFramesFile({q, q}, 1029, true);
    EXPECT_EQ(baddie.substr(0, 15), "2,0\r\n16,1,-248,");  // pixels 8 and 255 make the word 0xFF08
}

TEST(Converters, FullScreenPictureKeepsItsColours) {
    Palette palette = demoPalette();
    // 60 colours of our own beside a few of the game palette's.
    std::vector<uint8_t> rgba(320 * 200 * 4);
    std::set<uint32_t> colours;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t* px = &rgba[static_cast<size_t>((y * 320 + x) * 4)];
            // Stripes 5 pixels wide give x / 5 from 0 to 59, so red alone makes 60 different
            // colours. The last 20 columns repeat the palette's entries 100 to 109 down the rows.
            Rgb6 c = x < 300 ? Rgb6{static_cast<uint8_t>((x / 5) % 64), static_cast<uint8_t>(20 + (x / 5) % 7), 33}
                            : palette[static_cast<size_t>(100 + y % 10)];
            px[0] = widen(c.r);
            px[1] = widen(c.g);
            px[2] = widen(c.b);
            px[3] = 255;
        }
    MappedPicture m = mapFullScreenPicture(rgba, palette);
    ASSERT_EQ(m.pixels.size(), 64000u);
    // The game's entries 83..255 must come through untouched, so the picture's own colours have to
    // fit into 0..82.
    for (int e = 83; e <= 255; ++e) EXPECT_EQ(m.palette[static_cast<size_t>(e)], palette[static_cast<size_t>(e)]);
    // Pixels are compared by the colour they show, not by entry number, so a colour held by two
    // entries may be mapped to either.
    for (size_t i = 0; i < m.pixels.size(); ++i) {
        const Rgb6& c = m.palette[m.pixels[i]];
        ASSERT_EQ(widen(c.r), rgba[i * 4]) << i;
        ASSERT_EQ(widen(c.g), rgba[i * 4 + 1]) << i;
        ASSERT_EQ(widen(c.b), rgba[i * 4 + 2]) << i;
    }
}

TEST(Converters, PalettesReadFromAGameDirectory) {
    TempDir dir;
    Palette p = demoPalette();
    // Entry 5 lies below the range compared after reading newpal.dat, so it is checked only once
    // the backdrop palette has been laid over.
    p[5] = {1, 2, 3};
    dir.write("newpal.dat", gamePaletteFile(p));
    dir.write("x.pal", backdropPaletteFile(p));
    Palette back = readAnyPalette(dir.path / "newpal.dat");
    for (int e = 82; e <= 255; ++e) EXPECT_EQ(back[static_cast<size_t>(e)], p[static_cast<size_t>(e)]) << e;
    // The overlay changes the palette in place, so it has to follow the comparison with the game
    // palette above.
    overlayBackdropPalette(back, dir.path / "x.pal");
    EXPECT_EQ(back[5], (Rgb6{1, 2, 3}));
}

TEST(Converters, TheProgramsConvertBothWays) {
    fs::path tools = fs::path(BRANNOCH_BINARY_DIR) / "tools";
    if (!fs::exists(tools / "png_to_image") || !fs::exists(tools / "image_to_png") || !fs::exists(tools / "png_to_picture"))
        GTEST_SKIP() << "the converters are not built";
    TempDir dir;
    Palette palette = demoPalette();
    dir.write("newpal.dat", gamePaletteFile(palette));
    auto entries = distinctEntries(palette);
    Picture sheet{20, 12, std::vector<uint8_t>(240, 0)};
    // With rows of 20, every fifth pixel makes whole columns of 0 at x = 0, 5, 10 and 15, so each
    // frame of 10 begins with an empty column. The factor 7 makes neighbours take entries further
    // apart.
    for (size_t i = 0; i < sheet.pixels.size(); ++i)
        if (i % 5 != 0) sheet.pixels[i] = entries[(i * 7) % entries.size()];
    writePalettePng(dir.path / "bat.png", sheet, palette, true);
    // The programs run inside the temporary directory, which is why their arguments are plain file
    // names.
    auto run = [&](const char* program, const std::vector<std::string>& args) {
        return runProgram((tools / program).string(), dir.path, {}, 60, args);
    };
    ProgramRun r = run("png_to_image", {"bat.png", "bat", "--kind", "baddie", "--frames", "2", "--palette", "newpal.dat"});
    ASSERT_EQ(r.status, 0) << r.output;
    // image_to_png is told neither the kind nor the number of frames, so it must work out both
    // from the file.
    r = run("image_to_png", {"bat", "back.png", "--palette", "newpal.dat"});
    ASSERT_EQ(r.status, 0) << r.output;
    RgbaImage in = readPng(dir.path / "bat.png"), out = readPng(dir.path / "back.png");
    ASSERT_EQ(out.width, 21);  // two frames of 10, one pixel apart
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(in.rgba[static_cast<size_t>((y * 20 + x) * 4 + c)],
                          out.rgba[static_cast<size_t>((y * 21 + (x < 10 ? x : x + 1)) * 4 + c)]);
    r = run("png_to_image", {"bat.png", "bat.txt", "--kind", "baddie", "--frames", "2", "--palette", "newpal.dat", "--text"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(dir.read("bat.txt").substr(0, 5), "2,0\r\n");

    // A full-screen picture and its palette, and a sheet that is not one.
    r = run("png_to_picture", {"bat.png", "x.bin", "x.pal", "--palette", "newpal.dat"});
    // The 20 x 12 sheet has to be refused, with a message that names the size wanted.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("320 x 200"), std::string::npos) << r.output;
    writePalettePng(dir.path / "screen.png", Picture{320, 200, std::vector<uint8_t>(64000, entries[3])}, palette, false);
    r = run("png_to_picture", {"screen.png", "x.bin", "x.pal", "--palette", "newpal.dat"});
    ASSERT_EQ(r.status, 0) << r.output;
    // A picture file is 7 bytes of header and one byte for each of its 320 * 200 pixels.
    EXPECT_EQ(dir.read("x.bin").size(), 7u + 64000u);
    r = run("image_to_png", {"x.bin", "x.png", "--palette", "newpal.dat", "--pal", "x.pal"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readPng(dir.path / "x.png").rgba, readPng(dir.path / "screen.png").rgba);
    EXPECT_EQ(run("png_to_image", {}).status, 2);  // the usage
}
