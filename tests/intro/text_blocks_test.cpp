#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "intro/intro.h"
#include "intro/intro_helpers.h"
#include "intro/script.h"
#include "intro/text_blocks.h"
#include "platform/kit.h"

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

// Drawing a block, modelled line by line: each line placed, then its prints, each failing
// on its own under the skip policy; a line the tables do not hold told and drawn empty.
void modelBlock(Intro& intro, int block) {
    IntroText& t = intro.texts.at(block);
    const int lineCount = roundReal(t.lineCount);
    for (int j = 1; j <= lineCount; ++j) {
        const LinePlacement p = placeLine(t, j);
        if (!p.drawn) continue;
        std::string text;
        skipOnFailure(intro, [&] { text = introLine(intro, block, j); });
        Pc& pc = intro.pc;
        if (p.shadowFits && p.lineFits) {
            skipOnFailure(intro, [&] { printShadowed(pc, WORK_LAYER, p.x, p.y, p.shadowX, p.shadowY, text, p.colour, p.shadowColour); });
            continue;
        }
        if (p.shadowFits) skipOnFailure(intro, [&] { print(pc, WORK_LAYER, p.shadowX, p.shadowY, text, p.shadowColour); });
        if (p.lineFits) skipOnFailure(intro, [&] { print(pc, WORK_LAYER, p.x, p.y, text, p.colour); });
    }
}

// One intro of a case, with the failures it tells.
struct Told {
    TempDir folder;
    PcPtr pc = makeHeadlessPc(folder);
    Intro intro{*pc};
    std::vector<std::string> failures;
    FailureReport report = [this](const BasicError& e) { failures.push_back(e.what()); };
    Told() {
        kitInit(*pc, 2, 0);
        intro.policy = FailurePolicy::SKIP;
        intro.policy.report = &report;
    }
};

// The block's lines drawn by the title against the model, frame by frame through restarts:
// the same pixels, running fields and failures, in the same order.
TEST(DrawTextBlock, DrawsAndTellsWhatDrawingEachLineInTurnWould) {
    struct Case {
        const char* what;
        float style, x1, y1, x2, y2, low, high, limit, lines;
        int maxLines;
        bool closed;
        float count = 0;  // the scroll count before the first frame
    } cases[] = {
        {"leftwards, restarting", 1, 10, 12, 300, 190, 100, 120, 6, 10, 10, false},
        {"upwards, restarting", 3, 0, 0, 100, 199, 100, 120, 9, 10, 10, false},
        {"more lines than a batch", 2, 0, 0, 319, 199, 10, 30, 12, 45, 45, false},
        {"lines beyond the script's bound", 1, 0, 10, 200, 199, 50, 90, 30, 14, 10, false},
        {"colours beyond 16 bits", 4, 5, 5, 300, 199, 40000, 40010, 20, 6, 6, false},
        {"places beyond 16 bits", 1, 0, 9000, 250, 199, 1, 9, 20, 6, 6, false},
        {"no lines", 1, 0, 10, 200, 199, 50, 90, 30, -3, 10, false},
        {"a closed kit", 1, 10, 12, 300, 190, 100, 120, 6, 10, 10, true},
        {"a restart after every line", 3, 0, 0, 150, 199, 100, 120, -1, 10, 10, false},
        {"a count that is no number", 1, 0, 10, 200, 199, 50, 90, 30, 10, 10, false, std::numeric_limits<float>::quiet_NaN()},
        {"a count far along", 4, 0, 0, 150, 199, 100, 120, 1e9f, 10, 10, false, 123456.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Told drawn, model;
        for (Told* told : {&drawn, &model}) {
            Intro& intro = told->intro;
            intro.textCount = 1, intro.maxLines = c.maxLines;
            IntroText& t = intro.texts.at(1);
            t.textStyle = c.style, t.boxX1 = c.x1, t.boxY1 = c.y1, t.boxX2 = c.x2, t.boxY2 = c.y2;
            t.colourLow = c.low, t.colourHigh = c.high, t.scrollLimit = c.limit, t.lineCount = c.lines;
            t.scrollCount = c.count;
            for (int j = 1; j <= c.maxLines; ++j) introLine(intro, 1, j) = std::string(static_cast<size_t>(j % 7 * 5), static_cast<char>('A' + j));
            setClipBox(told->intro.pc, static_cast<int>(c.x1), static_cast<int>(c.y1), static_cast<int>(c.x2), static_cast<int>(c.y2));
            if (c.closed) kitClose(told->intro.pc);
        }
        for (int frame = 1; frame <= 25; ++frame) {
            drawn.intro.texts.at(1).scrollCount += 1, model.intro.texts.at(1).scrollCount += 1;
            drawTextBlock(drawn.intro, 1);
            modelBlock(model.intro, 1);
            ASSERT_EQ(drawn.failures, model.failures) << "frame " << frame;
            ASSERT_EQ(std::memcmp(&drawn.intro.texts.at(1), &model.intro.texts.at(1), sizeof(IntroText)), 0) << "frame " << frame;
            if (!c.closed) {
                ASSERT_EQ(std::memcmp(layerPixels(drawn.intro.pc, WORK_LAYER), layerPixels(model.intro.pc, WORK_LAYER), 64000), 0)
                    << "frame " << frame;
            }
        }
        if (c.closed || c.lines > c.maxLines) {
            EXPECT_FALSE(drawn.failures.empty());
        }
    }
}

}  // namespace
