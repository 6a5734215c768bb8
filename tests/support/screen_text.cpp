/*
 * Recognises text by comparing pixels with the font: each 8 x 8 cell is reduced to eight row
 * bytes, and these are looked up among the glyphs. A match must be exact, so the caller has to
 * give the true cell corner and background colour.
 */
#include "support/screen_text.h"

#include <array>

#include "platform/font8x8.h"

namespace {

bool glyphFits(uint8_t code, const std::array<uint8_t, 8>& rows) {
    const uint8_t* glyph = glyphRows(code);
    for (int r = 0; r < 8; ++r)
        if (glyph[r] != rows[static_cast<size_t>(r)]) return false;
    return true;
}

// The leftmost pixel is the top bit: a row with just its first and last pixels set becomes 0x81.
char readCell(const PixelAt& pixel, int x, int y, uint32_t background) {
    std::array<uint8_t, 8> rows{};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (pixel(x + c, y + r) != background) rows[static_cast<size_t>(r)] |= static_cast<uint8_t>(0x80 >> c);
    for (int code = 32; code < 127; ++code)
        if (glyphFits(static_cast<uint8_t>(code), rows)) return static_cast<char>(code);
    // The other codes come second, so a shape shared with a printable character reads as the
    // printable one.
    for (int code = 0; code < 256; ++code)
        if ((code < 32 || code >= 127) && glyphFits(static_cast<uint8_t>(code), rows)) return static_cast<char>(code);
    return '?';
}

}  // namespace

std::string readCells(const PixelAt& pixel, int x, int y, int columns, uint32_t background) {
    std::string text;
    for (int i = 0; i < columns; ++i) text += readCell(pixel, x + 8 * i, y, background);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}
