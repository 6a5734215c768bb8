#pragma once

namespace engine {

struct Game;

// The start-up sequence, then the main loop; leaves only by quitting or game over.
void startEngine(Game& game);

}  // namespace engine
