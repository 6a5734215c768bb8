#include "engine/main_loop.h"

#include <gtest/gtest.h>

#include "engine/engine_helpers.h"

using namespace engine;

namespace {

TEST(Pacing, TheDelayIsTheLow16BitsOfFourTimesTheTimerValue) {
    struct Case {
        int32_t timerValue;
        int count;
    };
    const Case cases[] = {
        {0, 0}, {1, 4}, {1000, 4000}, {8191, 32764}, {8192, -32768}, {16384, 0}, {16385, 4}, {-1, -4},
        {2147483647, -4},  // four times it still counts only in its low 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timerValue);
        EXPECT_EQ(pacingCount(c.timerValue), c.count);
    }
}

TEST(Pacing, TheDelayReallyCounts) {
    GameFixture f;
    f.game->timerValue = 8191;
    runPacingDelay(*f.game);
    EXPECT_EQ(f.game->pacingCounter, 32764);
    f.game->pacingCounter = 0;
    f.game->timerValue = 8192;
    runPacingDelay(*f.game);
    EXPECT_EQ(f.game->pacingCounter, 0);
}

// The count goes in batches with the timer's turn between them: it ends on its last
// number whether that is inside a batch, at its end or just after.
TEST(Pacing, TheDelayCountsToItsEndAcrossItsBatches) {
    GameFixture f;
    for (int32_t timerValue : {1, 1023, 1024, 1025, 2048, 4097}) {
        SCOPED_TRACE(timerValue);
        f.game->pacingCounter = 0;
        f.game->timerValue = timerValue;
        runPacingDelay(*f.game);
        EXPECT_EQ(f.game->pacingCounter, timerValue * 4);
    }
}

}  // namespace
