/*
 * Runs title frames on a headless machine and looks at the pixels that reach the screen. The
 * fixture makes the stars, and its helpers add one actor or one text block in chosen colours, so
 * that inkBox can find the thing under test by its colour. runTitleFrame does the whole frame: it
 * draws in WORK_LAYER and copies that to the screen, which counts as one frame shown.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "intro/intro.h"
#include "intro/script.h"
#include "intro/stars.h"
#include "intro/title_loop.h"
#include "intro/intro_helpers.h"
#include "platform/display.h"
#include "platform/kit.h"

using namespace intro;

namespace {

class TitleFrameTest : public IntroDrawingTest {
protected:
    void SetUp() override {
        IntroDrawingTest::SetUp();
        makeStars(intro);
    }
    void addActor(float x, float y, int slot) {
        intro.frameImages = makeSlotTable(SLOT_WORDS_SPRITE, 2);
        uint16_t* w = intro.frameImages.words.data() + slot * SLOT_WORDS_SPRITE;
        // A slot holds the width in bits, the height, and then the pixels two to a word, so a
        // width of 2 pixels is stored as 16.
        w[0] = 2 * 8, w[1] = 2, w[2] = 77 | 77 << 8, w[3] = 77 | 77 << 8;  // 2 x 2 of colour 77
        intro.actorCount = 1;
        IntroActor& a = intro.actors.at(1);
        // Frame numbers are slot numbers, so the actor shows the image just stored.
        a.moveType = 5, a.delay = 1, a.firstFrame = a.frame = static_cast<float>(slot);
        a.x = x, a.y = y;
    }
    void addBlock(float style, float x1, float y1, float x2, float y2) {
        intro.textCount = 1;
        intro.maxLines = 2;
        IntroText& t = intro.texts.at(1);
        t.textStyle = style, t.boxX1 = x1, t.boxY1 = y1, t.boxX2 = x2, t.boxY2 = y2;
        t.colourLow = 20, t.colourHigh = 30, t.scrollLimit = 400, t.lineCount = 1;
        introLine(intro, 1, 1) = std::string(3, '\xDB');
    }
};

TEST_F(TitleFrameTest, AFrameIsShownWithStarsInTheRightHandStrip) {
    runTitleFrame(intro);
    EXPECT_EQ(frameCount(*pc), 1);
    EXPECT_EQ(std::memcmp(screenPixels(*pc), layerPixels(*pc, WORK_LAYER), SCREEN_BYTES), 0);
    Box stars = inkBox(screenPixels(*pc), 245, 255);
    EXPECT_GE(stars.x1, 285);  // 289 + below 40, less a first step of up to 4, rounded
    EXPECT_LE(stars.x2, 319);
}

TEST_F(TitleFrameTest, AnActorIsDrawnAtItsRoundedPositionFromItsFrameSlot) {
    addActor(100.5f, 51.5f, 1);
    runTitleFrame(intro);
    // Halves round to the even neighbour: x 100.5 goes down to 100, while y 51.5 goes up to 52.
    EXPECT_EQ(inkBox(screenPixels(*pc), 77, 77), (Box{100, 52, 101, 53}));
}

TEST_F(TitleFrameTest, AnActorWhoseFrameIsOutsideTheTableIsNotDrawnAndTheFrameGoesOn) {
    addActor(100, 50, 1);
    // The table was made for 2 slots, so frame 3 lies past its end.
    intro.actors.at(1).frame = intro.actors.at(1).firstFrame = 3;
    runTitleFrame(intro);
    EXPECT_EQ(inkBox(screenPixels(*pc), 77, 77), Box{});
    EXPECT_EQ(frameCount(*pc), 1);
}

TEST_F(TitleFrameTest, ATextBlockIsCutByItsClipBox) {
    addBlock(1, 200, 30, 300, 45);  // line 1 at y 30, from x 299
    for (int s = 1; s <= STAR_COUNT; ++s) intro.stars.at(s).colour = 0;  // keep 248 for the shadow
    runTitleFrame(intro);
    // Three blocks are 24 pixels wide, but from x 299 only two columns fit before the box ends at
    // 300.
    EXPECT_EQ(inkBox(screenPixels(*pc), 20, 30), (Box{299, 30, 300, 37}));
    EXPECT_EQ(inkBox(screenPixels(*pc), 248, 248).x1, 300);  // the shadow shows past the line's end
}

TEST_F(TitleFrameTest, AnEmptyFrameTableDrawsNoActor) {
    addActor(100, 50, 1);
    clearSlotTable(intro.frameImages);
    runTitleFrame(intro);
    EXPECT_EQ(inkBox(screenPixels(*pc), 77, 77), Box{});
}

}  // namespace
