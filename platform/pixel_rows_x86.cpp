// Each function here carries the instruction set it needs as its own target, so the rest
// of the program stays runnable on any x86-64; they are reached only through the tables
// below, after the processor has said it has those instructions.
#include "pixel_rows_x86.h"

#if defined(__x86_64__) && defined(__GNUC__)

// GCC 12's own intrinsics start their results from a deliberately undefined register, which
// it then takes for an uninitialised variable.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

#include "pixel_rows_common.h"

#define AVX2_CODE __attribute__((target("avx2,bmi,bmi2")))
#define AVX512_CODE __attribute__((target("avx2,bmi,bmi2,avx512f,avx512bw,avx512vl,avx512vbmi")))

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

// The glyph rows of eight characters at once: their eight glyph words gathered, then
// turned so that word r holds row r of all eight.
AVX512_CODE void gatherGlyphRowsInVectors(TextBits& bits, const uint8_t* chars, int count) {
    const __m512i across = _mm512_set_epi8(63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6,  //
                                           61, 53, 45, 37, 29, 21, 13, 5, 60, 52, 44, 36, 28, 20, 12, 4,  //
                                           59, 51, 43, 35, 27, 19, 11, 3, 58, 50, 42, 34, 26, 18, 10, 2,  //
                                           57, 49, 41, 33, 25, 17, 9, 1, 56, 48, 40, 32, 24, 16, 8, 0);
    const auto* glyphs = reinterpret_cast<const long long*>(glyphWords());
    const __m512i none = _mm512_setzero_si512();
    _mm512_storeu_si512(bits, none);
    int group = 0;
    for (; 8 * group < count; ++group) {
        const int left = count - 8 * group;
        const __mmask8 present = static_cast<__mmask8>(left >= 8 ? 0xFF : (1u << left) - 1);
        const __m512i codes = _mm512_cvtepu8_epi64(_mm_maskz_loadu_epi8(present, chars + 8 * group));
        const __m512i words = _mm512_mask_i64gather_epi64(none, present, codes, glyphs, 8);
        _mm512_storeu_si512(bits + (group + 1) * 8, _mm512_permutexvar_epi8(across, words));
    }
    for (++group; group < TEXT_GROUPS; ++group) _mm512_storeu_si512(bits + group * 8, none);
}

AVX512_CODE void avx512InkText(uint8_t* out, int width, int rows, const TextRun& run) {
    TextBits bits;
    gatherGlyphRowsInVectors(bits, run.chars, run.count);
    const __m512i ink = _mm512_set1_epi8(static_cast<char>(run.colour));
    const __m512i shade = _mm512_set1_epi8(static_cast<char>(run.shadowColour));
    for (int r = 0; r < rows; ++r, out += SCREEN_WIDTH)
        for (int c = 0; c < width; c += 64) {
            const RowBits b = rowBits(bits, run, r, c, width);
            _mm512_mask_storeu_epi8(out + c, b.line | b.shadow, _mm512_mask_blend_epi8(b.line, shade, ink));
        }
}

constexpr RowDrawing AVX2_DRAWING{RowPath::AVX2, "avx2", avx2LayRows, avx2InkText};
constexpr RowDrawing AVX512_DRAWING{RowPath::AVX512, "avx512", avx512LayRows, avx512InkText};

}  // namespace

const RowDrawing* avx2Drawing() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") ? &AVX2_DRAWING : nullptr;
}

const RowDrawing* avx512Drawing() {
    const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                     __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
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
