#pragma once
// Reads back text drawn in the 8 x 8 font, from the screen or from a screenshot, so a test
// can say what a player sees ("the first line of the page is ...").
#include <cstdint>
#include <functional>
#include <string>

// A colour at (x, y): a palette entry or an RGB value, whatever the picture holds.
using PixelAt = std::function<uint32_t(int x, int y)>;

// The characters in the cells from (x, y) to the right, each cell 8 x 8 pixels: a cell
// reads as the glyph whose pixels are exactly those not of the background colour
// (printable ASCII preferred where glyphs look alike), '?' when no glyph fits. Trailing
// spaces are dropped.
std::string readCells(const PixelAt& pixel, int x, int y, int columns, uint32_t background);

// The pixels of anything with at(x, y): a screenshot, the visible screen's bytes.
template <class Picture>
PixelAt pixelsOf(const Picture& picture) {
    return [&picture](int x, int y) { return static_cast<uint32_t>(picture.at(x, y)); };
}
