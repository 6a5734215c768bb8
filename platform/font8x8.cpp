#include "font8x8.h"

#include <array>
#include <string_view>

namespace {

using Glyph = std::array<uint8_t, 8>;
using Font = std::array<Glyph, 256>;

constexpr std::string_view DRAWN =
#include "font8x8_glyphs.inc"
    ;

constexpr int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

constexpr uint8_t rowBits(std::string_view row) {
    uint8_t bits = 0;
    for (size_t i = 0; i < 8 && i < row.size(); ++i)
        if (row[i] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> i));
    return bits;
}

constexpr bool isHeader(std::string_view line) {
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    return line.size() >= 3 && hex(line[0]) && hex(line[1]) && line[2] == ' ';
}

constexpr void readDrawn(Font& font) {
    size_t pos = 0;
    int code = -1, row = 0;
    while (pos < DRAWN.size()) {
        size_t end = DRAWN.find('\n', pos);
        if (end == std::string_view::npos) end = DRAWN.size();
        std::string_view line = DRAWN.substr(pos, end - pos);
        pos = end + 1;
        if (isHeader(line)) {
            code = hexDigit(line[0]) * 16 + hexDigit(line[1]);
            row = 0;
        } else if (code >= 0 && row < 8 && line.size() == 8) {
            font[static_cast<size_t>(code)][static_cast<size_t>(row++)] = rowBits(line);
        }
    }
}

// Accents over lowercase letters take the two top rows; the letter keeps rows 2 to 7.
enum Accent { ACUTE, GRAVE, CIRCUMFLEX, DIAERESIS, RING, TILDE, CEDILLA };

constexpr std::array<std::array<uint8_t, 2>, 6> ACCENT_ROWS{{
    {rowBits("....##.."), rowBits("...##...")},
    {rowBits(".##....."), rowBits("..##....")},
    {rowBits("..##...."), rowBits(".##.##..")},
    {rowBits(".##.##.."), rowBits("........")},
    {rowBits(".####..."), rowBits(".#..#...")},
    {rowBits(".###.##."), rowBits("##.###..")},
}};

struct Composed {
    uint8_t code;
    char base;
    Accent accent;
};

constexpr Composed COMPOSED[] = {
    {0x80, 'C', CEDILLA},    {0x81, 'u', DIAERESIS}, {0x82, 'e', ACUTE},     {0x83, 'a', CIRCUMFLEX},
    {0x84, 'a', DIAERESIS},  {0x85, 'a', GRAVE},     {0x86, 'a', RING},      {0x87, 'c', CEDILLA},
    {0x88, 'e', CIRCUMFLEX}, {0x89, 'e', DIAERESIS}, {0x8A, 'e', GRAVE},     {0x8B, 'i', DIAERESIS},
    {0x8C, 'i', CIRCUMFLEX}, {0x8D, 'i', GRAVE},     {0x93, 'o', CIRCUMFLEX}, {0x94, 'o', DIAERESIS},
    {0x95, 'o', GRAVE},      {0x96, 'u', CIRCUMFLEX}, {0x97, 'u', GRAVE},    {0x98, 'y', DIAERESIS},
    {0xA0, 'a', ACUTE},      {0xA1, 'i', ACUTE},     {0xA2, 'o', ACUTE},     {0xA3, 'u', ACUTE},
    {0xA4, 'n', TILDE},
};

constexpr void composeAccented(Font& font) {
    for (const Composed& c : COMPOSED) {
        Glyph g = font[static_cast<size_t>(static_cast<uint8_t>(c.base))];
        if (c.accent == CEDILLA) {
            g[7] = rowBits("...##...");
        } else {
            g[0] = ACCENT_ROWS[c.accent][0];
            g[1] = ACCENT_ROWS[c.accent][1];
        }
        font[c.code] = g;
    }
}

// Box drawing: each arm (up, down, left, right) is absent, single or double. A single
// line is two pixels thick through the middle; a double one is two one-pixel lines
// with a gap, whose inner lines stop where they meet a crossing arm.
enum Arm : uint8_t { NONE, SINGLE, DOUBLE };

struct Box {
    uint8_t code;
    Arm up, down, left, right;
};

constexpr Box BOXES[] = {
    {0xB3, SINGLE, SINGLE, NONE, NONE},     {0xB4, SINGLE, SINGLE, SINGLE, NONE},
    {0xB5, SINGLE, SINGLE, DOUBLE, NONE},   {0xB6, DOUBLE, DOUBLE, SINGLE, NONE},
    {0xB7, NONE, DOUBLE, SINGLE, NONE},     {0xB8, NONE, SINGLE, DOUBLE, NONE},
    {0xB9, DOUBLE, DOUBLE, DOUBLE, NONE},   {0xBA, DOUBLE, DOUBLE, NONE, NONE},
    {0xBB, NONE, DOUBLE, DOUBLE, NONE},     {0xBC, DOUBLE, NONE, DOUBLE, NONE},
    {0xBD, DOUBLE, NONE, SINGLE, NONE},     {0xBE, SINGLE, NONE, DOUBLE, NONE},
    {0xBF, NONE, SINGLE, SINGLE, NONE},     {0xC0, SINGLE, NONE, NONE, SINGLE},
    {0xC1, SINGLE, NONE, SINGLE, SINGLE},   {0xC2, NONE, SINGLE, SINGLE, SINGLE},
    {0xC3, SINGLE, SINGLE, NONE, SINGLE},   {0xC4, NONE, NONE, SINGLE, SINGLE},
    {0xC5, SINGLE, SINGLE, SINGLE, SINGLE}, {0xC6, SINGLE, SINGLE, NONE, DOUBLE},
    {0xC7, DOUBLE, DOUBLE, NONE, SINGLE},   {0xC8, DOUBLE, NONE, NONE, DOUBLE},
    {0xC9, NONE, DOUBLE, NONE, DOUBLE},     {0xCA, DOUBLE, NONE, DOUBLE, DOUBLE},
    {0xCB, NONE, DOUBLE, DOUBLE, DOUBLE},   {0xCC, DOUBLE, DOUBLE, NONE, DOUBLE},
    {0xCD, NONE, NONE, DOUBLE, DOUBLE},     {0xCE, DOUBLE, DOUBLE, DOUBLE, DOUBLE},
    {0xCF, SINGLE, NONE, DOUBLE, DOUBLE},   {0xD0, DOUBLE, NONE, SINGLE, SINGLE},
    {0xD1, NONE, SINGLE, DOUBLE, DOUBLE},   {0xD2, NONE, DOUBLE, SINGLE, SINGLE},
    {0xD3, DOUBLE, NONE, NONE, SINGLE},     {0xD4, SINGLE, NONE, NONE, DOUBLE},
    {0xD5, NONE, SINGLE, NONE, DOUBLE},     {0xD6, NONE, DOUBLE, NONE, SINGLE},
    {0xD7, DOUBLE, DOUBLE, SINGLE, SINGLE}, {0xD8, SINGLE, SINGLE, DOUBLE, DOUBLE},
    {0xD9, SINGLE, NONE, SINGLE, NONE},     {0xDA, NONE, SINGLE, NONE, SINGLE},
};

constexpr void setBit(Glyph& g, int x, int y) {
    g[static_cast<size_t>(y)] = static_cast<uint8_t>(g[static_cast<size_t>(y)] | (0x80 >> x));
}

// A vertical stroke in column x from row y1 to y2 (or a horizontal one, transposed).
constexpr void stroke(Glyph& g, bool vertical, int at, int from, int to) {
    for (int i = from; i <= to; ++i) {
        if (vertical) setBit(g, at, i);
        else setBit(g, i, at);
    }
}

// One arm. toward: +1 for down/right, -1 for up/left; sideA/sideB: the arms on the
// two sides of this arm's lines (for up: left and right).
constexpr void drawArm(Glyph& g, bool vertical, int toward, Arm arm, Arm sideA, Arm sideB, bool crossSingle) {
    if (arm == NONE) return;
    int edge = toward > 0 ? 7 : 0;
    auto span = [&](int reach) {
        // from the edge to row/column `reach` seen from the edge's side
        return toward > 0 ? std::array<int, 2>{reach, edge} : std::array<int, 2>{edge, reach};
    };
    if (arm == SINGLE) {
        auto s = span(toward > 0 ? 3 : 4);
        stroke(g, vertical, 3, s[0], s[1]);
        stroke(g, vertical, 4, s[0], s[1]);
        return;
    }
    int centreReach = crossSingle ? (toward > 0 ? 3 : 4) : (toward > 0 ? 2 : 5);
    int innerStop = toward > 0 ? 5 : 2;
    auto a = span(sideA != NONE ? innerStop : centreReach);
    auto b = span(sideB != NONE ? innerStop : centreReach);
    stroke(g, vertical, 2, a[0], a[1]);
    stroke(g, vertical, 5, b[0], b[1]);
}

constexpr void composeBoxes(Font& font) {
    for (const Box& b : BOXES) {
        Glyph g{};
        bool horizontalSingle = b.left == SINGLE || b.right == SINGLE;
        bool verticalSingle = b.up == SINGLE || b.down == SINGLE;
        drawArm(g, true, -1, b.up, b.left, b.right, horizontalSingle);
        drawArm(g, true, +1, b.down, b.left, b.right, horizontalSingle);
        drawArm(g, false, -1, b.left, b.up, b.down, verticalSingle);
        drawArm(g, false, +1, b.right, b.up, b.down, verticalSingle);
        font[b.code] = g;
    }
}

constexpr void composeShadesAndBlocks(Font& font) {
    for (int y = 0; y < 8; ++y) {
        size_t r = static_cast<size_t>(y);
        font[0xB0][r] = y % 2 == 0 ? 0x88 : 0x22;
        font[0xB1][r] = y % 2 == 0 ? 0xAA : 0x55;
        font[0xB2][r] = static_cast<uint8_t>(~(y % 2 == 0 ? 0x88 : 0x22));
        font[0xDB][r] = 0xFF;
        font[0xDC][r] = y >= 4 ? 0xFF : 0x00;
        font[0xDD][r] = 0xF0;
        font[0xDE][r] = 0x0F;
        font[0xDF][r] = y < 4 ? 0xFF : 0x00;
    }
}

constexpr Font buildFont() {
    Font font{};
    readDrawn(font);
    composeAccented(font);
    composeBoxes(font);
    composeShadesAndBlocks(font);
    return font;
}

constexpr Font FONT = buildFont();

constexpr std::array<uint64_t, 256> buildGlyphWords() {
    std::array<uint64_t, 256> words{};
    for (size_t code = 0; code < 256; ++code)
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if (FONT[code][static_cast<size_t>(row)] & (0x80 >> column)) words[code] |= 1ULL << (8 * row + column);
    return words;
}

constexpr std::array<uint64_t, 256> GLYPH_WORDS = buildGlyphWords();

}  // namespace

const uint8_t* glyphRows(uint8_t code) { return FONT[code].data(); }

const uint64_t* glyphWords() { return GLYPH_WORDS.data(); }
