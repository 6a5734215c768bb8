#pragma once
// Reads back text drawn in the 8 x 8 font, from the screen or from a screenshot, so a test
// can say what a player sees ("the first line of the page is ...").
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A colour at (x, y): a palette entry or an RGB value, whatever the picture holds.
using PixelAt = std::function<uint32_t(int x, int y)>;

// The characters in the cells from (x, y) to the right, each cell 8 x 8 pixels: a cell
// reads as the glyph whose pixels are exactly those not of the background colour
// (printable ASCII preferred where glyphs look alike), '?' when no glyph fits. Trailing
// spaces are dropped.
std::string readCells(const PixelAt& pixel, int x, int y, int columns, uint32_t background);

// A screenshot PNG as 0xRRGGBB values; empty when the file is no readable PNG.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels.at(static_cast<size_t>(y * width + x)); }
    PixelAt reader() const {
        return [this](int x, int y) { return at(x, y); };
    }
};
Screenshot readScreenshot(const std::filesystem::path& png);
