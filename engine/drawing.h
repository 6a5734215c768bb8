#pragma once

namespace engine {

struct Game;

// Composes the frame on the work layer and shows it.
void drawFrame(Game& game);

}  // namespace engine
