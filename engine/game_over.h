#pragma once

namespace engine {

struct Game;

// Shows the end of the game, asks for the name, writes "Hi.Dat" and starts the intro.
[[noreturn]] void gameOver(Game& game);

}  // namespace engine
