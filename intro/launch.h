#pragma once
// The four title keys: start the game, the readme viewer or the settings program in
// the intro's place, or quit to DOS with the readme shown and the drivers removed.
#include <string>

#include "intro/intro.h"

namespace intro {

// Lets a pad alone leave the title screen: Start and A play, Back quits (X and Y already
// type R and C). Controls the player has bound in the settings keep their binding.
void preferTitlePadKeys(Pc& pc);

// The menu choice of a key read from the keyboard buffer; false for any other key.
bool menuChoiceForKey(const std::string& key, float& choice);
// The hand-over text: the arguments without leading spaces, a-z in capitals.
std::string handOverText(const std::string& arguments);
[[noreturn]] void launchChoice(Intro& intro);

}  // namespace intro
