/*
 * Checks the rows of the 8 x 8 font as whole glyphs: which codes may be empty, that the others
 * differ from one another, and that accented letters keep the body of their base letter. The
 * helpers copy a glyph's eight row bytes into an array, so it can be compared and used as a map
 * key.
 */
#include "platform/font8x8.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

std::array<uint8_t, 8> glyph(int code) {
    std::array<uint8_t, 8> rows{};
    const uint8_t* g = glyphRows(static_cast<uint8_t>(code));
    for (int i = 0; i < 8; ++i) rows[static_cast<size_t>(i)] = g[i];
    return rows;
}

bool blank(int code) {
    for (uint8_t row : glyph(code))
        if (row) return false;
    return true;
}

TEST(Font, EveryCharacterButTheBlanksHasInk) {
    for (int code = 0; code < 256; ++code) {
        bool meantBlank = code == 0 || code == ' ' || code == 255;
        EXPECT_EQ(blank(code), meantBlank) << std::hex << code;
    }
}

TEST(Font, NoTwoCharactersLookAlike) {
    std::map<std::array<uint8_t, 8>, int> seen;
    // Codes 0 and 255 and the space are left out because all three are blank and would match each
    // other.
    for (int code = 1; code < 255; ++code) {
        if (code == ' ') continue;
        auto [it, fresh] = seen.emplace(glyph(code), code);
        EXPECT_TRUE(fresh) << std::hex << code << " looks like " << it->second;
    }
}

TEST(Font, AccentedLettersKeepTheirBaseLetter) {
    struct Case {
        int accented;
        char base;
    } cases[] = {{0x82, 'e'}, {0x81, 'u'}, {0x94, 'o'}, {0xA4, 'n'}, {0x85, 'a'}};
    for (const Case& c : cases)
        for (int row = 2; row < 7; ++row) EXPECT_EQ(glyph(c.accented)[static_cast<size_t>(row)], glyph(c.base)[static_cast<size_t>(row)]) << c.base;
}

}  // namespace
