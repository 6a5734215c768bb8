#include "engine/main_loop.h"

#include <algorithm>

#include "engine/baddies.h"
#include "engine/drawing.h"
#include "engine/game.h"
#include "engine/pickups.h"
#include "engine/player.h"
#include "engine/shots.h"
#include "platform/kit.h"
#include "platform/pc.h"

namespace engine {

namespace {

// Between batches of the delay the timer event gets its turn.
constexpr int PACING_BATCH = 4096;

// One batch of the delay's count. It calls nothing, and stays a function of its own: a
// build that can stop the program at any call that may wait (the browser's) then keeps
// that bookkeeping out of the counting.
[[gnu::noinline]] void countPacing(Game& game, int from, int to) {
    for (int i = from; i <= to; ++i) game.pacingCounter = i;
}

}  // namespace

int pacingCount(int32_t timerValue) {
    const auto times4 = static_cast<uint32_t>(static_cast<int64_t>(timerValue) * 4);
    return static_cast<int16_t>(static_cast<uint16_t>(times4 & 0xFFFFu));
}

void runPacingDelay(Game& game) {
    const int count = pacingCount(game.timerValue);
    for (int from = 1; from <= count; from += PACING_BATCH) {
        const int to = std::min(count, from + PACING_BATCH - 1);
        countPacing(game, from, to);
        if (to % PACING_BATCH == 0) serviceEvents(game.pc);
    }
}

void runPass(Game& game) {
    runPacingDelay(game);
    if (game.refillEnergy) game.energy = REFILL_ENERGY;
    skipOnFailure(game, [&] { countFireCooldown(game); });
    skipOnFailure(game, [&] { advanceSparkles(game); });
    skipOnFailure(game, [&] { drawFrame(game); });
    skipOnFailure(game, [&] { dropFallingBaddies(game); });
    skipOnFailure(game, [&] { moveBaddies(game); });
    if (anyShotActive(game)) skipOnFailure(game, [&] { updateShots(game); });
    skipOnFailure(game, [&] { applyGravity(game); });
    skipOnFailure(game, [&] { handleKeys(game); });
    skipOnFailure(game, [&] { checkTouches(game); });
}

void runMainLoop(Game& game) {
    for (;;) {
        try {
            runPass(game);
        } catch (const RoomSwitched&) {
            installKeyboard(game.pc);
        }
    }
}

}  // namespace engine
