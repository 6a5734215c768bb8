/*
 * Two portable ways of painting image rows and text, and the choice of the way this machine uses.
 * The plain way decides each pixel by itself, while the words way gathers a text's glyphs into bit
 * rows once and then inks up to 64 pixels a step. Both head a list that the supported vector ways
 * extend, and its last entry is the one chosen.
 */
#include "pixel_rows.h"

#include "font8x8.h"
#include "pixel_rows_common.h"
#include "pixel_rows_x86.h"

namespace pixel_rows {
namespace {

void plainLayRows(uint8_t* out, const uint8_t* in, int count, int inStride, int rows, uint8_t transparent) {
    for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH, in += inStride)
        for (int c = 0; c < count; ++c)
            if (in[c] != transparent) out[c] = in[c];
}

// Whether the glyph of the character at `column` of the text has ink at that column of `row`.
bool plainInked(const TextRun& run, int row, int column) {
    // Tested before the division: column -3 would otherwise round to character 0 and give a shift
    // of 10.
    if (row < 0 || row > 7 || column < 0 || column >= 8 * run.count) return false;
    // The leftmost pixel is the top bit: column 10 is character 1, shifted by 5.
    return (glyphRows(run.chars[column / 8])[row] >> (7 - column % 8)) & 1;
}

void plainInkText(uint8_t* out, int width, int rows, const TextRun& run) {
    for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH)
        for (int c = 0; c < width; ++c) {
            if (plainInked(run, run.lineRow + r, run.lineColumn + c)) out[c] = run.colour;
            else if (run.shadowed && plainInked(run, run.shadowRow + r, run.shadowColumn + c)) out[c] = run.shadowColour;
        }
}

void wordsInkText(uint8_t* out, int width, int rows, const TextRun& run) {
    TextBits bits;
    gatherGlyphRows(bits, run.chars, run.count);
    for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH)
        for (int c = 0; c < width; c += 64) {
            // A box 100 wide takes two windows, of 64 and 36 pixels.
            const RowBits b = rowBits(bits, run, r, c, width);
            if (b.line | b.shadow) inkPixelsInWords(out + c, b, width - c < 64 ? width - c : 64, run.colour, run.shadowColour);
        }
}

constexpr RowDrawing PLAIN_DRAWING{RowPath::PLAIN, "plain", plainLayRows, plainInkText};
constexpr RowDrawing WORDS_DRAWING{RowPath::WORDS, "words", layRowsInWords, wordsInkText};

}  // namespace
}  // namespace pixel_rows

std::vector<const RowDrawing*> rowDrawingsOfThisMachine() {
    std::vector<const RowDrawing*> drawings{&pixel_rows::PLAIN_DRAWING, &pixel_rows::WORDS_DRAWING};
    // Order matters here, as machineRowDrawing takes the last entry.
    if (const RowDrawing* avx2 = pixel_rows::avx2Drawing()) drawings.push_back(avx2);
    if (const RowDrawing* avx512 = pixel_rows::avx512Drawing()) drawings.push_back(avx512);
    return drawings;
}

const RowDrawing& machineRowDrawing() {
    // The machine does not change while the program runs, so this is decided once.
    static const RowDrawing* const best = rowDrawingsOfThisMachine().back();
    return *best;
}
