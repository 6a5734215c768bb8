// Each function here carries the instruction set it needs as its own target, so the rest
// of the program stays runnable on any x86-64; they are reached only through the tables
// below, after the processor has said it has those instructions.
#include "pixel_rows_x86.h"

#if defined(__x86_64__) && defined(__GNUC__)

// GCC 12's own intrinsics start their results from a deliberately undefined register, which
// it then takes for an uninitialised variable.
#if !defined(__clang__)  // a warning of GCC's alone
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

#include <cstddef>

#include "pixel_rows_common.h"

#define AVX2_CODE __attribute__((target("avx2,bmi,bmi2")))
#define AVX512_CODE __attribute__((target("avx2,bmi,bmi2,avx512f,avx512bw,avx512vl,avx512bitalg")))

namespace pixel_rows {
namespace {

// ---- 32 pixels at a time ------------------------------------------------------------

AVX2_CODE inline void lay32(uint8_t* out, const uint8_t* in, __m256i clear) {
    const __m256i over = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(over, under, _mm256_cmpeq_epi8(over, clear)));
}

AVX2_CODE inline __m128i laid16(const uint8_t* out, const uint8_t* in, __m128i clear) {
    const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    return _mm_blendv_epi8(over, under, _mm_cmpeq_epi8(over, clear));
}

AVX2_CODE void avx2LayRows(uint8_t* out, const uint8_t* in, int count, int inStride, int rows, uint8_t transparent) {
    if (count >= 32) {
        const __m256i clear = _mm256_set1_epi8(static_cast<char>(transparent));
        for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH, in += inStride) {
            // The last 32 may overlap those before them: they are read before any is written.
            const __m256i over = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + count - 32));
            const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + count - 32));
            const __m256i last = _mm256_blendv_epi8(over, under, _mm256_cmpeq_epi8(over, clear));
            for (int i = 0; i + 32 < count; i += 32) lay32(out + i, in + i, clear);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count - 32), last);
        }
    } else if (count >= 16) {
        const __m128i clear = _mm_set1_epi8(static_cast<char>(transparent));
        for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH, in += inStride) {
            const __m128i first = laid16(out, in, clear), last = laid16(out + count - 16, in + count - 16, clear);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count - 16), last);
        }
    } else {
        layRowsInWords(out, in, count, inStride, rows, transparent);
    }
}

// The 32 bits as 32 bytes, all ones where the bit is set.
AVX2_CODE inline __m256i bytesOfBits(uint32_t bits) {
    const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)),
                                               _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                                                2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i select = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, select), select);
}

AVX2_CODE void avx2InkText(uint8_t* out, int width, int rows, const TextRun& run) {
    TextBits bits;
    gatherGlyphRows(bits, run.chars, run.count);
    const __m256i ink = _mm256_set1_epi8(static_cast<char>(run.colour));
    const __m256i shade = _mm256_set1_epi8(static_cast<char>(run.shadowColour));
    for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH)
        for (int c = 0; c < width; c += 64) {
            RowBits b = rowBits(bits, run, r, c, width);
            for (int half = c; half < c + 64 && half < width; half += 32, b.line >>= 32, b.shadow >>= 32) {
                if (width - half < 32) {
                    inkPixelsInWords(out + half, b, width - half, run.colour, run.shadowColour);
                    break;
                }
                if (((b.line | b.shadow) & 0xFFFFFFFF) == 0) continue;
                const __m256i line = bytesOfBits(static_cast<uint32_t>(b.line));
                const __m256i any = _mm256_or_si256(line, bytesOfBits(static_cast<uint32_t>(b.shadow)));
                auto* at = reinterpret_cast<__m256i*>(out + half);
                const __m256i painted = _mm256_blendv_epi8(shade, ink, line);
                _mm256_storeu_si256(at, _mm256_blendv_epi8(_mm256_loadu_si256(at), painted, any));
            }
        }
}

// ---- 64 pixels at a time, under masks -----------------------------------------------

// One row of up to 32 pixels, under the row's mask.
AVX512_CODE inline void layMasked32(uint8_t* out, const uint8_t* in, __mmask32 row, __m256i clear) {
    const __m256i over = _mm256_maskz_loadu_epi8(row, in);
    _mm256_mask_storeu_epi8(out, _mm256_mask_cmpneq_epi8_mask(row, over, clear), over);
}

AVX512_CODE inline void layMasked64(uint8_t* out, const uint8_t* in, __mmask64 row, __m512i clear) {
    const __m512i over = _mm512_maskz_loadu_epi8(row, in);
    _mm512_mask_storeu_epi8(out, _mm512_mask_cmpneq_epi8_mask(row, over, clear), over);
}

AVX512_CODE void avx512LayRows(uint8_t* out, const uint8_t* in, int count, int inStride, int rows, uint8_t transparent) {
    const __m512i clear = _mm512_set1_epi8(static_cast<char>(transparent));
    // Rows of one register, the common sprites, two at a time: the loop's own work, not
    // the pixels, bounds such short rows.
    if (count <= 32) {
        const __mmask32 row = _bzhi_u32(~0u, static_cast<unsigned>(count));
        const __m256i clear32 = _mm512_castsi512_si256(clear);
        int r = 0;
        for (; r + 1 < rows; r += 2, out += 2 * SCREEN_WIDTH, in += 2 * inStride) {
            layMasked32(out, in, row, clear32);
            layMasked32(out + SCREEN_WIDTH, in + inStride, row, clear32);
        }
        if (r < rows) layMasked32(out, in, row, clear32);
        return;
    }
    const __mmask64 tail = _bzhi_u64(~0ULL, static_cast<unsigned>((count - 1) % 64 + 1));
    if (count <= 64) {
        int r = 0;
        for (; r + 1 < rows; r += 2, out += 2 * SCREEN_WIDTH, in += 2 * inStride) {
            layMasked64(out, in, tail, clear);
            layMasked64(out + SCREEN_WIDTH, in + inStride, tail, clear);
        }
        if (r < rows) layMasked64(out, in, tail, clear);
        return;
    }
    for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH, in += inStride) {
        int i = 0;
        for (; i + 64 < count; i += 64) {
            const __m512i over = _mm512_loadu_si512(in + i);
            _mm512_mask_storeu_epi8(out + i, _mm512_cmpneq_epi8_mask(over, clear), over);
        }
        layMasked64(out + i, in + i, tail, clear);
    }
}

// The glyph words of the eight characters first..first + 7, those of them that exist; each
// fetched on its own, which costs a good deal less than a gather of all eight.
AVX512_CODE inline __m512i glyphsOfEight(const TextRun& run, const long long* glyphs, int first) {
    const int left = run.count - first;
    if (first < 0 || left <= 0) return _mm512_setzero_si512();
    const __mmask8 present = static_cast<__mmask8>(left >= 8 ? 0xFF : (1u << left) - 1);
    const auto codes = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_maskz_loadu_epi8(present, run.chars + first)));
    auto glyph = [&](int i) { return glyphs[(codes >> (8 * i)) & 0xFF]; };
    return _mm512_maskz_mov_epi64(present, _mm512_set_epi64(glyph(7), glyph(6), glyph(5), glyph(4), glyph(3), glyph(2), glyph(1), glyph(0)));
}

// The glyph words of the run's characters, block by block from its first (with an empty
// block either side), as kept from the last time the same characters were drawn from the
// same place; fetched and kept when they were not.
AVX512_CODE inline bool keptHolds(const KeptGlyphs::Entry& e, __m512i chars) {
    return _mm512_cmpneq_epi8_mask(chars, _mm512_load_si512(e.chars)) == 0;
}

AVX512_CODE inline const uint64_t (*keptGlyphsOf(KeptGlyphs& kept, const TextRun& run))[8] {
    static_assert(KeptGlyphs::WAYS == 4);
    const int set = keptSetOf(run.chars);
    KeptGlyphs::Tags& tags = kept.tags[set];
    const __mmask64 count = _bzhi_u64(~0ULL, static_cast<unsigned>(run.count));
    const __m512i chars = _mm512_maskz_loadu_epi8(count, run.chars);
    // The ways drawn from the same place with as many characters: at most one.
    const __mmask8 placed = _mm256_cmpeq_epi64_mask(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(tags.from)),
                                                    _mm256_set1_epi64x(reinterpret_cast<long long>(run.chars))) &
                            _mm_cmpeq_epi32_mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tags.count)),
                                                 _mm_set1_epi32(run.count));
    // Each way its own branch, so that the way a text found the frame before is read at
    // once, while its tags are still being compared, rather than only after them.
    int way = -1;
    switch (placed) {
        case 1: if (keptHolds(kept.entries[set][0], chars)) return kept.entries[set][0].glyphs; way = 0; break;
        case 2: if (keptHolds(kept.entries[set][1], chars)) return kept.entries[set][1].glyphs; way = 1; break;
        case 4: if (keptHolds(kept.entries[set][2], chars)) return kept.entries[set][2].glyphs; way = 2; break;
        case 8: if (keptHolds(kept.entries[set][3], chars)) return kept.entries[set][3].glyphs; way = 3; break;
        default: break;
    }
    // The same place with other characters takes its own way again; a new place the next
    // way in turn.
    if (way < 0) {
        way = tags.next;
        tags.next = (way + 1) % KeptGlyphs::WAYS;
    }
    tags.from[way] = run.chars;
    tags.count[way] = run.count;
    KeptGlyphs::Entry& e = kept.entries[set][way];
    _mm512_store_si512(e.chars, chars);
    const auto* glyphs = reinterpret_cast<const long long*>(glyphWords());
    for (int b = 0; b < KeptGlyphs::BLOCKS; ++b) _mm512_store_si512(e.glyphs[b], glyphsOfEight(run, glyphs, 8 * (b - 1)));
    return e.glyphs;
}

AVX512_CODE inline __m512i byteMask(unsigned bits) { return _mm512_set1_epi8(static_cast<char>(bits)); }

// The shadow's glyph words as they fall on the text's character cells, `right` pixels to
// the right of the text (from -8 to 8): each cell takes the shadow glyph over it and the
// end of its neighbour's.
AVX512_CODE inline __m512i shiftedGlyphs(__m512i here, __m512i before, __m512i after, int right) {
    if (right == 0) return here;
    if (right > 0) {
        const __m512i left = _mm512_alignr_epi64(here, before, 7);  // each lane's neighbour on the left
        const __m512i kept = _mm512_and_si512(_mm512_sll_epi64(here, _mm_cvtsi32_si128(right)), byteMask((0xFFu << right) & 0xFF));
        const __m512i spilt = _mm512_and_si512(_mm512_srl_epi64(left, _mm_cvtsi32_si128(8 - right)), byteMask(0xFFu >> (8 - right)));
        return _mm512_or_si512(kept, spilt);
    }
    const int back = -right;
    const __m512i next = _mm512_alignr_epi64(after, here, 1);  // each lane's neighbour on the right
    const __m512i kept = _mm512_and_si512(_mm512_srl_epi64(here, _mm_cvtsi32_si128(back)), byteMask(0xFFu >> back));
    const __m512i spilt = _mm512_and_si512(_mm512_sll_epi64(next, _mm_cvtsi32_si128(8 - back)), byteMask((0xFFu << (8 - back)) & 0xFF));
    return _mm512_or_si512(kept, spilt);
}

// The bit shuffle's picks of glyph row `row` (0..7) of all eight characters of a block:
// byte i picks bit i % 8 of that row of the character in lane i / 8.
AVX512_CODE inline __m512i rowPicks(int row) {
    return _mm512_set1_epi64(static_cast<long long>(0x0706050403020100ULL + 0x0808080808080808ULL * static_cast<unsigned>(row)));
}

// Glyph row k of a block's eight characters as the mask of its 64 pixels, within `inside`.
[[gnu::always_inline]] AVX512_CODE inline __mmask64 glyphRow(__m512i glyphs, __mmask64 inside, int k) {
    return _mm512_mask_bitshuffle_epi64_mask(inside, glyphs, rowPicks(k));
}

[[gnu::always_inline]] AVX512_CODE inline void inkRow(uintptr_t at, __mmask64 mask, __m512i pixels) {
    _mm512_mask_storeu_epi8(reinterpret_cast<void*>(at), mask, pixels);
}

// Rows first..end - 1 of one block of a text, as the glyphs' rows count them, its shadow
// (when SHADOWED) D rows below it. While the text's rows last, one bit shuffle picks the
// text's row and one the row of the text and its shadow together (the shadow's glyph
// words moved down D rows, a byte a row); then the shadow's last D rows alone. Masks
// within the columns `inside`; `at` is the block's first column on row `first`. Called
// with the whole span of rows, the loops are unrolled.
template <bool SHADOWED, int D>
[[gnu::always_inline]] AVX512_CODE inline void inkRows(uintptr_t at, __m512i here, __m512i shadow, __mmask64 inside,
                                                       __m512i ink, __m512i shade, int first, int end) {
    int k = first;
    if (!SHADOWED) {
        for (; k < end; ++k, at += SCREEN_WIDTH) inkRow(at, glyphRow(here, inside, k), ink);
        return;
    }
    const __m512i both = _mm512_or_si512(here, D ? _mm512_slli_epi64(shadow, 8 * D) : shadow);
    for (const int textEnd = end < 8 ? end : 8; k < textEnd; ++k, at += SCREEN_WIDTH)
        inkRow(at, glyphRow(both, inside, k), _mm512_mask_blend_epi8(glyphRow(here, inside, k), shade, ink));
    for (; k < end; ++k, at += SCREEN_WIDTH) inkRow(at, glyphRow(shadow, inside, k - D), shade);
}

// The box's rows of one block, for any place of the shadow: each row's glyph row of the
// text and of the shadow picked through an index that steps by eight bits a row (a row
// outside the glyphs' eight picks under an empty mask).
AVX512_CODE inline void inkAnyRows(uintptr_t at, __m512i here, __m512i shadow, __mmask64 inside, __m512i ink, __m512i shade,
                                   const TextRun& run, int rows) {
    const int lineRow = run.lineRow, shadowRow = run.shadowRow;
    const bool shadowed = run.shadowed;
    const __m512i eight = _mm512_set1_epi8(8);
    __m512i lineIndex = _mm512_add_epi8(rowPicks(0), _mm512_set1_epi8(static_cast<char>(8 * lineRow)));
    __m512i shadowIndex = _mm512_add_epi8(rowPicks(0), _mm512_set1_epi8(static_cast<char>(8 * shadowRow)));
    for (int r = 0; r < rows; ++r, at += SCREEN_WIDTH) {
        const __mmask64 lineIn = static_cast<unsigned>(lineRow + r) < 8 ? inside : 0;
        const __mmask64 shadowIn = shadowed && static_cast<unsigned>(shadowRow + r) < 8 ? inside : 0;
        const __mmask64 line = _mm512_mask_bitshuffle_epi64_mask(lineIn, here, lineIndex);
        const __mmask64 shaded = _mm512_mask_bitshuffle_epi64_mask(shadowIn, shadow, shadowIndex);
        _mm512_mask_storeu_epi8(reinterpret_cast<void*>(at), line | shaded, _mm512_mask_blend_epi8(line, shade, ink));
        lineIndex = _mm512_add_epi8(lineIndex, eight);
        shadowIndex = _mm512_add_epi8(shadowIndex, eight);
    }
}

// The rows of one block when the shadow lies D rows below the text (or there is none):
// every row of the glyphs in the box, or some.
template <bool SHADOWED, int D>
AVX512_CODE inline void inkStackedRows(uintptr_t at, __m512i here, __m512i shadow, __mmask64 inside, __m512i ink,
                                       __m512i shade, int first, int end) {
    constexpr int ALL = SHADOWED ? 8 + D : 8;
    if (first == 0 && end == ALL) inkRows<SHADOWED, D>(at, here, shadow, inside, ink, shade, 0, ALL);
    else inkRows<SHADOWED, D>(at, here, shadow, inside, ink, shade, first, end);
}

// Where a text's blocks lie: the box's top-left pixel `out`, its columns on the text's own
// cells, the blocks they reach, the shadow's place right of the text, the glyph rows.
struct BlockSpan {
    uint8_t* out;
    int boxLeft, boxRight, firstBlock, lastBlock, right, lineRow, endRow;
};

// How the rows of a text's blocks are drawn: 0, 1 or 2 for its shadow that many rows below
// it, UNSHADOWED, or ANY_ROWS (row by row, for any other place of the shadow).
constexpr int UNSHADOWED = 3, ANY_ROWS = 4;

// Every block of a text in turn, the rows drawn one way for all of them.
template <int HOW>
AVX512_CODE inline void inkBlocks(const BlockSpan& s, const uint64_t (*blocks)[8], __m512i ink, __m512i shade,
                                  const TextRun& run, int rows) {
    constexpr bool SHADOWED = HOW != UNSHADOWED && HOW != ANY_ROWS;
    const bool shadowed = HOW == ANY_ROWS ? run.shadowed : SHADOWED;
    // The block's first column on the box's top row; it may lie left of the box (its pixels
    // there are masked off), so it is reached as an address, not a pointer.
    uintptr_t at = reinterpret_cast<uintptr_t>(s.out) - static_cast<uintptr_t>(static_cast<intptr_t>(s.boxLeft - 64 * s.firstBlock));
    for (int b = 0, block = s.firstBlock; block <= s.lastBlock; ++b, ++block, at += 64) {
        const __m512i here = _mm512_load_si512(blocks[b + 1]);
        const __m512i shadow = shadowed ? shiftedGlyphs(here, _mm512_load_si512(blocks[b]), _mm512_load_si512(blocks[b + 2]), s.right)
                                        : _mm512_setzero_si512();
        const int from = s.boxLeft > 64 * block ? s.boxLeft - 64 * block : 0;
        const int to = s.boxRight < 64 * block + 63 ? s.boxRight - 64 * block : 63;
        const __mmask64 inside = _bzhi_u64(~0ULL, static_cast<unsigned>(to + 1)) & ~_bzhi_u64(~0ULL, static_cast<unsigned>(from));
        if constexpr (HOW == ANY_ROWS) inkAnyRows(at, here, shadow, inside, ink, shade, run, rows);
        else if constexpr (HOW == UNSHADOWED) inkStackedRows<false, 0>(at, here, shadow, inside, ink, shade, s.lineRow, s.endRow);
        else inkStackedRows<true, HOW>(at, here, shadow, inside, ink, shade, s.lineRow, s.endRow);
    }
}

// Text in blocks of eight character cells, one register of glyph words a block: for each
// row of the box, one bit shuffle picks that glyph row of all eight as the mask of the 64
// pixels to paint, and one masked store paints them. The masks stay in registers.
AVX512_CODE void avx512InkText(uint8_t* out, int width, int rows, const TextRun& run) {
    const __m512i ink = _mm512_set1_epi8(static_cast<char>(run.colour));
    const __m512i shade = _mm512_set1_epi8(static_cast<char>(run.shadowColour));
    // Copied out of the run: stores through the picture could otherwise be its own.
    const int lineRow = run.lineRow;
    const bool shadowed = run.shadowed;
    const int right = run.lineColumn - run.shadowColumn;  // the shadow's place right of the text
    // The shadow D rows below the text, D from 0 to 2 (the title's shadows lie one row
    // below, or none or two where the halves of its rows round apart), or no shadow: the
    // glyphs' rows first..end - 1 in the box, drawn from registers. Any other: row by row.
    const int d = shadowed ? lineRow - run.shadowRow : 0, endRow = lineRow + rows;
    const bool stacked = d >= 0 && d <= 2 && lineRow >= 0 && endRow <= 8 + d;
    const int stacking = !stacked ? ANY_ROWS : shadowed ? d : UNSHADOWED;
    // Blocks on the text's own cells: block b holds text columns 64b..64b + 63.
    const int boxLeft = run.lineColumn, boxRight = run.lineColumn + width - 1;
    const int firstBlock = boxLeft >= 0 ? boxLeft / 64 : -1, lastBlock = boxRight >= 0 ? boxRight / 64 : -1;
    // Each block with its neighbours, which its shadow takes from: from the kept glyphs
    // where they reach (an empty block either side of the characters), else fetched first,
    // every block's before any is drawn, so that the fetches overlap one another rather
    // than each holding up the drawing of the block before it.
    const uint64_t (*blocks)[8];
    alignas(64) uint64_t fetched[MOST_TEXT_CHARS / 8 + 4][8];
    if (run.kept && firstBlock >= 0 && lastBlock + 2 < KeptGlyphs::BLOCKS) [[likely]] {
        blocks = keptGlyphsOf(*run.kept, run) + firstBlock;
    } else {
        const auto* glyphs = reinterpret_cast<const long long*>(glyphWords());
        const int count = lastBlock - firstBlock + 1;
        _mm512_store_si512(fetched[0], _mm512_setzero_si512());
        for (int b = 0; b < count; ++b) _mm512_store_si512(fetched[b + 1], glyphsOfEight(run, glyphs, 8 * (firstBlock + b)));
        _mm512_store_si512(fetched[count + 1], shadowed && right < 0 ? glyphsOfEight(run, glyphs, 8 * (lastBlock + 1)) : _mm512_setzero_si512());
        blocks = fetched;
    }
    const BlockSpan span{out, boxLeft, boxRight, firstBlock, lastBlock, right, lineRow, endRow};
    switch (stacking) {
        case 0: inkBlocks<0>(span, blocks, ink, shade, run, rows); break;
        case 1: inkBlocks<1>(span, blocks, ink, shade, run, rows); break;
        case 2: inkBlocks<2>(span, blocks, ink, shade, run, rows); break;
        case UNSHADOWED: inkBlocks<UNSHADOWED>(span, blocks, ink, shade, run, rows); break;
        default: inkBlocks<ANY_ROWS>(span, blocks, ink, shade, run, rows); break;
    }
}

constexpr RowDrawing AVX2_DRAWING{RowPath::AVX2, "avx2", avx2LayRows, avx2InkText};
constexpr RowDrawing AVX512_DRAWING{RowPath::AVX512, "avx512", avx512LayRows, avx512InkText};

}  // namespace

const RowDrawing* avx2Drawing() {
    __builtin_cpu_init();  // harmless when done already; needed if asked before the constructors ran
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") ? &AVX2_DRAWING : nullptr;
}

const RowDrawing* avx512Drawing() {
    __builtin_cpu_init();
    const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                     __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bitalg") &&
                     __builtin_cpu_supports("bmi2");
    return has ? &AVX512_DRAWING : nullptr;
}

}  // namespace pixel_rows

#else

namespace pixel_rows {

const RowDrawing* avx2Drawing() { return nullptr; }
const RowDrawing* avx512Drawing() { return nullptr; }

}  // namespace pixel_rows

#endif
