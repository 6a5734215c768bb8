#include "kit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "display.h"
#include "error.h"
#include "font8x8.h"
#include "pc_internal.h"

namespace {

inline constexpr int MAX_LAYERS = 16;

void requireOpen(const Pc& pc) {
    if (!pc.kit.open) fail(ERR_ILLEGAL_CALL);
}

inline void plot(Pc& pc, uint8_t* pixels, long long x, long long y, int colour) {
    KitState& k = pc.kit;
    if (x < k.clipX1 || x > k.clipX2 || y < k.clipY1 || y > k.clipY2) return;
    pixels[y * SCREEN_WIDTH + x] = static_cast<uint8_t>(colour);
    ++k.bytesDrawn;
}

static_assert(std::endian::native == std::endian::little, "images and glyph masks are read as little-endian bytes");

// Pixels as a whole word: an unsigned integer of 4 or 8, or a vector of 16.
template <typename Word>
Word wordAt(const uint8_t* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

template <typename Word>
void storeWord(uint8_t* bytes, Word word) {
    std::memcpy(bytes, &word, sizeof word);
}

// The pixels of an image laid over those of a layer: the image's colour 0 is clear.
template <typename Word>
Word laidOver(Word under, Word over) {
    constexpr Word LOW_SEVEN_BITS = static_cast<Word>(~Word{0}) / 0xFF * 0x7F;
    // Each byte's high bit tells whether any bit of that byte of the image is set.
    const Word inked = (((over & LOW_SEVEN_BITS) + LOW_SEVEN_BITS) | over) & ~LOW_SEVEN_BITS;
    const Word mask = (inked >> 7) * 0xFF;
    return (under & ~mask) | over;
}

// Sixteen pixels at once, as the compiler's vector type (one vector register).
using Sixteen = uint8_t __attribute__((vector_size(16)));

template <>
Sixteen laidOver(Sixteen under, Sixteen over) {
    const Sixteen clear = reinterpret_cast<Sixteen>(over == 0);  // all ones where the image is clear
    return (under & clear) | over;
}

// Copies the pixels of a row that are not colour 0 a word at a time, for rows of one to
// two words. The two words overlap unless the row is exactly two; both are read before
// anything is written, so the shared pixels get the same value twice.
template <typename Word>
void copyOpaqueTwoWords(uint8_t* out, const uint8_t* in, long long count) {
    constexpr long long SIZE = sizeof(Word);
    const Word first = laidOver(wordAt<Word>(out), wordAt<Word>(in));
    const Word last = laidOver(wordAt<Word>(out + count - SIZE), wordAt<Word>(in + count - SIZE));
    storeWord(out, first);
    storeWord(out + count - SIZE, last);
}

// Copies the pixels of a row that are not colour 0, in the widest words the row holds.
// As above, the last word of a long row may overlap the one before it and is read first.
void copyOpaque(uint8_t* out, const uint8_t* in, long long count) {
    if (count >= 32) {
        const Sixteen last = laidOver(wordAt<Sixteen>(out + count - 16), wordAt<Sixteen>(in + count - 16));
        for (long long i = 0; i + 16 < count; i += 16)
            storeWord(out + i, laidOver(wordAt<Sixteen>(out + i), wordAt<Sixteen>(in + i)));
        storeWord(out + count - 16, last);
    } else if (count >= 16) {
        copyOpaqueTwoWords<Sixteen>(out, in, count);
    } else if (count >= 8) {
        copyOpaqueTwoWords<uint64_t>(out, in, count);
    } else if (count >= 4) {
        copyOpaqueTwoWords<uint32_t>(out, in, count);
    } else {
        for (long long i = 0; i < count; ++i) out[i] = in[i] != 0 ? in[i] : out[i];
    }
}

// For each glyph row, the eight pixels it inks as a mask of whole bytes, the leftmost
// pixel (the high bit) in the lowest byte.
constexpr std::array<uint64_t, 256> byteMasks() {
    std::array<uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int column = 0; column < 8; ++column)
            if (bits & (0x80 >> column)) masks[static_cast<size_t>(bits)] |= 0xFFULL << (8 * column);
    return masks;
}

constexpr std::array<uint64_t, 256> BYTE_MASKS = byteMasks();

}  // namespace

int16_t kitInit(Pc& pc, int layerCount, int soundSlots) {
    if (layerCount < 0 || layerCount > MAX_LAYERS || soundSlots < 0) return 1;
    KitState& k = pc.kit;
    k.open = true;
    k.layerCount = layerCount;
    k.layers.assign(static_cast<size_t>(layerCount) + 1, {});
    for (int i = 1; i <= layerCount; ++i) k.layers[static_cast<size_t>(i)].assign(SCREEN_BYTES, 0);
    k.clipX1 = 0;
    k.clipY1 = 0;
    k.clipX2 = SCREEN_WIDTH - 1;
    k.clipY2 = SCREEN_HEIGHT - 1;
    k.keyboardInstalled = false;
    k.bytesDrawn = 0;
    initSoundSlots(pc, soundSlots);
    return 0;
}

void kitClose(Pc& pc) {
    if (!pc.kit.open) return;
    removeSound(pc);
    pc.kit.keyboardInstalled = false;
    pc.kit.layers.clear();
    pc.kit.layerCount = 0;
    pc.kit.open = false;
}

uint8_t* layerPixels(Pc& pc, int layer) {
    if (layer == SCREEN_LAYER) return pc.display.screen.data();
    if (!pc.kit.open || layer < 1 || layer > pc.kit.layerCount) fail(ERR_ILLEGAL_CALL);
    return pc.kit.layers[static_cast<size_t>(layer)].data();
}

void copyLayer(Pc& pc, int source, int destination) {
    requireOpen(pc);
    const uint8_t* from = layerPixels(pc, source);
    uint8_t* to = layerPixels(pc, destination);
    if (from != to) {
        std::memcpy(to, from, SCREEN_BYTES);
        pc.kit.bytesDrawn += SCREEN_BYTES;
    }
    if (destination == SCREEN_LAYER) frameShown(pc);
}

void clearLayer(Pc& pc, int layer, uint8_t colour) {
    requireOpen(pc);
    std::memset(layerPixels(pc, layer), colour, SCREEN_BYTES);
    pc.kit.bytesDrawn += SCREEN_BYTES;
}

uint64_t kitBytesDrawn(const Pc& pc) { return pc.kit.bytesDrawn; }

void put(Pc& pc, int layer, int x, int y, std::span<const uint16_t> image) {
    requireOpen(pc);
    uint8_t* pixels = layerPixels(pc, layer);
    if (image.size() < 2) return;
    const long long width = image[0] / 8, height = image[1];
    if (width <= 0 || height <= 0) return;
    KitState& k = pc.kit;
    const long long left = x, top = y;
    const long long firstRow = std::max(0LL, k.clipY1 - top), lastRow = std::min(height - 1, k.clipY2 - top);
    const long long firstColumn = std::max(0LL, k.clipX1 - left), lastColumn = std::min(width - 1, k.clipX2 - left);
    if (firstRow > lastRow || firstColumn > lastColumn) return;
    // The words hold their pixels low byte first, as this host's memory does, so the
    // pixels are read as bytes; a header promising more than the span holds draws only
    // the bytes there are.
    const uint8_t* source = reinterpret_cast<const uint8_t*>(image.data() + 2);
    const long long available = static_cast<long long>(image.size() - 2) * 2;
    for (long long row = firstRow; row <= lastRow; ++row) {
        const long long start = row * width + firstColumn;
        if (start >= available) return;
        const long long count = std::min(lastColumn - firstColumn + 1, available - start);
        copyOpaque(pixels + (top + row) * SCREEN_WIDTH + left + firstColumn, source + start, count);
        k.bytesDrawn += static_cast<uint64_t>(count);
    }
}

void line(Pc& pc, int layer, int x1, int y1, int x2, int y2, int colour) {
    requireOpen(pc);
    uint8_t* pixels = layerPixels(pc, layer);
    KitState& k = pc.kit;
    if (y1 == y2) {  // a row of pixels, clipped once
        if (y1 < k.clipY1 || y1 > k.clipY2) return;
        const int from = std::max(std::min(x1, x2), k.clipX1), to = std::min(std::max(x1, x2), k.clipX2);
        if (from > to) return;
        std::memset(pixels + y1 * SCREEN_WIDTH + from, colour, static_cast<size_t>(to - from + 1));
        k.bytesDrawn += static_cast<uint64_t>(to - from + 1);
        return;
    }
    if (x1 == x2) {  // a column of pixels, clipped once
        if (x1 < k.clipX1 || x1 > k.clipX2) return;
        const int from = std::max(std::min(y1, y2), k.clipY1), to = std::min(std::max(y1, y2), k.clipY2);
        for (int y = from; y <= to; ++y) pixels[y * SCREEN_WIDTH + x1] = static_cast<uint8_t>(colour);
        if (from <= to) k.bytesDrawn += static_cast<uint64_t>(to - from + 1);
        return;
    }
    // Bresenham over 64-bit steps, so far-away end points cannot overflow.
    long long dx = std::llabs(static_cast<long long>(x2) - x1), dy = -std::llabs(static_cast<long long>(y2) - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long long error = dx + dy;
    long long x = x1, y = y1;
    for (;;) {
        if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT)
            plot(pc, pixels, x, y, colour);
        if (x == x2 && y == y2) break;
        // Once the line has left the screen for good, nothing more can be drawn.
        if ((sx > 0 && x >= SCREEN_WIDTH && dx > 0) || (sx < 0 && x < 0 && dx > 0) ||
            (sy > 0 && y >= SCREEN_HEIGHT && dy < 0) || (sy < 0 && y < 0 && dy < 0))
            break;
        long long e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void print(Pc& pc, int layer, int x, int y, std::string_view text, int colour) {
    requireOpen(pc);
    uint8_t* pixels = layerPixels(pc, layer);
    KitState& k = pc.kit;
    const long long top = y;
    const int firstRow = static_cast<int>(std::max(0LL, k.clipY1 - top));
    const int lastRow = static_cast<int>(std::min(7LL, k.clipY2 - top));
    if (firstRow > lastRow) return;
    const uint64_t ink = 0x0101010101010101ULL * static_cast<uint8_t>(colour);
    long long left = x;
    for (char c : text) {
        if (left > k.clipX2) break;
        if (left + 8 > k.clipX1) {
            const uint8_t* glyph = glyphRows(static_cast<uint8_t>(c));
            const int firstColumn = static_cast<int>(std::max(0LL, k.clipX1 - left));
            const int lastColumn = static_cast<int>(std::min(7LL, k.clipX2 - left));
            long long start = (top + firstRow) * SCREEN_WIDTH + left;  // of the glyph's first drawn row
            k.bytesDrawn += static_cast<uint64_t>((lastRow - firstRow + 1) * std::max(0, lastColumn - firstColumn + 1));
            if (firstColumn == 0 && lastColumn == 7) {
                // The whole glyph is inside: each row's ink laid over eight pixels at once.
                uint8_t* out = pixels + start;
                for (int row = firstRow; row <= lastRow; ++row, out += SCREEN_WIDTH) {
                    const uint64_t mask = BYTE_MASKS[glyph[row]];
                    uint64_t eight;
                    std::memcpy(&eight, out, 8);
                    eight = (eight & ~mask) | (ink & mask);
                    std::memcpy(out, &eight, 8);
                }
            } else {
                const uint8_t columns = static_cast<uint8_t>((0xFF >> firstColumn) & (0xFF << (7 - lastColumn)));
                for (int row = firstRow; row <= lastRow; ++row, start += SCREEN_WIDTH)
                    for (unsigned bits = glyph[row] & columns; bits != 0; bits &= bits - 1)
                        pixels[start + 7 - std::countr_zero(bits)] = static_cast<uint8_t>(colour);
            }
        }
        left += 8;
    }
}

void setClipBox(Pc& pc, int x1, int y1, int x2, int y2) {
    KitState& k = pc.kit;
    k.clipX1 = std::clamp(std::min(x1, x2), 0, SCREEN_WIDTH);
    k.clipX2 = std::clamp(std::max(x1, x2), -1, SCREEN_WIDTH - 1);
    k.clipY1 = std::clamp(std::min(y1, y2), 0, SCREEN_HEIGHT);
    k.clipY2 = std::clamp(std::max(y1, y2), -1, SCREEN_HEIGHT - 1);
}

void setPixel(Pc& pc, int layer, int x, int y, int colour) {
    requireOpen(pc);
    plot(pc, layerPixels(pc, layer), x, y, colour);
}

void installKeyboard(Pc& pc) {
    requireOpen(pc);
    pc.kit.keyboardInstalled = true;
}

void removeKeyboard(Pc& pc) { pc.kit.keyboardInstalled = false; }

int16_t keyDown(Pc& pc, int scanCode) {
    serviceStep(pc);
    if (scanCode < 0 || scanCode > 127) return 0;
    const KeyboardState& k = pc.keyboard;
    return k.held[static_cast<size_t>(scanCode)] || k.padHolds[static_cast<size_t>(scanCode)] > 0 ? -1 : 0;
}
