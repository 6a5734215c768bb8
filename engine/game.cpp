/*
 * Detaches the frame hook and timer before their Game disappears.
 */
#include "engine/game.h"

#include "platform/dos.h"
#include "platform/pc.h"

namespace engine {

Game::~Game() {
    setFrameHook(pc, {});
    setTimerEnabled(pc, false);
}

}  // namespace engine
