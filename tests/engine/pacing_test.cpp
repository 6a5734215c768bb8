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

}  // namespace
