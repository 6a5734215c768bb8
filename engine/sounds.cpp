/*
 * Plays effects through the kit, dropping them while soundOn is zero.
 */
#include "engine/sounds.h"

#include "engine/game.h"
#include "platform/kit.h"

namespace engine {

void playEffect(Game& game, int slot) {
    if (game.soundOn) playSound(game.pc, slot, 1, false);
}

}  // namespace engine
