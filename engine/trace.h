#pragma once
#include <string>

namespace engine {

struct Game;

// Opens the file BRANNOCH_TRACE names (appending) and writes one line per frame shown;
// a trace that cannot be written ends the game with status 2.
void startTrace(Game& game);
std::string traceLine(const Game& game, int frame);
int activeShotCount(const Game& game);

}  // namespace engine
