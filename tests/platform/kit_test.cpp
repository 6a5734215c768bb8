/*
 * Checks the kit's drawing on 320 x 200 layers of one byte per pixel, partly by hand-picked cases
 * and partly against slow models that paint pixel by pixel. In the model tests a layer and a plain
 * copy start from the same background, the kit draws on one and the model on the other, and both
 * the pixels and the count of drawn bytes must agree. Most of them repeat this for each way of
 * drawing rows that the machine offers, from fixed seeds, so a failing round can be run again. The
 * remaining tests cover clipping, refused layers, frame counting and a closed kit.
 */
#include "platform/kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/font8x8.h"
#include "platform/pc_state.h"
#include "platform/pixel_rows.h"
#include "platform_helpers.h"

namespace {

// The folder is declared before the Pc, so it is made first and removed last, after the Pc that
// was given it.
struct KitFixture : testing::Test {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    void SetUp() override { kitInit(*pc, 2, 0); }
    uint8_t at(int x, int y, int layer = WORK_LAYER) { return layerPixels(*pc, layer)[y * 320 + x]; }
    // Counts every byte that is not zero, so it equals the pixels painted only on a layer that was
    // cleared to 0 beforehand and for colours other than 0.
    int inked(int layer = WORK_LAYER) {
        int n = 0;
        for (int i = 0; i < 64000; ++i) n += layerPixels(*pc, layer)[i] != 0;
        return n;
    }
};

// A w x h image whose every pixel is `colour` (0 for the transparent ones at odd x).
std::vector<uint16_t> solidImage(int w, int h, uint8_t colour, bool holes = false) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bytes.push_back(holes && x % 2 ? 0 : colour);
    // Pixels are packed two to a word, so an odd total needs a filler byte: 7 x 3 is 21 pixels, 22
    // bytes, 11 words.
    if (bytes.size() % 2) bytes.push_back(0);
    // The header is the width times eight and then the height in rows; modelPut divides the first
    // word by eight again.
    std::vector<uint16_t> image{static_cast<uint16_t>(w * 8), static_cast<uint16_t>(h)};
    for (size_t i = 0; i < bytes.size(); i += 2) image.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
    return image;
}

// The expected counts are the visible columns times the visible rows of a 4 x 4 image: at x -2 two
// of four columns remain, 2 x 4 = 8, and at -3,197 one column and three rows remain. Positions
// just past an edge must paint nothing.
TEST_F(KitFixture, PutClipsAtEveryEdge) {
    struct Case {
        int x, y, expectedPixels;
    } cases[] = {
        {-2, 50, 2 * 4}, {318, 50, 2 * 4}, {100, -3, 4 * 1}, {100, 198, 4 * 2},
        {-4, -4, 0},     {320, 0, 0},      {0, 200, 0},      {-3, 197, 1 * 3},
    };
    for (const Case& c : cases) {
        clearLayer(*pc, WORK_LAYER);
        put(*pc, WORK_LAYER, c.x, c.y, solidImage(4, 4, 9));
        EXPECT_EQ(inked(), c.expectedPixels) << c.x << "," << c.y;
    }
    clearLayer(*pc, WORK_LAYER);
    put(*pc, WORK_LAYER, 318, 198, solidImage(4, 4, 9));
    EXPECT_EQ(at(319, 199), 9);
    EXPECT_EQ(at(318, 198), 9);
}

TEST_F(KitFixture, PutLeavesColourZeroTransparent) {
    clearLayer(*pc, WORK_LAYER, 5);
    put(*pc, WORK_LAYER, 10, 10, solidImage(4, 1, 7, true));
    EXPECT_EQ(at(10, 10), 7);
    EXPECT_EQ(at(11, 10), 5);
    EXPECT_EQ(at(12, 10), 7);
}

TEST_F(KitFixture, PutReadsTheImageRowByRowLowByteFirst) {
    // Three pixels to a row do not fill whole words, and rows are not padded: the second row
    // starts in the high byte of the second word, so pixel 0,1 is 4.
    std::vector<uint16_t> image{3 * 8, 2, 0x0201, 0x0403, 0x0605};
    put(*pc, WORK_LAYER, 0, 0, image);
    EXPECT_EQ(at(0, 0), 1);
    EXPECT_EQ(at(1, 0), 2);
    EXPECT_EQ(at(2, 0), 3);
    EXPECT_EQ(at(0, 1), 4);
    EXPECT_EQ(at(2, 1), 6);
}

TEST_F(KitFixture, EmptyOrShortImagesDrawOnlyWhatTheyHold) {
    put(*pc, WORK_LAYER, 5, 5, solidImage(0, 4, 9));
    put(*pc, WORK_LAYER, 5, 5, solidImage(4, 0, 9));
    put(*pc, WORK_LAYER, 5, 5, std::vector<uint16_t>{});
    EXPECT_EQ(inked(), 0);
    // A header promising 16 x 16 with one word of pixels paints those two and stops.
    put(*pc, WORK_LAYER, 5, 5, std::vector<uint16_t>{16 * 8, 16, 0x0303});
    EXPECT_EQ(inked(), 2);
}

// Slow, pixel by pixel models of put and print over a plain 320 x 200 copy of a layer:
// the fast drawing must paint exactly what these paint. Each returns the pixels it
// covered inside the box, painted or not, which the kit must count as drawn.
struct Box {
    int x1, y1, x2, y2;  // as given to setClipBox, corners in any order
    // The corners are sorted and then cut to the screen, and all four edges belong to the box. A
    // box wholly off the screen holds nothing, since from x 400 to 400 the lower bound 400 exceeds
    // the upper bound 319. The wide parameters let callers pass positions that would overflow an
    // int.
    bool holds(long long x, long long y) const {
        return x >= std::max(0, std::min(x1, x2)) && x <= std::min(319, std::max(x1, x2)) &&
               y >= std::max(0, std::min(y1, y2)) && y <= std::min(199, std::max(y1, y2));
    }
};

long long modelPut(std::vector<uint8_t>& layer, const Box& box, int x, int y, const std::vector<uint16_t>& image) {
    long long covered = 0;
    if (image.size() < 2) return covered;
    long long width = image[0] / 8, height = image[1];
    for (long long row = 0; row < height; ++row)
        for (long long column = 0; column < width; ++column) {
            size_t index = static_cast<size_t>(row * width + column);
            // The span may hold fewer words than the header promises. Drawing stops at the first
            // missing one, and what was covered until then still counts.
            if (2 + index / 2 >= image.size()) return covered;
            uint16_t word = image[2 + index / 2];
            uint8_t colour = static_cast<uint8_t>(index % 2 ? word >> 8 : word & 0xFF);
            long long px = x + column, py = y + row;
            if (!box.holds(px, py)) continue;
            // Counted before the colour is looked at, so transparent pixels inside the box count
            // as drawn too, although they leave the layer alone.
            ++covered;
            if (colour != 0) layer[static_cast<size_t>(py * 320 + px)] = colour;
        }
    return covered;
}

long long modelPrint(std::vector<uint8_t>& layer, const Box& box, int x, int y, const std::string& text, int colour) {
    long long covered = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = glyphRows(static_cast<uint8_t>(text[i]));
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                // Worked out in 64 bits because x may lie a few hundred short of the int limit,
                // and adding eight pixels per character would overflow.
                long long px = x + 8 * static_cast<long long>(i) + column, py = static_cast<long long>(y) + row;
                if (!box.holds(px, py)) continue;
                ++covered;
                // The highest bit of a row byte is its leftmost pixel. Clear bits paint nothing
                // but have already been counted, so a character wholly inside the box counts 64.
                if ((glyph[row] >> (7 - column)) & 1) layer[static_cast<size_t>(py * 320 + px)] = static_cast<uint8_t>(colour);
            }
    }
    return covered;
}

// Every point of the line from one end to the other by the classic integer steps.
long long modelLine(std::vector<uint8_t>& layer, const Box& box, int x1, int y1, int x2, int y2, int colour) {
    // dy is kept negative, so error balances the two directions. From 10,10 to 20,15 dx is 10, dy
    // is -5 and error starts at 5: e2 is 10, both tests hold, and the first step goes to 11,11;
    // next e2 is 20 and only x moves, to 12,11.
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1), sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy, x = x1, y = y1;
    long long covered = 0;
    for (;;) {
        if (box.holds(x, y)) layer[static_cast<size_t>(y * 320 + x)] = static_cast<uint8_t>(colour), ++covered;
        // Tested after painting, so the last point is included and a line of a single point paints
        // that point.
        if (x == x2 && y == y2) return covered;
        // Both tests below must use this one value, taken before error changes; otherwise diagonal
        // steps would come out differently.
        int e2 = 2 * error;
        if (e2 >= dy) error += dy, x += sx;
        if (e2 <= dx) error += dx, y += sy;
    }
}

// A clip box that is now and then the whole screen, empty, backwards or beyond the screen.
Box randomBox(std::mt19937& random) {
    auto coordinate = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // One box in six is the whole screen, one in six may reach up to 50 pixels before the screen
    // and some way past it, and the rest lie on the screen. The corners are drawn independently,
    // so many boxes come out backwards.
    switch (random() % 6) {
    case 0: return {0, 0, 319, 199};
    case 1: return {coordinate(-50, 400), coordinate(-50, 260), coordinate(-50, 400), coordinate(-50, 260)};
    default: return {coordinate(0, 319), coordinate(0, 199), coordinate(0, 319), coordinate(0, 199)};
    }
}

int randomPosition(std::mt19937& random, int size, int extent) {
    // One position in forty is 647 short of the int limit, on either side. A text of 81 characters
    // is 648 pixels wide, so adding its width in int arithmetic would overflow. The other
    // positions run from just wholly off one edge to just past the other.
    if (random() % 40 == 0) return random() % 2 ? 2147483000 : -2147483000;
    return std::uniform_int_distribution<int>(-size - 8, extent + 8)(random);
}

struct KitModelFixture : KitFixture {
    std::vector<uint8_t> background = speckled(), model;
    // A background of a few colours, so both painting and leaving alone show.
    static std::vector<uint8_t> speckled() {
        std::mt19937 random(5);
        std::vector<uint8_t> pixels(64000);
        // Two pixels in three are 0 and the rest 1 to 4. The seed is fixed, so every test starts
        // from the same background.
        for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(random() % 3 ? 0 : 1 + random() % 4);
        return pixels;
    }
    // Resets both sides together. Call it before each comparison, because matchesModel compares
    // whole layers and would otherwise see leftovers of the round before.
    void startLayer() {
        model = background;
        std::copy(model.begin(), model.end(), layerPixels(*pc, WORK_LAYER));
    }
    bool matchesModel() { return std::equal(model.begin(), model.end(), layerPixels(*pc, WORK_LAYER)); }
    // The kit's count of drawn bytes since the last call.
    long long drawnSince() {
        // The count only grows, so the amount for one drawing is the difference from the last
        // reading. Tests call this once just before drawing and ignore the result, which drops
        // whatever was counted earlier.
        const uint64_t now = kitBytesDrawn(*pc), drawn = now - counted;
        counted = now;
        return static_cast<long long>(drawn);
    }
    uint64_t counted = 0;
    // Every way of drawing this machine has, each in its turn as the kit's.
    std::vector<const RowDrawing*> drawings = rowDrawingsOfThisMachine();
    // Sets the kit's drawing directly in the machine's state, so that each way can be tested
    // whichever one the kit would use by itself.
    void use(const RowDrawing* drawing) { pc->kit.rows = drawing; }
};

TEST_F(KitModelFixture, PutPaintsWhatThePixelModelPaintsInEveryWayOfDrawing) {
    for (const RowDrawing* drawing : drawings) {
        SCOPED_TRACE(drawing->name);
        use(drawing);
        // Seeded afresh for each way of drawing, so all of them get the same 3000 cases and a
        // round number means the same case in each.
        std::mt19937 random(20261220);
        for (int round = 0; round < 3000; ++round) {
            startLayer();
            Box box = randomBox(random);
            setClipBox(*pc, box.x1, box.y1, box.x2, box.y2);
            int width = random() % 10 == 0 ? 1 + random() % 330 : random() % 40;
            int height = random() % 10 == 0 ? 1 + random() % 210 : random() % 40;
            // The header's low three bits are dropped; the span is now and then shorter than
            // the header promises (down to no pixels at all), or longer.
            std::vector<uint16_t> image{static_cast<uint16_t>(width * 8 + random() % 8), static_cast<uint16_t>(height)};
            // Two pixels to a word, rounded up. In one round in four the span is cut to anything
            // from no words to all of them, and sometimes it runs up to eight words over, which
            // must not be drawn.
            size_t words = (static_cast<size_t>(width) * height + 1) / 2;
            if (random() % 4 == 0) words = random() % (words + 1);
            else if (random() % 8 == 0) words += random() % 9;
            int transparency = random() % 4;  // none, some, most or all pixels transparent
            for (size_t i = 0; i < words; ++i) {
                uint16_t word = 0;
                for (int half = 0; half < 2; ++half) {
                    // By the random values, transparency 1 clears three pixels in four and 2
                    // clears one in two; 0 clears none and 3 all. The others get a colour from 1
                    // to 255, never 0, so they are sure to paint.
                    bool clear = transparency == 3 || (transparency > 0 && random() % (transparency == 1 ? 4 : 2));
                    word = static_cast<uint16_t>(word | (clear ? 0 : 1 + random() % 255) << (8 * half));
                }
                image.push_back(word);
            }
            int x = randomPosition(random, width, 320), y = randomPosition(random, height, 200);
            drawnSince();
            put(*pc, WORK_LAYER, x, y, image);
            const long long covered = modelPut(model, box, x, y, image);
            ASSERT_EQ(drawnSince(), covered) << "round " << round;
            ASSERT_TRUE(matchesModel()) << "round " << round << ": " << width << " x " << height << " ("
                                         << words << " words) at " << x << "," << y << " clipped to " << box.x1 << ","
                                         << box.y1 << " " << box.x2 << "," << box.y2;
        }
    }
}

// A random text, now and then far longer than the screen is wide.
std::string randomText(std::mt19937& random) {
    std::string text(random() % 10 == 0 ? random() % 400 : random() % 45, ' ');
    for (char& c : text) c = static_cast<char>(random() % 256);
    return text;
}

TEST_F(KitModelFixture, PrintPaintsWhatThePixelModelPaintsInEveryWayOfDrawing) {
    for (const RowDrawing* drawing : drawings) {
        SCOPED_TRACE(drawing->name);
        use(drawing);
        std::mt19937 random(1220);
        for (int round = 0; round < 3000; ++round) {
            startLayer();
            Box box = randomBox(random);
            setClipBox(*pc, box.x1, box.y1, box.x2, box.y2);
            std::string text = randomText(random);
            int x = randomPosition(random, 8 * static_cast<int>(text.size()), 320), y = randomPosition(random, 8, 200);
            int colour = static_cast<int>(random() % 256);
            drawnSince();
            print(*pc, WORK_LAYER, x, y, text, colour);
            const long long covered = modelPrint(model, box, x, y, text, colour);
            ASSERT_EQ(drawnSince(), covered) << "round " << round;
            ASSERT_TRUE(matchesModel()) << "round " << round << ": " << text.size() << " characters at " << x << ","
                                         << y << " clipped to " << box.x1 << "," << box.y1 << " " << box.x2 << ","
                                         << box.y2;
        }
    }
}

// A shadowed print is the shadow's print and then the text's, wherever the shadow lies:
// within a character of the text (one pass), or further (two).
TEST_F(KitModelFixture, ShadowedPrintPaintsWhatTwoPrintsPaintInEveryWayOfDrawing) {
    for (const RowDrawing* drawing : drawings) {
        SCOPED_TRACE(drawing->name);
        use(drawing);
        std::mt19937 random(4242);
        for (int round = 0; round < 3000; ++round) {
            startLayer();
            Box box = randomBox(random);
            setClipBox(*pc, box.x1, box.y1, box.x2, box.y2);
            std::string text = randomText(random);
            int x = randomPosition(random, 8 * static_cast<int>(text.size()), 320), y = randomPosition(random, 8, 200);
            // Usually within two pixels of the text, and one time in eight up to ten away, so that
            // both the near and the far kind of shadow come up.
            auto offset = [&] { return random() % 8 == 0 ? static_cast<int>(random() % 21) - 10 : static_cast<int>(random() % 5) - 2; };
            int shadowX = x + offset(), shadowY = y + offset();
                int colour = static_cast<int>(random() % 256), shadowColour = static_cast<int>(random() % 256);
            drawnSince();
            printShadowed(*pc, WORK_LAYER, x, y, shadowX, shadowY, text, colour, shadowColour);
            // The shadow goes first so that the text covers it. The two counts are added, so a
            // pixel covered by both counts twice.
            long long covered = modelPrint(model, box, shadowX, shadowY, text, shadowColour);
            covered += modelPrint(model, box, x, y, text, colour);
            ASSERT_EQ(drawnSince(), covered) << "round " << round;
            ASSERT_TRUE(matchesModel()) << "round " << round << ": " << text.size() << " characters at " << x << "," << y
                                         << ", shadow at " << shadowX << "," << shadowY << " clipped to " << box.x1 << ","
                                         << box.y1 << " " << box.x2 << "," << box.y2;
        }
    }
}

// A block of texts in one call paints and counts what each text's own print or shadowed
// print would, in order (later texts over earlier ones): shadows near and far, texts
// without one, empty texts, texts in the same place.
TEST_F(KitModelFixture, PrintTextsPaintsWhatEachTextsOwnPrintPaintsInEveryWayOfDrawing) {
    for (const RowDrawing* drawing : drawings) {
        SCOPED_TRACE(drawing->name);
        use(drawing);
        std::mt19937 random(777);
        for (int round = 0; round < 1000; ++round) {
            startLayer();
            Box box = randomBox(random);
            setClipBox(*pc, box.x1, box.y1, box.x2, box.y2);
            // The vector is sized once before the loop, so no string moves after a PlacedText has
            // been given its characters. It may also be empty, which makes a block without texts.
            std::vector<std::string> strings(random() % 12);
            std::vector<PlacedText> texts;
            long long covered = 0;
            for (std::string& text : strings) {
                text = randomText(random);
                PlacedText t;
                t.text = text;
                t.x = randomPosition(random, 8 * static_cast<int>(text.size()), 320), t.y = randomPosition(random, 8, 200);
                // One text in six lies exactly on the one before, where a wrong order shows at
                // once.
                if (random() % 6 == 0 && !texts.empty()) t.x = texts.back().x, t.y = texts.back().y;
                t.colour = static_cast<int>(random() % 256);
                t.shadowed = random() % 3 != 0;
                auto offset = [&] { return random() % 8 == 0 ? static_cast<int>(random() % 21) - 10 : static_cast<int>(random() % 3); };
                t.shadowX = t.x + offset(), t.shadowY = t.y + offset(), t.shadowColour = static_cast<int>(random() % 256);
                // Each text is finished, shadow and then letters, before the next begins, so a
                // later text's shadow may cover an earlier text's letters. Drawing all the shadows
                // first would give another picture.
                if (t.shadowed) covered += modelPrint(model, box, t.shadowX, t.shadowY, text, t.shadowColour);
                covered += modelPrint(model, box, t.x, t.y, text, t.colour);
                texts.push_back(t);
            }
            drawnSince();
            printTexts(*pc, WORK_LAYER, texts);
            ASSERT_EQ(drawnSince(), covered) << "round " << round;
            ASSERT_TRUE(matchesModel()) << "round " << round << ": " << texts.size() << " texts clipped to " << box.x1
                                         << "," << box.y1 << " " << box.x2 << "," << box.y2;
        }
    }
}

// The same characters drawn again may reuse what the first drawing fetched; a text changed
// where it lies, or drawn from further along, must still draw its own characters.
TEST_F(KitModelFixture, ATextChangedInPlaceDrawsItsNewCharactersInEveryWayOfDrawing) {
    for (const RowDrawing* drawing : drawings) {
        SCOPED_TRACE(drawing->name);
        use(drawing);
        std::string text = "Hello, title line";
        // The view stays valid through the changes below, because single characters are replaced
        // without changing the string's length. Address and length therefore stay the same while
        // the content differs.
        const std::string_view whole = text;
        for (int step = 0; step < 6; ++step) {
            startLayer();
            if (step == 2) text[5] = 'X';                   // one character, same place and length
            if (step == 3) text.back() = '\xDB';            // the last one
            // Steps 0 and 1 draw the same text twice, and steps 2 and 3 each change a character.
            // Step 4 then starts three characters further along, and step 5 draws only the first
            // nine, from the original start.
            std::string_view drawn = step == 4 ? whole.substr(3) : step == 5 ? whole.substr(0, 9) : whole;
            printShadowed(*pc, WORK_LAYER, 17, 40, 18, 41, drawn, 100, 200);
            modelPrint(model, {0, 0, 319, 199}, 18, 41, std::string(drawn), 200);
            modelPrint(model, {0, 0, 319, 199}, 17, 40, std::string(drawn), 100);
            ASSERT_TRUE(matchesModel()) << "step " << step;
        }
    }
}

TEST_F(KitModelFixture, LinePaintsWhatThePixelModelPaints) {
    std::mt19937 random(1999);
    auto coordinate = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 2000; ++round) {
        startLayer();
        Box box = randomBox(random);
        setClipBox(*pc, box.x1, box.y1, box.x2, box.y2);
        int x1 = coordinate(-400, 700), y1 = coordinate(-300, 500), x2 = coordinate(-400, 700), y2 = coordinate(-300, 500);
        // One round in three is a row, one a column and one has any slope. Many lines start well
        // off the screen, and clipping must not shift which points a sloped line passes through on
        // it.
        if (round % 3 == 0) y2 = y1;  // rows and columns, the status line's borders and bars
        if (round % 3 == 1) x2 = x1;
        int colour = static_cast<int>(random() % 256);
        drawnSince();
        line(*pc, WORK_LAYER, x1, y1, x2, y2, colour);
        const long long covered = modelLine(model, box, x1, y1, x2, y2, colour);
        ASSERT_EQ(drawnSince(), covered) << x1 << "," << y1 << " to " << x2 << "," << y2;
        ASSERT_TRUE(matchesModel()) << x1 << "," << y1 << " to " << x2 << "," << y2 << " clipped to " << box.x1 << ","
                                    << box.y1 << " " << box.x2 << "," << box.y2;
    }
}

// The title's stars: a batch of single pixels, each clipped and counted as setPixel would,
// later ones over earlier ones at the same place.
TEST_F(KitModelFixture, SetPixelsPaintsAndCountsWhatSinglePixelsWould) {
    std::mt19937 random(200);
    for (int round = 0; round < 300; ++round) {
        startLayer();
        Box box = randomBox(random);
        setClipBox(*pc, box.x1, box.y1, box.x2, box.y2);
        std::vector<PlacedPixel> points(random() % 300);
        long long covered = 0;
        for (PlacedPixel& p : points) {
            p = {randomPosition(random, 1, 320), randomPosition(random, 1, 200), static_cast<int>(random() % 256)};
            // Now and then a pixel takes the place of the one before it but keeps its own colour,
            // so the later one must win and both are counted. The first has none before it and is
            // left out.
            if (random() % 8 == 0 && &p != points.data()) p.x = (&p - 1)->x, p.y = (&p - 1)->y;
            if (box.holds(p.x, p.y)) model[static_cast<size_t>(p.y * 320 + p.x)] = static_cast<uint8_t>(p.colour), ++covered;
        }
        drawnSince();
        setPixels(*pc, WORK_LAYER, points);
        ASSERT_EQ(drawnSince(), covered) << "round " << round;
        ASSERT_TRUE(matchesModel()) << "round " << round;
    }
}

// The benchmarks' floor copies the rows the kit logs; they must be the bytes it counts,
// each inside the layer drawn on.
TEST_F(KitModelFixture, TheLoggedRowsAreTheBytesCounted) {
    std::vector<DrawnRows> log;
    logDrawnRows(*pc, &log);
    std::mt19937 random(13);
    const std::vector<uint16_t> image = solidImage(26, 31, 5, true);
    for (int round = 0; round < 500; ++round) {
        Box box = randomBox(random);
        setClipBox(*pc, box.x1, box.y1, box.x2, box.y2);
        const int x = randomPosition(random, 26, 320), y = randomPosition(random, 31, 200);
        log.clear();
        drawnSince();
        switch (round % 5) {
            case 0: put(*pc, WORK_LAYER, x, y, image); break;
            case 1: printShadowed(*pc, WORK_LAYER, x, y, x + 1, y + 1, "LOGGED ROWS", 3, 4); break;
            // Even at the largest random position, 2147483000, adding up to 49 stays below the int
            // limit.
            case 2: line(*pc, WORK_LAYER, x, y, x + static_cast<int>(random() % 50), y, 6); break;
            case 3: line(*pc, WORK_LAYER, x, y, x, y + static_cast<int>(random() % 50), 6); break;
            case 4: copyLayer(*pc, BACKGROUND_LAYER, WORK_LAYER); break;
        }
        long long logged = 0;
        for (const DrawnRows& r : log) {
            // An entry stands for several rows of the same length, one below the other, so its
            // bytes are the length times the rows.
            logged += static_cast<long long>(r.count) * r.rows;
            ASSERT_EQ(r.layer, WORK_LAYER);
            ASSERT_GE(r.offset, 0);
            // The end of an entry's last row, found by stepping 320 bytes per row. One entry for a
            // whole layer would give 0 + 199 x 320 + 320 = 64000, exactly the limit.
            ASSERT_LE(r.offset + (r.rows - 1) * 320 + r.count, 64000) << "round " << round;
        }
        ASSERT_EQ(logged, drawnSince()) << "round " << round;
    }
    // The log is a local, but the Pc belongs to the fixture and outlives it, so the kit must be
    // told to stop logging before this test returns.
    logDrawnRows(*pc, nullptr);
}

// Hand-picked cases the random ones might rarely hit, against the same models.
TEST_F(KitModelFixture, PutAndPrintAtTheClipBoxEdgesInEveryWayOfDrawing) {
    // The whole screen, one inner box given both ways round, and two boxes of a single pixel, one
    // of them the screen's last corner. The positions below fall just before, on and just after
    // their edges.
    const Box boxes[] = {{0, 0, 319, 199}, {13, 7, 301, 190}, {301, 190, 13, 7}, {5, 5, 5, 5}, {319, 199, 319, 199}};
    const std::vector<uint16_t> odd = solidImage(7, 3, 9, true), wide = solidImage(33, 2, 11);
    // The header promises 17 x 5 = 85 pixels, but three words hold only six, so drawing must end
    // early whatever the clip box.
    const std::vector<uint16_t> shortSpan{17 * 8, 5, 0x0102, 0x0003, 0x0405};
    // Rows of every width from one pixel to past two vector registers, so each way's
    // cases of width meet the clip box's edges; every width where a way changes how it
    // splits a row (16, 32, 48, 64 and one past each).
    std::vector<std::vector<uint16_t>> widths;
    // Each width from 1 to 34 and then every seventh; the next line adds the widths around the
    // splitting points that this step misses.
    for (int w = 1; w <= 140; w += w < 34 ? 1 : 7) widths.push_back(solidImage(w, 2, static_cast<uint8_t>(w), true));
    for (int w : {47, 49, 63, 64, 65, 96, 97, 128, 129}) widths.push_back(solidImage(w, 2, static_cast<uint8_t>(w), true));
    for (const RowDrawing* drawing : drawings)
        for (const Box& box : boxes)
            for (int x : {-40, -7, -1, 0, 1, 12, 13, 14, 296, 300, 301, 302, 313, 318, 319, 320})
                for (int y : {-8, -3, 0, 6, 7, 8, 188, 190, 191, 197, 199, 200}) {
                    startLayer();
                    use(drawing);
                    setClipBox(*pc, box.x1, box.y1, box.x2, box.y2);
                    for (const std::vector<uint16_t>* image : {&odd, &wide, &shortSpan}) {
                        put(*pc, WORK_LAYER, x, y, *image);
                        modelPut(model, box, x, y, *image);
                    }
                    // All at once, as a frame's images are drawn: each over the ones before.
                    std::vector<PlacedImage> placed;
                    for (const std::vector<uint16_t>& image : widths) {
                        // The shifts of up to two columns and one row come from the number already
                        // placed, so the images overlap at differing offsets and a wrong order
                        // would show. The model paints each one straight away, in that same order.
                        placed.push_back({image, x + static_cast<int>(placed.size() % 3), y - static_cast<int>(placed.size() % 2)});
                        modelPut(model, box, placed.back().x, placed.back().y, image);
                    }
                    putImages(*pc, WORK_LAYER, placed);
                    // The literal is split after \xDB because the A that follows is a hex digit
                    // too and would be read as part of the escape.
                    print(*pc, WORK_LAYER, x, y, "\xDB" "Ag\x01", 200);
                    modelPrint(model, box, x, y, "\xDB" "Ag\x01", 200);
                    printShadowed(*pc, WORK_LAYER, x, y + 9, x + 1, y + 10, "\xDB" "Ag\x01", 201, 202);
                    modelPrint(model, box, x + 1, y + 10, "\xDB" "Ag\x01", 202);
                    modelPrint(model, box, x, y + 9, "\xDB" "Ag\x01", 201);
                    ASSERT_TRUE(matchesModel()) << drawing->name << ": " << x << "," << y << " clipped to " << box.x1
                                                 << "," << box.y1 << " " << box.x2 << "," << box.y2;
                }
}

TEST_F(KitFixture, LineIncludesBothEndsAndSkipsWhatIsOffScreen) {
    line(*pc, WORK_LAYER, 10, 10, 20, 15, 4);
    EXPECT_EQ(at(10, 10), 4);
    EXPECT_EQ(at(20, 15), 4);
    // The longer side decides: x goes from 10 to 20, which is 11 points with both ends, one to a
    // column.
    EXPECT_EQ(inked(), 11);
    clearLayer(*pc, WORK_LAYER);
    line(*pc, WORK_LAYER, 1, 198, 320, 198, 126);  // the status line's border: x 320 is clipped
    EXPECT_EQ(inked(), 319);
    EXPECT_EQ(at(319, 198), 126);
    clearLayer(*pc, WORK_LAYER);
    line(*pc, WORK_LAYER, 7, 7, 7, 7, 3);
    EXPECT_EQ(inked(), 1);
    clearLayer(*pc, WORK_LAYER);
    line(*pc, WORK_LAYER, -30000, -30000, 30000, 30000, 3);  // the diagonal through the screen
    // Only the points from 0,0 to 199,199 of the long diagonal are on the screen, one for each of
    // the 200 rows.
    EXPECT_EQ(inked(), 200);
    EXPECT_EQ(at(199, 199), 3);
}

TEST_F(KitFixture, PrintPaintsOnlyTheGlyphsPixels) {
    clearLayer(*pc, WORK_LAYER, 2);
    print(*pc, WORK_LAYER, 0, 0, "I", 15);
    int ink = 0, kept = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) (at(x, y) == 15 ? ink : kept) += at(x, y) == 15 || at(x, y) == 2;
    EXPECT_GT(ink, 6);
    EXPECT_EQ(ink + kept, 64);
    print(*pc, WORK_LAYER, 16, 0, " ", 15);
    for (int x = 16; x < 24; ++x) EXPECT_EQ(at(x, 3), 2);
}

TEST_F(KitFixture, PrintAdvancesEightPixelsAndClips) {
    print(*pc, WORK_LAYER, 8, 0, "II", 15);
    int first = 0, second = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) first += at(8 + x, y) == 15, second += at(16 + x, y) == 15;
    EXPECT_EQ(first, second);
    clearLayer(*pc, WORK_LAYER);
    // Starting at 316,196, only the top left 4 x 4 pixels of the first letter are visible, and the
    // second starts at x 324, off the screen. The print at -4,-4 is cut at the top and left
    // instead.
    print(*pc, WORK_LAYER, 316, 196, "WW", 15);
    print(*pc, WORK_LAYER, -4, -4, "WW", 15);
    EXPECT_GT(inked(), 0);
    EXPECT_LT(inked(), 2 * first);
}

TEST_F(KitFixture, ClipBoxTakesCornersInEitherOrderAndLimitsEverything) {
    setClipBox(*pc, 20, 30, 10, 25);  // given backwards: x 10..20, y 25..30
    clearLayer(*pc, WORK_LAYER, 0);
    put(*pc, WORK_LAYER, 0, 0, solidImage(64, 64, 9));
    EXPECT_EQ(inked(), 11 * 6);
    EXPECT_EQ(at(10, 25), 9);
    EXPECT_EQ(at(20, 30), 9);
    EXPECT_EQ(at(21, 30), 0);
    clearLayer(*pc, WORK_LAYER);
    line(*pc, WORK_LAYER, 0, 27, 319, 27, 4);
    EXPECT_EQ(inked(), 11);
    clearLayer(*pc, WORK_LAYER);
    print(*pc, WORK_LAYER, 0, 25, "\xDB\xDB\xDB\xDB", 4);  // full blocks
    EXPECT_EQ(inked(), 11 * 6);
    clearLayer(*pc, WORK_LAYER);
    setPixel(*pc, WORK_LAYER, 9, 27, 4);
    setPixel(*pc, WORK_LAYER, 15, 31, 4);
    setPixel(*pc, WORK_LAYER, 15, 27, 4);
    setPixel(*pc, WORK_LAYER, -1, -1, 4);
    setPixel(*pc, WORK_LAYER, 400, 900, 4);
    // Only 15,27 lies inside the box; the other four points are left of it, below it, or off the
    // screen altogether, and are ignored without an error.
    EXPECT_EQ(inked(), 1);
    // The clip box stays in force until it is set again, so it is opened to the whole screen
    // before the last corner is tried.
    setClipBox(*pc, 0, 0, 319, 199);
    setPixel(*pc, WORK_LAYER, 319, 199, 4);
    EXPECT_EQ(at(319, 199), 4);
}

TEST_F(KitFixture, LayersOutsideTheKitAreRefused) {
    for (int layer : {-1, 3, 99}) {
        EXPECT_THROW(clearLayer(*pc, layer), BasicError);
        EXPECT_THROW(copyLayer(*pc, layer, WORK_LAYER), BasicError);
        EXPECT_THROW(setPixel(*pc, layer, 0, 0, 1), BasicError);
    }
    // Written out because EXPECT_THROW checks only the type, and here the message matters too.
    // FAIL is reached if nothing was thrown.
    try {
        layerPixels(*pc, 3);
        FAIL();
    } catch (const BasicError& e) {
        EXPECT_STREQ(e.what(), "Illegal function call");
    }
}

TEST_F(KitFixture, WholeLayersAndSinglePixelsCountAsDrawnWhereTheyAreWritten) {
    const uint64_t start = kitBytesDrawn(*pc);
    clearLayer(*pc, BACKGROUND_LAYER, 6);
    copyLayer(*pc, BACKGROUND_LAYER, WORK_LAYER);
    copyLayer(*pc, WORK_LAYER, WORK_LAYER);  // onto itself: nothing is written
    setClipBox(*pc, 10, 10, 20, 20);
    setPixel(*pc, WORK_LAYER, 15, 15, 1);
    setPixel(*pc, WORK_LAYER, 9, 15, 1);  // outside the box
    // The cleared layer and the copy count 64000 bytes each, and one pixel inside the box adds 1.
    // The pixel outside and the copy onto itself add nothing.
    EXPECT_EQ(kitBytesDrawn(*pc) - start, 2u * 64000 + 1);
}

TEST_F(KitFixture, CopiesToTheScreenAreFramesAndOtherCopiesAreNot) {
    clearLayer(*pc, BACKGROUND_LAYER, 6);
    copyLayer(*pc, BACKGROUND_LAYER, WORK_LAYER);
    // A copy between two layers that are not shown must leave the frame count alone; only the copy
    // to the screen below raises it.
    EXPECT_EQ(frameCount(*pc), 0);
    copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
    EXPECT_EQ(frameCount(*pc), 1);
    EXPECT_EQ(at(100, 100, SCREEN_LAYER), 6);
}

TEST_F(KitFixture, AClosedKitRefusesToDraw) {
    kitClose(*pc);
    EXPECT_THROW(clearLayer(*pc, WORK_LAYER), BasicError);
    EXPECT_THROW(put(*pc, SCREEN_LAYER, 0, 0, solidImage(1, 1, 1)), BasicError);
    // The second text is empty but has a shadow, so the block mixes both kinds when the closed kit
    // refuses it.
    const PlacedText texts[] = {{"AB", 0, 0, 1}, {"", 5, 5, 2, true, 6, 6, 3}};
    EXPECT_THROW(printTexts(*pc, SCREEN_LAYER, texts), BasicError);
    kitClose(*pc);  // twice is harmless
}

// A layer that does not exist refuses the whole block before any text of it is drawn.
TEST_F(KitFixture, PrintTextsOnAMissingLayerDrawsNone) {
    const PlacedText texts[] = {{"AB", 0, 0, 1}, {"CD", 20, 0, 2, true, 21, 1, 3}};
    EXPECT_THROW(printTexts(*pc, 3, texts), BasicError);
    // An empty block on a layer that exists is allowed and paints nothing.
    printTexts(*pc, WORK_LAYER, {});
    EXPECT_EQ(inked(SCREEN_LAYER) + inked(WORK_LAYER), 0);
}

TEST_F(KitFixture, ScanCodesOutsideTheTableAreNeverHeld) {
    // A valid code that nobody pressed, for comparison: codes beyond the table must give the same
    // 0, not an error.
    EXPECT_EQ(keyDown(*pc, 77), 0);
    EXPECT_EQ(keyDown(*pc, 500), 0);
    EXPECT_EQ(keyDown(*pc, -1), 0);
}

}  // namespace
