#pragma once
#include <string>

namespace engine {

struct Game;

// Opens the file BRANNOCH_TRACE names (appending) and writes one line per frame shown.
void startTrace(Game& game);
std::string traceLine(const Game& game, int frame);
int activeShotCount(const Game& game);

}  // namespace engine
