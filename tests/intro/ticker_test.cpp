/*
 * Checks the scrolling score line in two halves: the text built from a score table, compared as
 * whole strings, and its drawing into WORK_LAYER, measured by the boxes that two colours fill. The
 * drawing tests put solid blocks in place of the text, so that a box gives the exact extent drawn.
 * Each drawTicker call also moves the line one pixel on, so a test that sets tickerOffset sees the
 * line one step further.
 */
#include <gtest/gtest.h>

#include "intro/intro.h"
#include "intro/ticker.h"
#include "intro/intro_helpers.h"
#include "platform/display.h"
#include "platform/kit.h"

using namespace intro;

namespace {

const std::string HEADING = "The top Hi Scoring Delvik's of Brannoch are ...";

// Entry 0 is a blank placeholder: places count from 1, so the first entry given here takes place
// 1.
std::vector<HighScoreEntry> table(std::initializer_list<HighScoreEntry> entries) {
    std::vector<HighScoreEntry> t{{}};
    t.insert(t.end(), entries);
    return t;
}

TEST(HighScoreText, ListsTheLowestPlaceFirst) {
    EXPECT_EQ(buildHighScoreText(table({{"A", 500}, {"B", 300}, {"C", 100}})),
              HEADING + "   At place number  3 is C with $ 1 ..." + "   At place number  2 is B with $ 3 ..." +
                  "   At place number  1 is A with $ 5 ...");
}

TEST(HighScoreText, ShowsDollarsWithUpToSevenDigitsAndNoTrailingZeros) {
    struct Case {
        float score;
        std::string shown;
    };
    // Scores count in hundredths of a dollar: 1234 shows as 12.34, and 5 as .05 with no zero
    // before the point.
    for (const Case& c : {Case{1234, " 12.34"}, Case{100000, " 1000"}, Case{1250, " 12.5"}, Case{5, " .05"},
                          Case{0, " 0"}}) {
        EXPECT_EQ(buildHighScoreText(table({{"ANN", c.score}})),
                  HEADING + "   At place number  1 is ANN with $" + c.shown + " ...")
            << c.score;
    }
}

TEST(HighScoreText, AnEmptyTableLeavesTheHeading) {
    EXPECT_EQ(buildHighScoreText(table({})), HEADING);
    EXPECT_EQ(buildHighScoreText({}), HEADING);
}

Box boxOf(Pc& pc, int colour) { return inkBox(layerPixels(pc, WORK_LAYER), colour, colour); }

class TickerTest : public IntroDrawingTest {
protected:
    void SetUp() override {
        IntroDrawingTest::SetUp();
        intro.highScoreText = std::string(60, '\xDB');  // solid blocks show the line's extent
    }
};

TEST_F(TickerTest, EntersAtTheRightEndOfTheStripAndStaysInsideIt) {
    drawTicker(intro);
    Box line = boxOf(*pc, 110), shadow = boxOf(*pc, 248);
    // The offset steps from 0 to 1 before the drawing, so x is 310 - 1 and only two columns fit
    // before the strip ends at 310.
    EXPECT_EQ(line.x1, 309);
    EXPECT_EQ(line.x2, 310);
    EXPECT_EQ(line.y1, 40);
    EXPECT_EQ(line.y2, 47);
    EXPECT_EQ(shadow.x1, 310);
    EXPECT_EQ(shadow.x2, 310);
    EXPECT_EQ(shadow.y1, 48);  // the rest of the shadow lies under the line
}

TEST_F(TickerTest, IsCutAtTheLeftEndOfTheStrip) {
    // The call steps this to 400 before it draws, and 310 - 400 gives the -90.
    intro.tickerOffset = 399;
    drawTicker(intro);  // x = -90: 60 blocks reach to 389
    Box line = boxOf(*pc, 110);
    EXPECT_EQ(line.x1, 10);
    EXPECT_EQ(line.x2, 310);
}

TEST_F(TickerTest, RestartsAtTheRightEndOncePast8000) {
    intro.tickerOffset = 7999;
    drawTicker(intro);
    EXPECT_EQ(intro.tickerOffset, 8000);
    drawTicker(intro);  // drawn at 310 - 8001, then restarted
    EXPECT_EQ(intro.tickerOffset, 0);
    clearLayer(*pc, WORK_LAYER);
    drawTicker(intro);
    EXPECT_EQ(boxOf(*pc, 110).x1, 309);
}

}  // namespace
