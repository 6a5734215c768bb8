#pragma once
// The two palette files: "newpal.dat", the game palette, through the DAC ports, and a
// backdrop's ".pal" through the display's palette service.
#include <string_view>

#include "platform/error.h"

struct Pc;

// "newpal.dat": 174 triples for entries 255 down to 82 through the DAC ports. The game
// and the editor read integers, the intro reals rounded to the nearest whole number.
enum class PaletteNumbers { INTEGERS, REALS };
void loadGamePalette(Pc& pc, std::string_view dosName, PaletteNumbers numbers);

// A backdrop palette: 83 packed values for entries 0..82 through the palette service.
// Each entry is one operation under the policy: a value the service refuses, or one that
// cannot be read, leaves that entry's colour under SKIP and the next entries are still
// set. A value of -1 leaves its entry as it is under either policy.
void loadBackdropPalette(Pc& pc, std::string_view dosName, FailurePolicy policy);
