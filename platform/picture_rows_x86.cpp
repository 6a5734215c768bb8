// The picture's inner loops in AVX2 and AVX-512. Each function carries the instructions it needs as
// its own target, so the rest of the program runs on any x86-64; they are reached only
// through the table, once the processor has said it has them.
#include "picture_rows.h"

#if defined(__x86_64__) && defined(__GNUC__)

// GCC 12's own intrinsics start their results from a deliberately undefined register, which
// it then takes for an uninitialised variable.
#if !defined(__clang__)  // a warning of GCC's alone
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <utility>

#define AVX2_CODE __attribute__((target("avx2")))
#define AVX512_CODE __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))

namespace {

AVX2_CODE uint64_t avx2FindRow(const uint8_t* now, uint8_t* shown, uint64_t changed[ROW_MASK_WORDS]) {
    uint64_t groups = 0;
    for (int w = 0; w < ROW_MASK_WORDS; ++w) {
        const auto* in = reinterpret_cast<const __m256i*>(now + w * 64);
        auto* kept = reinterpret_cast<__m256i*>(shown + w * 64);
        const __m256i a0 = _mm256_loadu_si256(in), a1 = _mm256_loadu_si256(in + 1);
        const __m256i b0 = _mm256_loadu_si256(kept), b1 = _mm256_loadu_si256(kept + 1);
        _mm256_storeu_si256(kept, a0);
        _mm256_storeu_si256(kept + 1, a1);
        const auto same0 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a0, b0)));
        const auto same1 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a1, b1)));
        changed[w] = ~(same0 | static_cast<uint64_t>(same1) << 32);
        // Groups of eight as 64-bit lanes: four to a vector.
        const auto sameGroups0 = static_cast<uint32_t>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(a0, b0))));
        const auto sameGroups1 = static_cast<uint32_t>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(a1, b1))));
        groups |= static_cast<uint64_t>(~(sameGroups0 | sameGroups1 << 4) & 0xFF) << (w * 8);
    }
    return groups;
}

// Lane l of the j-th of K vectors widened from n colours: pixel n * j + l of the n * K,
// which shows colour (n * j + l) / K.
template <int K, int J, size_t... L>
AVX2_CODE inline __m256i widened8(__m256i eight, std::index_sequence<L...>) {
    return _mm256_permutevar8x32_epi32(eight, _mm256_setr_epi32(static_cast<int>((8 * J + L) / K)...));
}

template <int K, int J>
constexpr int widenedLanes4() {
    return ((4 * J + 0) / K) | ((4 * J + 1) / K) << 2 | ((4 * J + 2) / K) << 4 | ((4 * J + 3) / K) << 6;
}

template <int K, size_t... J>
AVX2_CODE inline void store8(uint8_t* out, size_t pitch, int rows, __m256i eight, std::index_sequence<J...>) {
    const __m256i v[] = {widened8<K, J>(eight, std::make_index_sequence<8>())...};
    for (int r = 0; r < rows; ++r, out += pitch)
        (_mm256_storeu_si256(reinterpret_cast<__m256i*>(out) + J, v[J]), ...);
}

// (The lanes as a constant of their own: unoptimised builds take the shuffle for a macro
// that wants a constant expression.)
template <int K, int J>
AVX2_CODE inline __m128i widened4(__m128i four) {
    constexpr int LANES = widenedLanes4<K, J>();
    return _mm_shuffle_epi32(four, LANES);
}

template <int K, size_t... J>
AVX2_CODE inline void store4(uint8_t* out, size_t pitch, int rows, __m128i four, std::index_sequence<J...>) {
    const __m128i v[] = {widened4<K, static_cast<int>(J)>(four)...};
    for (int r = 0; r < rows; ++r, out += pitch) (_mm_storeu_si128(reinterpret_cast<__m128i*>(out) + J, v[J]), ...);
}

// Eight colours at a time, gathered from the palette; the last eight may overlap those
// before them (the same colours again). Four to seven go as two fours, fewer one by one.
template <int K>
AVX2_CODE void avx2Widen(uint8_t* out, size_t pitch, int rows, const uint8_t* indices, const uint32_t* colours,
                         int count) {
    const auto* table = reinterpret_cast<const int*>(colours);
    if (count >= 8) {
        for (int x = 0;; x += 8) {
            if (x > count - 8) x = count - 8;
            const __m256i at = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + x)));
            store8<K>(out + x * 4 * K, pitch, rows, _mm256_i32gather_epi32(table, at, 4), std::make_index_sequence<K>());
            if (x == count - 8) return;
        }
    }
    if (count >= 4) {
        for (int x : {0, count - 4}) {
            uint32_t four;
            std::memcpy(&four, indices + x, 4);
            const __m128i at = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(four)));
            store4<K>(out + x * 4 * K, pitch, rows, _mm_i32gather_epi32(table, at, 4), std::make_index_sequence<K>());
        }
        return;
    }
    for (int x = 0; x < count; ++x) {
        uint32_t run[K];
        for (uint32_t& c : run) c = colours[indices[x]];
        uint8_t* o = out + x * 4 * K;
        for (int r = 0; r < rows; ++r, o += pitch) std::memcpy(o, run, sizeof run);
    }
}

constexpr PictureRows AVX2{"avx2", avx2FindRow, {avx2Widen<1>, avx2Widen<2>, avx2Widen<3>, avx2Widen<4>}};

AVX512_CODE uint64_t avx512FindRow(const uint8_t* now, uint8_t* shown, uint64_t changed[ROW_MASK_WORDS]) {
    uint64_t groups = 0;
    for (int w = 0; w < ROW_MASK_WORDS; ++w) {
        const __m512i a = _mm512_loadu_si512(now + w * 64), b = _mm512_loadu_si512(shown + w * 64);
        _mm512_storeu_si512(shown + w * 64, a);
        changed[w] = _mm512_cmpneq_epi8_mask(a, b);
        groups |= static_cast<uint64_t>(_mm512_cmpneq_epi64_mask(a, b)) << (w * 8);
    }
    return groups;
}

// Lane l of the j-th of K vectors widened from 16 colours shows colour (16 * j + l) / K.
// (A table rather than a set of lanes: GCC's set of sixteen is a macro, which a pack cannot fill.)
template <int K, int J>
struct WidenedLanes {
    alignas(64) int lane[16];
    constexpr WidenedLanes() : lane{} {
        for (int l = 0; l < 16; ++l) lane[l] = (16 * J + l) / K;
    }
};
template <int K, int J>
constexpr WidenedLanes<K, J> WIDENED_LANES{};

template <int K, int J>
AVX512_CODE inline __m512i widened16(__m512i sixteen) {
    if constexpr (K == 1) return sixteen;
    else return _mm512_permutexvar_epi32(_mm512_load_si512(WIDENED_LANES<K, J>.lane), sixteen);
}

// The first n of 16 lanes.
AVX512_CODE inline __mmask16 firstLanes(int n) {
    return static_cast<__mmask16>(n >= 16 ? 0xFFFF : n <= 0 ? 0 : (1u << n) - 1);
}

// Sixteen colours at a time, gathered from the palette; a run's last, shorter part with
// masked loads and stores, so every length takes the same way and nothing past the run
// is read or written. Up to eight colours take the narrower gather.
template <int K, size_t... J>
AVX512_CODE inline void widen16(uint8_t* out, size_t pitch, int rows, const uint8_t* indices, const int* table,
                                int n, std::index_sequence<J...>) {
    const __m512i at = _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(firstLanes(n), indices));
    const __m512i colours = n <= 8 ? _mm512_zextsi256_si512(_mm256_i32gather_epi32(table, _mm512_castsi512_si256(at), 4))
                                   : _mm512_i32gather_epi32(at, table, 4);
    const __m512i v[] = {widened16<K, static_cast<int>(J)>(colours)...};
    const __mmask16 m[] = {firstLanes(n * K - 16 * static_cast<int>(J))...};
    if (n == 16) {
        for (int r = 0; r < rows; ++r, out += pitch) (_mm512_storeu_si512(out + 64 * J, v[J]), ...);
    } else {
        // A store with no lanes still costs one: the short runs of most spans need only the first.
        const int stores = (n * K + 15) / 16;
        for (int r = 0; r < rows; ++r, out += pitch)
            ((static_cast<int>(J) < stores ? _mm512_mask_storeu_epi32(out + 64 * J, m[J], v[J]) : void()), ...);
    }
}

template <int K>
AVX512_CODE void avx512Widen(uint8_t* out, size_t pitch, int rows, const uint8_t* indices, const uint32_t* colours,
                             int count) {
    const auto* table = reinterpret_cast<const int*>(colours);
    for (int x = 0; x < count; x += 16)
        widen16<K>(out + x * 4 * K, pitch, rows, indices + x, table, std::min(16, count - x), std::make_index_sequence<K>());
}

constexpr PictureRows AVX512{"avx512", avx512FindRow, {avx512Widen<1>, avx512Widen<2>, avx512Widen<3>, avx512Widen<4>}};

}  // namespace

const PictureRows* avx2PictureRows() {
    __builtin_cpu_init();  // harmless when done already; needed if asked before the constructors ran
    return __builtin_cpu_supports("avx2") ? &AVX2 : nullptr;
}

const PictureRows* avx512PictureRows() {
    __builtin_cpu_init();
    const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
                     __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return has ? &AVX512 : nullptr;
}

#else

const PictureRows* avx2PictureRows() { return nullptr; }
const PictureRows* avx512PictureRows() { return nullptr; }

#endif
