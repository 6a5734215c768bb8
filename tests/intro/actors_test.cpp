#include <gtest/gtest.h>

#include "intro/intro.h"
#include "intro/actors.h"

using namespace intro;

namespace {

IntroActor actor(float moveType, float delay, float speed) {
    IntroActor a;
    a.moveType = moveType;
    a.delay = delay;
    a.speed = speed;
    a.firstFrame = 10;
    a.frameSpan = 3;
    a.frame = 10;
    a.leftX = 0, a.upY = 0, a.rightX = 300, a.downY = 180;
    a.x = a.startX = 100, a.y = a.startY = 100;
    a.dir = moveType == 8 ? 2 : moveType == 7 ? 1 : moveType;
    return a;
}

std::vector<float> framesOver(IntroActor a, int passes) {
    std::vector<float> frames;
    for (int n = 0; n < passes; ++n) {
        moveActor(a);
        frames.push_back(a.frame);
    }
    return frames;
}

TEST(MoveActor, DelayOneNeverChangesTheFrame) {
    for (float f : framesOver(actor(5, 1, 1), 10)) EXPECT_EQ(f, 10);
}

TEST(MoveActor, DelayThreeStepsTheFrameEveryThirdPassAndWrapsAfterTheSpan) {
    EXPECT_EQ(framesOver(actor(5, 3, 1), 13),
              (std::vector<float>{10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 10, 10, 10}));
}

TEST(MoveActor, MoveTypeEightAnimatesOnSpeedTwoOnly) {
    EXPECT_EQ(framesOver(actor(8, 3, 2), 5), (std::vector<float>{11, 12, 13, 10, 11}));
    for (float f : framesOver(actor(8, 3, 3), 9)) EXPECT_EQ(f, 10);
}

TEST(MoveActor, MoveTypeOutsideTheRangeOnlyCountsItsDelay) {
    IntroActor a = actor(9, 3, 2);
    moveActor(a);
    moveActor(a);
    EXPECT_EQ(a.delayCount, 2);
    EXPECT_EQ(a.frame, 10);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 100);
}

struct StraightCase {
    float moveType, x, y, wantX, wantY;
};

TEST(MoveActor, StraightTypesWrapToTheOppositeBound) {
    const StraightCase cases[] = {
        {1, 100, 1, 100, 180},    // up past upY
        {1, 100, 3, 100, 1},      // up inside
        {2, 100, 179, 100, 0},    // down past downY
        {3, 1, 50, 300, 50},      // left past leftX
        {4, 299, 50, 0, 50},      // right past rightX
        {5, 100, 100, 100, 100},  // in place
    };
    for (const StraightCase& c : cases) {
        IntroActor a = actor(c.moveType, 1, 2);
        a.x = c.x, a.y = c.y;
        moveActor(a);
        EXPECT_EQ(a.x, c.wantX) << "type " << c.moveType;
        EXPECT_EQ(a.y, c.wantY) << "type " << c.moveType;
    }
}

struct BounceCase {
    float moveType, dir, x, y, wantX, wantY, wantDir;
};

TEST(MoveActor, BouncingTypesStepBackAndTurn) {
    const BounceCase cases[] = {
        {7, 1, 100, 1, 100, 1, 2},       // up past upY: back and down
        {7, 2, 100, 179, 100, 179, 1},   // down past downY: back and up
        {7, 1, 100, 50, 100, 48, 1},
        {8, 1, 1, 50, 1, 50, 2},         // left past leftX
        {8, 2, 299, 50, 299, 50, 1},     // right past rightX
        {8, 2, 100, 50, 102, 50, 2},
        // Diagonals: a corner runs both tests and the second direction wins.
        {6, 6, 100, 100, 98, 98, 6},
        {6, 6, 1, 100, 1, 100, 7},
        {6, 6, 100, 1, 100, 1, 9},
        {6, 6, 1, -1, 3, 1, 9},          // already above: the second test overrides the first
        {6, 7, 299, 100, 299, 100, 6},
        {6, 7, 100, 1, 100, 1, 8},
        {6, 7, 301, -1, 299, 1, 8},
        {6, 8, 299, 100, 299, 100, 9},
        {6, 8, 100, 179, 100, 179, 7},
        {6, 9, 100, 179, 100, 179, 6},
        {6, 9, 1, 100, 1, 100, 8},
        {6, 9, 1, 181, 3, 179, 6},
    };
    for (const BounceCase& c : cases) {
        IntroActor a = actor(c.moveType, 1, 2);
        a.dir = c.dir, a.x = c.x, a.y = c.y;
        moveActor(a);
        EXPECT_EQ(a.x, c.wantX) << "type " << c.moveType << " dir " << c.dir << " at " << c.x << "," << c.y;
        EXPECT_EQ(a.y, c.wantY) << "type " << c.moveType << " dir " << c.dir << " at " << c.x << "," << c.y;
        EXPECT_EQ(a.dir, c.wantDir) << "type " << c.moveType << " dir " << c.dir << " at " << c.x << "," << c.y;
    }
}

}  // namespace
