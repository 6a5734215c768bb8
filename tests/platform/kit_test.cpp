#include "platform/kit.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/error.h"
#include "platform_helpers.h"

namespace {

struct KitFixture : testing::Test {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    void SetUp() override { kitInit(*pc, 2, 0); }
    uint8_t at(int x, int y, int layer = WORK_LAYER) { return layerPixels(*pc, layer)[y * 320 + x]; }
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
    if (bytes.size() % 2) bytes.push_back(0);
    std::vector<uint16_t> image{static_cast<uint16_t>(w * 8), static_cast<uint16_t>(h)};
    for (size_t i = 0; i < bytes.size(); i += 2) image.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
    return image;
}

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

TEST_F(KitFixture, LineIncludesBothEndsAndSkipsWhatIsOffScreen) {
    line(*pc, WORK_LAYER, 10, 10, 20, 15, 4);
    EXPECT_EQ(at(10, 10), 4);
    EXPECT_EQ(at(20, 15), 4);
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
    EXPECT_EQ(inked(), 1);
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
    try {
        layerPixels(*pc, 3);
        FAIL();
    } catch (const BasicError& e) {
        EXPECT_STREQ(e.what(), "Illegal function call");
    }
}

TEST_F(KitFixture, CopiesToTheScreenAreFramesAndOtherCopiesAreNot) {
    clearLayer(*pc, BACKGROUND_LAYER, 6);
    copyLayer(*pc, BACKGROUND_LAYER, WORK_LAYER);
    EXPECT_EQ(frameCount(*pc), 0);
    copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
    EXPECT_EQ(frameCount(*pc), 1);
    EXPECT_EQ(at(100, 100, SCREEN_LAYER), 6);
}

TEST_F(KitFixture, AClosedKitRefusesToDraw) {
    kitClose(*pc);
    EXPECT_THROW(clearLayer(*pc, WORK_LAYER), BasicError);
    EXPECT_THROW(put(*pc, SCREEN_LAYER, 0, 0, solidImage(1, 1, 1)), BasicError);
    kitClose(*pc);  // twice is harmless
}

TEST_F(KitFixture, ScanCodesOutsideTheTableAreNeverHeld) {
    EXPECT_EQ(keyDown(*pc, 77), 0);
    EXPECT_EQ(keyDown(*pc, 500), 0);
    EXPECT_EQ(keyDown(*pc, -1), 0);
}

}  // namespace
