// What every face needs to show a view: the picture in 32-bit pixels, the paused mark,
// and where the picture goes in a window.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "face.h"
#include "font8x8.h"

namespace {

uint32_t pixel(uint8_t r, uint8_t g, uint8_t b, PixelOrder order) {
    if (order == PixelOrder::ARGB_WORDS) return 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    uint32_t word;
    const uint8_t c[4] = {r, g, b, 255};
    std::memcpy(&word, c, 4);
    return word;
}

uint8_t widen(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

void viewColoursIn(const ScreenView& view, PixelOrder order, uint32_t* colours) {
    for (int i = 0; i < 256; ++i) {
        const Rgb6& e = (*view.palette)[static_cast<size_t>(i & view.pixelMask)];
        colours[i] = pixel(widen(e.r), widen(e.g), widen(e.b), order);
    }
}

void expandGraphics(const ScreenView& view, uint32_t* out, PixelOrder order) {
    uint32_t colours[256];
    viewColoursIn(view, order, colours);
    // Eight indices at a time from one load: the lookups, not the loads, should bound it.
    static_assert(SCREEN_BYTES % 8 == 0 && std::endian::native == std::endian::little);
    for (int i = 0; i < SCREEN_BYTES; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, view.pixels + i, 8);
        for (int k = 0; k < 8; ++k) out[i + k] = colours[(eight >> (8 * k)) & 0xFF];
    }
}

// Light grey on black, as DOS shows its text.
void expandTextRow(const ScreenView& view, int y, uint32_t* out, PixelOrder order) {
    const uint32_t ink = pixel(0xAA, 0xAA, 0xAA, order), paper = pixel(0, 0, 0, order);
    const uint8_t* cells = view.textCells + (y / 8) * TEXT_SCREEN_COLUMNS;
    for (int column = 0; column < TEXT_SCREEN_COLUMNS; ++column) {
        const uint8_t bits = glyphRows(cells[column])[y % 8];
        for (int x = 0; x < 8; ++x) out[column * 8 + x] = (bits & (0x80 >> x)) ? ink : paper;
    }
}

// "paused" in white on a black box in the top right corner.
constexpr std::string_view MARK = "paused";
constexpr int MARK_TOP = 2, MARK_HEIGHT = 12;
constexpr int MARK_WIDTH = static_cast<int>(MARK.size()) * 8 + 4;

void markPausedRow(uint32_t* row, int width, int y, PixelOrder order) {
    if (y < MARK_TOP || y >= MARK_TOP + MARK_HEIGHT) return;
    const int left = width - MARK_WIDTH - 2;
    const uint32_t ink = pixel(255, 255, 255, order), paper = pixel(0, 0, 0, order);
    for (int x = 0; x < MARK_WIDTH; ++x) row[left + x] = paper;
    const int glyphRow = y - MARK_TOP - 2;
    if (glyphRow < 0 || glyphRow >= 8) return;
    for (size_t c = 0; c < MARK.size(); ++c) {
        const uint8_t bits = glyphRows(static_cast<uint8_t>(MARK[c]))[glyphRow];
        for (int x = 0; x < 8; ++x)
            if (bits & (0x80 >> x)) row[left + 2 + static_cast<int>(c) * 8 + x] = ink;
    }
}

}  // namespace

int viewWidth(const ScreenView& view) { return view.textMode ? TEXT_SCREEN_WIDTH : SCREEN_WIDTH; }
int viewHeight(const ScreenView& view) { return view.textMode ? TEXT_SCREEN_HEIGHT : SCREEN_HEIGHT; }

void expandView(const ScreenView& view, uint32_t* pixels, PixelOrder order) {
    const int width = viewWidth(view), height = viewHeight(view);
    if (view.textMode) {
        for (int y = 0; y < height; ++y) expandTextRow(view, y, pixels + y * width, order);
    } else {
        expandGraphics(view, pixels, order);
    }
    if (view.paused)
        for (int y = MARK_TOP; y < MARK_TOP + MARK_HEIGHT; ++y) markPausedRow(pixels + y * width, width, y, order);
}

void viewColours(const ScreenView& view, PixelOrder order, uint32_t* colours) {
    if (view.palette) viewColoursIn(view, order, colours);
    else std::fill(colours, colours + 256, pixel(0, 0, 0, order));
}

bool viewRowMarked(const ScreenView& view, int y) { return view.paused && y >= MARK_TOP && y < MARK_TOP + MARK_HEIGHT; }

void expandViewRow(const ScreenView& view, const uint32_t* colours, int y, uint32_t* row, PixelOrder order) {
    const int width = viewWidth(view);
    if (view.textMode) {
        expandTextRow(view, y, row, order);
    } else {
        const uint8_t* in = view.pixels + y * SCREEN_WIDTH;
        for (int x = 0; x < SCREEN_WIDTH; ++x) row[x] = colours[in[x]];
    }
    if (view.paused) markPausedRow(row, width, y, order);
}

PictureFit fitPicture(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight, bool aspectCorrection,
                      Scaling scaling) {
    PictureFit fit;
    if (outputWidth <= 0 || outputHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return fit;
    double shape = aspectCorrection ? 4.0 / 3.0 : 16.0 / 10.0;
    if (scaling == Scaling::INTEGER) {
        // Whole multiples across and down; rows as much taller than square as the shape
        // asks, rounded, and the largest such picture that fits.
        double tallness = (static_cast<double>(sourceWidth) / sourceHeight) / shape;
        int across = 1, down = 1;
        for (int k = std::max(1, outputWidth / sourceWidth); k >= 1; --k) {
            int rows = std::max(1, static_cast<int>(std::lround(k * tallness)));
            if (rows * sourceHeight <= outputHeight || k == 1) {
                across = k;
                down = rows * sourceHeight <= outputHeight ? rows : std::max(1, outputHeight / sourceHeight);
                break;
            }
        }
        fit.width = across * sourceWidth;
        fit.height = down * sourceHeight;
    } else {
        fit.width = outputWidth;
        fit.height = static_cast<int>(std::lround(outputWidth / shape));
        if (fit.height > outputHeight) {
            fit.height = outputHeight;
            fit.width = static_cast<int>(std::lround(outputHeight * shape));
        }
        if (scaling == Scaling::SHARP)
            fit.factor = std::max(1, std::min(fit.width / sourceWidth, fit.height / sourceHeight));
    }
    fit.x = (outputWidth - fit.width) / 2;
    fit.y = (outputHeight - fit.height) / 2;
    return fit;
}
