#pragma once

namespace engine {

struct Game;

// Plays an effect slot on voice 1 when sound is on.
void playEffect(Game& game, int slot);

}  // namespace engine
