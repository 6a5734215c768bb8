#pragma once
// The floor of a pass's drawing: the rows its drawing calls cover (as the kit logs them,
// the bytes kitBytesDrawn counts) copied plainly, row by row at the same places of
// layers of their own, from a source picture at the same places. No transparency, no
// clipping, no game: what moving exactly those bytes, laid out as the pass lays them,
// costs on this machine, beside memcpy of as many bytes in one piece.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/kit.h"
#include "platform/pixel_rows.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define DRAWN_ROWS_WIDE __attribute__((target("avx2,bmi2,avx512f,avx512bw,avx512vl")))
#endif

namespace drawn_rows {

inline constexpr int PICTURE = 320 * 200;
inline constexpr int SLACK = 64;  // past a picture's end, for the last rows' wide copies

// On cache lines, as the kit's layers are.
struct Layers {
    std::vector<PictureBuffer> layers;
    PictureBuffer source;
    explicit Layers(int count) : layers(static_cast<size_t>(count), PictureBuffer(PICTURE + SLACK, 1)),
                                 source(PICTURE + SLACK, 7) {}
};

// Rows of up to 16 bytes and the ends of longer ones, in overlapping fixed-size moves.
inline void copyRow(uint8_t* out, const uint8_t* in, int count) {
    if (count >= 16) {
        int i = 0;
        for (; i + 16 < count; i += 16) std::memcpy(out + i, in + i, 16);
        std::memcpy(out + count - 16, in + count - 16, 16);
    } else if (count >= 8) {
        uint64_t a, b;
        std::memcpy(&a, in, 8), std::memcpy(&b, in + count - 8, 8);
        std::memcpy(out, &a, 8), std::memcpy(out + count - 8, &b, 8);
    } else if (count >= 4) {
        uint32_t a, b;
        std::memcpy(&a, in, 4), std::memcpy(&b, in + count - 4, 4);
        std::memcpy(out, &a, 4), std::memcpy(out + count - 4, &b, 4);
    } else {
        for (int i = 0; i < count; ++i) out[i] = in[i];
    }
}

inline void copyPlainly(Layers& l, const DrawnRows* rows, const DrawnRows* end) {
    for (; rows != end; ++rows) {
        uint8_t* out = l.layers[static_cast<size_t>(rows->layer)].data() + rows->offset;
        const uint8_t* in = l.source.data() + rows->offset;
        if (rows->rows == 1 && rows->count > 4096) {
            std::memcpy(out, in, static_cast<size_t>(rows->count));  // a whole layer
            continue;
        }
        for (int r = 0; r < rows->rows; ++r, out += 320, in += 320) copyRow(out, in, rows->count);
    }
}

#ifdef DRAWN_ROWS_WIDE
// The same under byte masks: one masked move of the narrowest register that holds a row
// of up to 32 bytes (a masked store costs its whole register's place), a whole 32 and
// such a move for a row of up to 64, 64s and a masked tail for longer rows.
DRAWN_ROWS_WIDE inline void copyMasked(Layers& l, const DrawnRows* rows, const DrawnRows* end) {
    for (; rows != end; ++rows) {
        uint8_t* out = l.layers[static_cast<size_t>(rows->layer)].data() + rows->offset;
        const uint8_t* in = l.source.data() + rows->offset;
        const int count = rows->count;
        if (rows->rows == 1 && count > 4096) {
            std::memcpy(out, in, static_cast<size_t>(count));
            continue;
        }
        if (count <= 16) {
            const auto m = static_cast<__mmask16>(_bzhi_u32(~0u, static_cast<unsigned>(count)));
            for (int r = 0; r < rows->rows; ++r, out += 320, in += 320)
                _mm_mask_storeu_epi8(out, m, _mm_maskz_loadu_epi8(m, in));
            continue;
        }
        if (count <= 32) {
            const __mmask32 m = _bzhi_u32(~0u, static_cast<unsigned>(count));
            for (int r = 0; r < rows->rows; ++r, out += 320, in += 320)
                _mm256_mask_storeu_epi8(out, m, _mm256_maskz_loadu_epi8(m, in));
            continue;
        }
        if (count <= 64) {
            const int rest = count - 32;
            const __mmask32 m = _bzhi_u32(~0u, static_cast<unsigned>(rest));
            for (int r = 0; r < rows->rows; ++r, out += 320, in += 320) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)));
                if (rest <= 16) _mm_mask_storeu_epi8(out + 32, static_cast<__mmask16>(m), _mm_maskz_loadu_epi8(static_cast<__mmask16>(m), in + 32));
                else _mm256_mask_storeu_epi8(out + 32, m, _mm256_maskz_loadu_epi8(m, in + 32));
            }
            continue;
        }
        const __mmask64 tail = _bzhi_u64(~0ULL, static_cast<unsigned>((count - 1) % 64 + 1));
        for (int r = 0; r < rows->rows; ++r, out += 320, in += 320) {
            int i = 0;
            for (; i + 64 < count; i += 64) _mm512_storeu_si512(out + i, _mm512_loadu_si512(in + i));
            _mm512_mask_storeu_epi8(out + i, tail, _mm512_maskz_loadu_epi8(tail, in + i));
        }
    }
}
#endif

// The widest way this machine has, chosen once (the masked one is the faster by far where
// there is one).
inline void copyRows(Layers& l, const DrawnRows* rows, const DrawnRows* end) {
#ifdef DRAWN_ROWS_WIDE
    static const bool wide = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    if (wide) {
        copyMasked(l, rows, end);
        return;
    }
#endif
    copyPlainly(l, rows, end);
}

// memcpy of `bytes` in one piece: the baseline a pass's bytes are held to. Both ends sit
// on cache lines, as the pictures do (a source and destination at different places within
// their lines copy half as fast again), and are allocated and touched once for the whole
// run: a fresh pair for every repetition met fresh pages and, now and then, such a
// misaligned pair, so the baseline wandered by half between repetitions.
inline void memcpyOf(benchmark::State& state, size_t bytes) {
    static PictureBuffer from, to;
    if (from.size() < bytes) {
        from.assign(bytes, 7);
        to.assign(bytes, 0);
    }
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["drawn_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

inline uint64_t bytesOf(const std::vector<DrawnRows>& rows) {
    uint64_t bytes = 0;
    for (const DrawnRows& r : rows) bytes += static_cast<uint64_t>(r.count) * static_cast<uint64_t>(r.rows);
    return bytes;
}

// The rows logged over several steps (passes, frames) of one program.
struct Steps {
    std::vector<DrawnRows> rows;
    std::vector<size_t> starts;  // where each step's rows begin; one more at the end
    uint64_t bytes = 0;          // per step, on average
};

// The steps' rows copied plainly, one step an iteration in turn: the floor for those bytes.
inline void floorOfSteps(benchmark::State& state, const Steps& steps, int layerCount) {
    Layers layers(layerCount);
    size_t step = 0;
    for (auto _ : state) {
        copyRows(layers, steps.rows.data() + steps.starts[step], steps.rows.data() + steps.starts[step + 1]);
        benchmark::ClobberMemory();
        step = step + 2 < steps.starts.size() ? step + 1 : 0;
    }
    state.counters["drawn_bytes"] = static_cast<double>(steps.bytes);
}

}  // namespace drawn_rows
