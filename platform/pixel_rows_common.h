#pragma once
// The pieces the ways of drawing share: pixels handled eight at a time in a 64-bit word,
// and a text's glyphs gathered into bit rows. Plain code for any machine; the vector
// paths use it for the ends of rows too short for their registers.
#include <bit>
#include <cstdint>
#include <cstring>

#include "display.h"
#include "font8x8.h"
#include "pixel_rows.h"

namespace pixel_rows {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

template <typename Word>
inline Word wordAt(const uint8_t* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

template <typename Word>
inline void storeWord(uint8_t* bytes, Word word) {
    std::memcpy(bytes, &word, sizeof word);
}

template <typename Word>
inline constexpr Word everyByte(uint8_t value) {
    return static_cast<Word>(static_cast<Word>(~Word{0}) / 0xFF * value);
}

// The pixels of an image laid over those of a picture: the image's transparent colour
// (in every byte of `transparent`) is clear.
template <typename Word>
inline Word laidOver(Word under, Word over, Word transparent) {
    constexpr Word LOW_SEVEN_BITS = everyByte<Word>(0x7F);
    const Word differs = over ^ transparent;
    // Each byte's high bit tells whether any bit of that byte differs from the clear colour.
    const Word inked = (((differs & LOW_SEVEN_BITS) + LOW_SEVEN_BITS) | differs) & ~LOW_SEVEN_BITS;
    const Word mask = static_cast<Word>((inked >> 7) * 0xFF);
    return (under & ~mask) | (over & mask);
}

// One row of one to two words: the two words overlap unless the row is exactly two; both
// are read before anything is written, so the shared pixels get the same value twice.
template <typename Word>
inline void layTwoWords(uint8_t* out, const uint8_t* in, int count, Word transparent) {
    constexpr int SIZE = sizeof(Word);
    const Word first = laidOver(wordAt<Word>(out), wordAt<Word>(in), transparent);
    const Word last = laidOver(wordAt<Word>(out + count - SIZE), wordAt<Word>(in + count - SIZE), transparent);
    storeWord(out, first);
    storeWord(out + count - SIZE, last);
}

// One row of at least one 64-bit word; the last word may overlap the one before it and
// is read first.
inline void layLongRow(uint8_t* out, const uint8_t* in, int count, uint64_t transparent) {
    const uint64_t last = laidOver(wordAt<uint64_t>(out + count - 8), wordAt<uint64_t>(in + count - 8), transparent);
    for (int i = 0; i + 8 < count; i += 8)
        storeWord(out + i, laidOver(wordAt<uint64_t>(out + i), wordAt<uint64_t>(in + i), transparent));
    storeWord(out + count - 8, last);
}

inline void layShortRows(uint8_t* out, const uint8_t* in, int count, int inStride, int rows, uint8_t transparent) {
    if (count >= 4) {
        for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH, in += inStride)
            layTwoWords<uint32_t>(out, in, count, everyByte<uint32_t>(transparent));
        return;
    }
    for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH, in += inStride)
        for (int c = 0; c < count; ++c)
            if (in[c] != transparent) out[c] = in[c];
}

// Rows in 64-bit words, the width's case decided once for all rows.
inline void layRowsInWords(uint8_t* out, const uint8_t* in, int count, int inStride, int rows, uint8_t transparent) {
    const uint64_t clear = everyByte<uint64_t>(transparent);
    if (count > 16) {
        for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH, in += inStride) layLongRow(out, in, count, clear);
    } else if (count >= 8) {
        for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH, in += inStride) layTwoWords<uint64_t>(out, in, count, clear);
    } else {
        layShortRows(out, in, count, inStride, rows, transparent);
    }
}

// For each set of eight pixels' bits, the mask of whole bytes they ink: bit i of the
// index inks byte i.
inline constexpr struct ByteMasks {
    uint64_t of[256];
    constexpr ByteMasks() : of{} {
        for (int bits = 0; bits < 256; ++bits)
            for (int i = 0; i < 8; ++i)
                if (bits & (1 << i)) of[bits] |= 0xFFULL << (8 * i);
    }
} BYTE_MASKS{};

// A text's glyph rows as bit rows of groups of eight characters: bits[(g + 1) * 8 + r]
// holds row r of characters 8g..8g+7, a pixel a bit, the leftmost lowest; one group of
// nothing before them and two after, so every window over the characters' columns reads
// inside the table.
inline constexpr int TEXT_GROUPS = MOST_TEXT_CHARS / 8 + 3;
using TextBits = uint64_t[TEXT_GROUPS * 8];

inline void gatherGlyphRows(TextBits& bits, const uint8_t* chars, int count) {
    std::memset(bits, 0, sizeof bits);
    const uint64_t* glyphs = glyphWords();
    auto* bytes = reinterpret_cast<uint8_t*>(bits);
    for (int i = 0; i < count; ++i) {
        const uint64_t glyph = glyphs[chars[i]];
        uint8_t* at = bytes + (8 + (i & ~7)) * 8 + (i & 7);  // row 0 of its group's word
        for (int row = 0; row < 8; ++row) at[row * 8] = static_cast<uint8_t>(glyph >> (8 * row));
    }
}

// The 64 pixels of glyph row `row` from `column` (from -64) of the text on.
inline uint64_t bitWindow(const TextBits& bits, int row, int column) {
    const int at = column + 64, word = at >> 6, shift = at & 63;
    const uint64_t low = bits[word * 8 + row], high = bits[(word + 1) * 8 + row];
    return (low >> shift) | ((high << 1) << (63 - shift));
}

// The line's and the shadow's bits of one row of the box, 64 pixels from `column` of the
// box on, cut at the box's width.
struct RowBits {
    uint64_t line, shadow;
};

inline RowBits rowBits(const TextBits& bits, const TextRun& run, int boxRow, int column, int width) {
    const int lineRow = run.lineRow + boxRow, shadowRow = run.shadowRow + boxRow;
    RowBits b{0, 0};
    if (lineRow >= 0 && lineRow < 8) b.line = bitWindow(bits, lineRow, run.lineColumn + column);
    if (run.shadowed && shadowRow >= 0 && shadowRow < 8) b.shadow = bitWindow(bits, shadowRow, run.shadowColumn + column);
    if (width - column < 64) {
        const uint64_t inside = (1ULL << (width - column)) - 1;
        b.line &= inside;
        b.shadow &= inside;
    }
    return b;
}

// Up to 64 pixels of a text row: eight at a time where eight are left, then one by one.
inline void inkPixelsInWords(uint8_t* out, RowBits b, int count, uint8_t colour, uint8_t shadowColour) {
    const uint64_t ink = everyByte<uint64_t>(colour), shade = everyByte<uint64_t>(shadowColour);
    int i = 0;
    for (; i + 8 <= count; i += 8, b.line >>= 8, b.shadow >>= 8) {
        const unsigned line = b.line & 0xFF, shadow = b.shadow & 0xFF;
        if ((line | shadow) == 0) continue;
        const uint64_t lineMask = BYTE_MASKS.of[line], shadowMask = BYTE_MASKS.of[shadow] & ~lineMask;
        storeWord(out + i, (wordAt<uint64_t>(out + i) & ~(lineMask | shadowMask)) | (ink & lineMask) | (shade & shadowMask));
    }
    for (; i < count; ++i, b.line >>= 1, b.shadow >>= 1) {
        if (b.line & 1) out[i] = colour;
        else if (b.shadow & 1) out[i] = shadowColour;
    }
}

}  // namespace pixel_rows
