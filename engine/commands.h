#pragma once
#include <string>

namespace engine {

struct Game;

// The Q key: asks whether to quit; "Y..." ends the program, anything else is a phrase.
void askQuit(Game& game);
// Toggles the option of a phrase typed in answer (already upper-cased).
void applyTypedCommand(Game& game, const std::string& text);

}  // namespace engine
