#include "font8x8.h"

#include <array>
#include <string_view>

namespace {

using Glyph = std::array<uint8_t, 8>;
using Font = std::array<Glyph, 256>;

struct GlyphSource {
    int code;
    std::array<std::string_view, 8> rows;
};

constexpr GlyphSource DRAWN[] = {
#define GLYPH(code, r0, r1, r2, r3, r4, r5, r6, r7) {code, {r0, r1, r2, r3, r4, r5, r6, r7}},
#include "font8x8_glyphs.inc"
#undef GLYPH
};

constexpr uint8_t rowBits(std::string_view row) {
    uint8_t bits = 0;
    for (size_t i = 0; i < 8 && i < row.size(); ++i)
        if (row[i] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> i));
    return bits;
}

constexpr Font buildFont() {
    Font font{};
    for (const GlyphSource& g : DRAWN)
        for (int r = 0; r < 8; ++r) font[static_cast<size_t>(g.code)][static_cast<size_t>(r)] = rowBits(g.rows[static_cast<size_t>(r)]);
    return font;
}

constexpr Font FONT = buildFont();

}  // namespace

const uint8_t* glyphRows(uint8_t code) { return FONT[code].data(); }
