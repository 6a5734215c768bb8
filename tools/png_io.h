#pragma once
// PNG pictures for authors: export of palette pictures and import of drawn ones.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/palette_source.h"
#include "tools/sprite_grid.h"

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel
};

// Writes the picture through the palette; entry 0 becomes transparent when asked.
void writePalettePng(const std::filesystem::path& file, const Picture& picture, const Palette& palette, bool zeroTransparent);
RgbaImage readPng(const std::filesystem::path& file);

// The entry among first..last nearest to the colour (6-bit components).
uint8_t nearestEntry(const Palette& palette, Rgb colour, int first, int last);
