#include "picture_rows.h"

#include <bit>
#include <cstring>

namespace {

// One bit per byte of x, set where the byte is not zero.
uint64_t nonZeroBytes(uint64_t x) {
    constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t tops = (((x & LOW7) + LOW7) | x) & ~LOW7;  // each byte's top bit, set where it is not zero
    return ((tops >> 7) * 0x0102040810204080ull) >> 56;       // byte i's bit to bit 56 + i, no two meeting
}

uint64_t plainFindRow(const uint8_t* now, uint8_t* shown, uint64_t changed[ROW_MASK_WORDS]) {
    static_assert(std::endian::native == std::endian::little);
    uint64_t groups = 0;
    for (int w = 0; w < ROW_MASK_WORDS; ++w) {
        uint64_t bits = 0;
        for (int g = 0; g < 8; ++g) {
            const int at = w * 64 + g * 8;
            uint64_t a, b;
            std::memcpy(&a, now + at, 8);
            std::memcpy(&b, shown + at, 8);
            std::memcpy(shown + at, &a, 8);
            bits |= nonZeroBytes(a ^ b) << (g * 8);
        }
        changed[w] = bits;
        groups |= nonZeroBytes(bits) << (w * 8);
    }
    return groups;
}

constexpr PictureRows PLAIN{"plain", plainFindRow, {}};

}  // namespace

std::vector<const PictureRows*> pictureRowsOfThisMachine() {
    std::vector<const PictureRows*> ways{&PLAIN};
    if (const PictureRows* avx2 = avx2PictureRows()) ways.push_back(avx2);
    if (const PictureRows* avx512 = avx512PictureRows()) ways.push_back(avx512);
    return ways;
}

const PictureRows& machinePictureRows() {
    // The machine does not change while the program runs.
    static const PictureRows* const best = pictureRowsOfThisMachine().back();
    return *best;
}
