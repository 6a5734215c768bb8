#pragma once

namespace engine {

struct Game;

// Coins, energy items and baddies touching the player.
void checkTouches(Game& game);
void advanceSparkles(Game& game);

}  // namespace engine
