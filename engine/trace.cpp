#include "engine/trace.h"

#include <cstdio>

#include "engine/game.h"
#include "platform/dos.h"
#include "platform/pc.h"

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
    const std::string path = environmentText(game.pc, "BRANNOCH_TRACE");
    if (path.empty()) return;
    game.trace.reset(std::fopen(path.c_str(), "a"));
    if (!game.trace) return;
    setFrameHook(game.pc, [&game](int frame) {
        const std::string line = traceLine(game, frame);
        std::fputs(line.c_str(), game.trace.get());
        std::fflush(game.trace.get());
    });
}

}  // namespace engine
