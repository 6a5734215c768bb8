#include "engine/game.h"

#include "platform/dos.h"
#include "platform/pc.h"

Game::~Game() {
    setFrameHook(pc, {});
    setTimerEnabled(pc, false);
}
