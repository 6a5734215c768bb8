// What the faces share to show a view: where the picture goes in a window for each
// scaling, and the paused mark, which only the window ever shows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/face.h"
#include "platform/kit.h"
#include "platform_helpers.h"

namespace {

// The expected boxes are centred in the window, and those marked aspect are shaped to 4:3: in 1920
// x 1080 the sharp picture is 1440 x 1080, leaving (1920 - 1440) / 2 = 240 at each side. Whole
// multiples count columns and rows apart, so 320 x 200 becomes 4 x 320 = 1280 by 5 x 200 = 1000
// there. A window smaller than the source gives negative corners, (100 - 320) / 2 = -110, rather
// than a smaller picture.
TEST(FitPicture, EachScalingKeepsTheDisplaysShapeInsideTheWindow) {
    struct Case {
        const char* what;
        int outputWidth, outputHeight, sourceWidth, sourceHeight;
        bool aspect;
        Scaling scaling;
        PictureFit fit;
    } cases[] = {
        {"sharp fills a 4:3 window", 960, 720, 320, 200, true, Scaling::SHARP, {0, 0, 960, 720, 3}},
        {"sharp in a wide window", 1920, 1080, 320, 200, true, Scaling::SHARP, {240, 0, 1440, 1080, 4}},
        {"smooth filters all the way", 1920, 1080, 320, 200, true, Scaling::SMOOTH, {240, 0, 1440, 1080, 1}},
        {"square pixels", 800, 600, 320, 200, false, Scaling::SHARP, {0, 50, 800, 500, 2}},
        {"whole multiples, rows taller", 960, 720, 320, 200, true, Scaling::INTEGER, {160, 160, 640, 400, 1}},
        {"whole multiples, wide window", 1920, 1080, 320, 200, true, Scaling::INTEGER, {320, 40, 1280, 1000, 1}},
        {"whole multiples, square", 960, 720, 320, 200, false, Scaling::INTEGER, {0, 60, 960, 600, 1}},
        {"the text screen", 1280, 960, 640, 200, true, Scaling::INTEGER, {320, 280, 640, 400, 1}},
        {"never below one to one", 100, 80, 320, 200, true, Scaling::INTEGER, {-110, -60, 320, 200, 1}},
        {"no window yet", 0, 0, 320, 200, true, Scaling::SHARP, {0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        PictureFit f = fitPicture(c.outputWidth, c.outputHeight, c.sourceWidth, c.sourceHeight, c.aspect, c.scaling);
        // Comparing the five numbers as one vector makes a failure print the whole fit, not just
        // the first value that differs.
        EXPECT_EQ((std::vector<int>{f.x, f.y, f.width, f.height, f.factor}),
                  (std::vector<int>{c.fit.x, c.fit.y, c.fit.width, c.fit.height, c.fit.factor}))
            << c.what;
    }
}

TEST(PausedMark, IsDrawnOnlyIntoTheFacesCopyOfThePicture) {
    // One colour everywhere makes the last check simple: if expanding a paused view wrote the mark
    // into the source pixels, the screen would no longer be all 1.
    std::vector<uint8_t> screen(SCREEN_BYTES, 1);
    Palette palette = standardPalette();
    ScreenView view;
    view.pixels = screen.data();
    view.palette = &palette;
    std::vector<uint32_t> plain(SCREEN_BYTES), marked(SCREEN_BYTES);
    expandView(view, plain.data(), PixelOrder::ARGB_WORDS);
    view.paused = true;
    expandView(view, marked.data(), PixelOrder::ARGB_WORDS);
    int white = 0, changed = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            size_t i = static_cast<size_t>(y * SCREEN_WIDTH + x);
            if (marked[i] == plain[i]) continue;
            ++changed;
            white += marked[i] == 0xFFFFFFFFu;
            EXPECT_TRUE(x >= 260 && y < 16) << "the mark stays in its corner: " << x << "," << y;
        }
    EXPECT_GT(white, 40);
    EXPECT_GT(changed, white);  // the box behind the letters
    EXPECT_EQ(screen, std::vector<uint8_t>(SCREEN_BYTES, 1));
}

TEST(PausedMark, ScreenshotsTakenWhilePausedShowThePictureAsItIs) {
    TempDir dir, shots;
    PcPtr pc = headlessPc(dir, "@1 press Pause\n", {{"BRANNOCH_SHOTS", shots.path.string()}, {"BRANNOCH_SHOT_AT", "1,last"}});
    testing::internal::CaptureStderr();
    int status = runProgram(*pc, [&] {
        kitInit(*pc, 1, 0);
        clearLayer(*pc, WORK_LAYER, 3);
        // The loop has no exit of its own. The run ends from within copyLayer once the script has
        // no more events, and runProgram then returns.
        for (;;) copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "input script ended\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frameCount(*pc), 1);  // paused after the first frame, and never went on
    std::string first = readWholeFile(shots.path / "1-engine-1.png");
    // Without this check two empty results would compare equal below and the test would pass with
    // no pictures at all.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(readWholeFile(shots.path / "1-engine-last.png"), first);
}

}  // namespace
