#pragma once
// Palettes as the converters take them: the colour plan source (palette.txt), a game's
// "newpal.dat" (entries 255 down to 82) or a backdrop ".pal" (entries 0..82) laid over.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/palette_source.h"

// A failure in a file names it.
Palette readAnyPalette(const std::filesystem::path& file);
void overlayBackdropPalette(Palette& palette, const std::filesystem::path& palFile);

// Chooses colours for entries 0..82 so that the picture (RGBA, 320 × 200) is shown as
// well as it can be next to the fixed entries 83..255, and maps every pixel.
struct MappedPicture {
    Palette palette;
    std::vector<uint8_t> pixels;
};
MappedPicture mapFullScreenPicture(const std::vector<uint8_t>& rgba, const Palette& gamePalette);
