#include <gtest/gtest.h>

#include "intro/intro.h"
#include "intro/text_blocks.h"

using namespace intro;

namespace {

IntroText block(float style, float boxX1, float boxY1, float boxX2, float scrollLimit) {
    IntroText t;
    t.textStyle = style;
    t.boxX1 = boxX1, t.boxY1 = boxY1, t.boxX2 = boxX2, t.boxY2 = 199;
    t.colourLow = 100, t.colourHigh = 110;
    t.scrollLimit = scrollLimit;
    t.lineCount = 3;
    return t;
}

// One frame of a block as the title loop draws it: the count first, then every line.
std::vector<LinePlacement> frame(IntroText& t) {
    t.scrollCount += 1;
    std::vector<LinePlacement> lines;
    for (int j = 1; j <= 3; ++j) lines.push_back(placeLine(t, j));
    return lines;
}

TEST(PlaceLine, StyleOneRunsLeftFromTheRightEdgeAndRestartsAfterTheLimit) {
    IntroText t = block(1, 0, 20, 300, 400);
    std::vector<LinePlacement> first = frame(t);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(first[j - 1].x, 299);
        EXPECT_EQ(first[j - 1].y, 20 * j);
        EXPECT_EQ(first[j - 1].shadowX, 300);
        EXPECT_EQ(first[j - 1].shadowY, 20 * j + 1);
        EXPECT_EQ(first[j - 1].shadowColour, 248);
    }
    EXPECT_EQ(frame(t)[0].x, 298);
    while (t.scrollCount < 400) frame(t);
    std::vector<LinePlacement> f401 = frame(t);
    EXPECT_EQ(f401[0].x, -101);
    EXPECT_EQ(f401[1].x, 300);  // the reset is tested after every line
    EXPECT_EQ(f401[2].x, 300);
    for (const LinePlacement& p : frame(t)) EXPECT_EQ(p.x, 299);
}

TEST(PlaceLine, StyleOneTakesAFractionalEdgeDown) {
    IntroText t = block(2, 0, 10, 100.5f, 400);
    LinePlacement p = frame(t)[0];
    EXPECT_EQ(p.x, 99);
    EXPECT_EQ(p.shadowX, 100);
}

TEST(PlaceLine, StyleOneColoursClimbTwoALineAndCycleInTheirRange) {
    IntroText t = block(1, 0, 10, 300, 400);
    t.lineCount = 5;
    t.scrollCount = 1;
    std::vector<int> colours;
    for (int j = 1; j <= 5; ++j) colours.push_back(placeLine(t, j).colour);
    // The phase resets once a line would pass colourHigh; that line keeps its colour.
    EXPECT_EQ(colours, (std::vector<int>{103, 106, 109, 112, 111}));
    EXPECT_EQ(t.colourPhase, 0);
}

TEST(PlaceLine, StyleThreeRisesHalfAPixelAFrameWithHalvesToEven) {
    IntroText t = block(3, 20, 0, 151, 1000);
    std::vector<LinePlacement> first = frame(t);
    EXPECT_EQ(first[0].y, 150);  // 150.5
    EXPECT_EQ(first[1].y, 158);  // 158.5
    EXPECT_EQ(first[0].shadowY, 152);  // 151.5
    EXPECT_EQ(first[0].x, 20);
    EXPECT_EQ(first[0].shadowX, 21);
    EXPECT_EQ(first[0].shadowColour, 250);
    EXPECT_EQ(first[0].colour, 102);  // the colour formula falls below colourLow at once
    EXPECT_EQ(first[2].colour, 106);
    EXPECT_EQ(frame(t)[0].y, 150);  // 150
    EXPECT_EQ(frame(t)[0].y, 150);  // 149.5
    EXPECT_EQ(frame(t)[0].y, 149);
}

TEST(PlaceLine, StyleThreeRestartsAfterTheLimit) {
    IntroText t = block(4, 0, 0, 100, 2);
    frame(t);
    frame(t);
    std::vector<LinePlacement> third = frame(t);  // count 3 passes the limit 2
    EXPECT_EQ(third[0].y, 98);                    // 98.5
    EXPECT_EQ(third[1].y, 108);                   // drawn from the restart: 8 + 100
    EXPECT_EQ(frame(t)[0].y, 100);                // 99.5
}

TEST(PlaceLine, AColourBeyondSixteenBitsLosesOnlyItsOwnPrint) {
    // Colours climbing with the count: high below low, so the formula grows by 63800 a frame.
    IntroText t = block(3, 0, 0, 319, 0);
    t.colourHigh = -100;
    std::vector<LinePlacement> first = frame(t);  // count 1 passes the limit 0 at line 1
    EXPECT_TRUE(first[0].drawn);
    EXPECT_TRUE(first[0].shadowFits);
    EXPECT_EQ(first[0].shadowY, 320);  // 319.5
    EXPECT_FALSE(first[0].lineFits);   // 100 + 63800 + 2 is no 16-bit colour
    EXPECT_TRUE(first[1].lineFits);    // restarted: the formula is back at colourLow
    EXPECT_EQ(first[1].colour, 104);
    EXPECT_EQ(t.scrollCount, 0);
}

TEST(PlaceLine, APositionBeyondSixteenBitsLosesBothPrintsButNotTheRestart) {
    IntroText t = block(1, 0, 20000, 300, 0);
    std::vector<LinePlacement> first = frame(t);
    EXPECT_TRUE(first[0].shadowFits && first[0].lineFits);  // line 1 at y 20000
    EXPECT_FALSE(first[1].shadowFits || first[1].lineFits);  // line 2 would be at 40000
    EXPECT_EQ(first[1].x, 300);                              // restarted after line 1
    EXPECT_EQ(t.scrollCount, 0);
}

TEST(PlaceLine, OtherStylesDrawNothingAndKeepTheCount) {
    for (float style : {0.f, 5.f, -1.f}) {
        IntroText t = block(style, 0, 0, 100, 0);
        t.scrollCount = 5;
        EXPECT_FALSE(placeLine(t, 1).drawn);
        EXPECT_EQ(t.scrollCount, 5);
    }
}

}  // namespace
