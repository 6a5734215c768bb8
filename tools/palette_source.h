#pragma once
// The colour plan of the demo game: 256 entries of 6-bit red, green and blue, written in
// the sources as single entries and ramps.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/display.h"

// Lines "set <entry> <r> <g> <b>" and "ramp <first> <last> <r g b> <r g b>"; entries not
// named stay black. Components outside 0..63 are a source error.
void applyPaletteLine(Palette& palette, const std::string& text, const std::filesystem::path& file, int line);
Palette readPaletteSource(const std::filesystem::path& file);

// 8-bit colour of a 6-bit entry, for pictures shown on today's screens.
uint8_t widen(uint8_t sixBit);
