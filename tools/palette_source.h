#pragma once
// The colour plan of the demo game: 256 entries of 6-bit red, green and blue, written in
// the sources as single entries and ramps.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;

// Lines "set <entry> <r> <g> <b>" and "ramp <first> <last> <r g b> <r g b>"; entries not
// named stay black. Components outside 0..63 are a source error.
void applyPaletteLine(Palette& palette, const std::string& text, const std::filesystem::path& file, int line);
Palette readPaletteSource(const std::filesystem::path& file);

// "newpal.dat": 174 records red, green, blue for entries 255 down to 82.
std::string gamePaletteFile(const Palette& palette);

// A backdrop ".pal": 83 packed values red + 256 green + 65536 blue for entries 0..82.
std::string backdropPaletteFile(const Palette& palette);

// 8-bit colour of a 6-bit entry, for pictures shown on today's screens.
uint8_t widen(uint8_t sixBit);
