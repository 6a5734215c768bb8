#pragma once
// The two palette files: "newpal.dat", the game palette, through the DAC ports, and a
// backdrop's ".pal" through the display's palette service.
#include <string_view>

#include "platform/display.h"
#include "platform/error.h"

struct Pc;
struct RecordFile;

inline constexpr int GAME_PALETTE_FIRST = 255;  // the file's first record
inline constexpr int GAME_PALETTE_LAST = 82;
inline constexpr int BACKDROP_ENTRIES = 83;     // entries 0..82

// "newpal.dat": 174 triples for entries 255 down to 82 through the DAC ports. The game
// and the editor read integers, the intro reals rounded to the nearest whole number.
enum class PaletteNumbers { INTEGERS, REALS };
void loadGamePalette(Pc& pc, std::string_view dosName, PaletteNumbers numbers);

// A backdrop palette: 83 packed values for entries 0..82 through the palette service.
// Each entry is one operation under the policy: a value the service refuses, or one that
// cannot be read, leaves that entry's colour under SKIP and the next entries are still
// set. A value of -1 leaves its entry as it is under either policy.
void loadBackdropPalette(Pc& pc, std::string_view dosName, FailurePolicy policy);

// The files as colours, for the tools: "newpal.dat" into entries 255 down to 82 (integers),
// a ".pal" into entries 0..82 (packed reals, -1 leaving its entry); the other entries are
// left as they are.
// A colour component outside 0..63 is "Illegal function call".
void readGamePaletteFile(RecordFile& file, Palette& palette);
void readBackdropPaletteFile(RecordFile& file, Palette& palette);
// One record per entry: red, green, blue; or the packed value.
void writeGamePaletteFile(RecordFile& file, const Palette& palette);
void writeBackdropPaletteFile(RecordFile& file, const Palette& palette);
// A packed backdrop colour red + 256 green + 65536 blue, and its colour.
int32_t packedColour(const Rgb6& colour);
Rgb6 colourOfPacked(int32_t packed);
