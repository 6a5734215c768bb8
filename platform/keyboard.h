#pragma once
// The keyboard buffer: one waiting character without waiting.
#include <string>

#include "player_settings.h"

struct Pc;

// "" when no key waits, one character, or two characters (NUL then the scan code) for
// an extended key. Each call counts as a keyboard poll.
std::string inkey(Pc& pc);

// For this program, a pad control that the player's settings leave as it comes gives
// this key instead (the title screen's Start plays, where the game's Start asks to quit).
void preferPadKey(Pc& pc, PadControl control, int scanCode);
