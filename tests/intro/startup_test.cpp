/*
 * Checks the state the title starts from: the random dim colours, the palette and background when
 * their files are missing, and the first places of the stars. The fixture has already opened the
 * two layers and set the graphics mode, so each test calls one startup step and reads back the
 * palette, pixels or stars.
 */
#include <gtest/gtest.h>

#include "intro/intro.h"
#include "intro/stars.h"
#include "intro/startup.h"
#include "intro/intro_helpers.h"
#include "platform/display.h"
#include "platform/kit.h"

using namespace intro;

namespace {

using StartupTest = IntroDrawingTest;

TEST_F(StartupTest, RandomColoursLeaveTheFirst36BlackAndStayDim) {
    setRandomColours(intro);
    const Palette& p = currentPalette(*pc);
    for (int c = 0; c <= 35; ++c) EXPECT_EQ(p[c], Rgb6{}) << c;
    bool anyLit = false;
    for (int c = 36; c <= 82; ++c) {
        EXPECT_LE(p[c].r, 8) << c;
        EXPECT_LE(p[c].g, 8) << c;
        EXPECT_TRUE(p[c].b <= 16 || p[c].b % 3 == 0) << c;  // tripled only on a rare draw
        anyLit = anyLit || !(p[c] == Rgb6{});
    }
    // An all-black palette would meet the upper bounds above, so at least one colour must be lit.
    EXPECT_TRUE(anyLit);
    EXPECT_EQ(p[83], standardPalette()[83]);  // the game palette's part is not touched
}

TEST_F(StartupTest, MissingPaletteAndBackdropLeaveDefaultsAndABlackBackground) {
    setIntroPalette(intro);  // the test's directory holds neither file
    EXPECT_EQ(currentPalette(*pc)[200], standardPalette()[200]);
    const uint8_t* background = layerPixels(*pc, BACKGROUND_LAYER);
    EXPECT_EQ(std::count(background, background + SCREEN_BYTES, 0), SCREEN_BYTES);
}

TEST_F(StartupTest, EveryStarStartsInTheStripAtTheRightEdge) {
    makeStars(intro);
    for (int s = 1; s <= STAR_COUNT; ++s) {
        const Star& star = intro.stars.at(s);
        EXPECT_GE(star.x, 289);
        EXPECT_LT(star.x, 329);
        EXPECT_GE(star.y, 0);
        EXPECT_LT(star.y, 200);
        // These are reals, not yet pixel colours: 254.7 is in range here and rounds to 255 when
        // drawn.
        EXPECT_GE(star.colour, 245);
        EXPECT_LT(star.colour, 255);
        EXPECT_GE(star.speed, 1);
        EXPECT_LT(star.speed, 4);
    }
}

}  // namespace
