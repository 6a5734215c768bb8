/*
 * Writes the game's state as one line of text per frame when a trace output is open. startTrace
 * tries the output once and, if it opens, sets a frame hook that formats each line with traceLine.
 */
#include "engine/trace.h"

#include <cstdio>

#include "engine/game.h"
#include "platform/pc.h"
#include "platform/run_output.h"

namespace engine {

int activeShotCount(const Game& game) {
    int active = 0;
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot)
        if (game.shots.at(slot).active) ++active;
    return active;
}

std::string traceLine(const Game& game, int frame) {
    const Player& p = game.player;
    char line[200];
    std::snprintf(line, sizeof line, "frame=%d room=%d,%d x=%d y=%d image=%d energy=%d cash=%ld shots=%d\n", frame,
                  game.roomX, game.roomY, p.x, p.y, p.frame, game.energy, static_cast<long>(game.cash),
                  activeShotCount(game));
    return line;
}

void startTrace(Game& game) {
    if (!openRunOutput(game.pc, "BRANNOCH_TRACE")) return;
    // The hook holds a reference, so the game must outlive it.
    setFrameHook(game.pc, [&game](int frame) { writeRunOutput(game.pc, "BRANNOCH_TRACE", traceLine(game, frame)); });
}

}  // namespace engine
