// The star field: 200 points drifting left, reborn in a strip at the right edge.
#include "intro/stars.h"

#include <array>
#include <cstddef>
#include <span>

#include "platform/kit.h"
#include "platform/pc.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace intro {

void respawnStar(Intro& intro, int s) {
    Star& star = intro.stars.at(s);
    // The four random values are drawn in this order.
    star.x = 289 + randomReal(intro.pc) * 40;
    star.y = randomReal(intro.pc) * 200;
    star.colour = 245 + randomReal(intro.pc) * 10;
    star.speed = 1 + randomReal(intro.pc) * 3;
}

void makeStars(Intro& intro) {
    for (int s = 1; s <= STAR_COUNT; ++s) skipOnFailure(intro, [&] { respawnStar(intro, s); });
}

namespace {

// One star's step as the script takes it: the move, perhaps its rebirth, and its point if
// its place and colour are 16-bit numbers; a failure is met as its own setPixel would.
void stepStar(Intro& intro, int s, PlacedPixel* points, size_t& count) {
    Star& star = intro.stars.at(s);
    star.x -= star.speed;
    if (star.x < 0) respawnStar(intro, s);
    int x = 0, y = 0, colour = 0;
    if (wholeIn16Bits(star.x, x) && wholeIn16Bits(star.y, y) && wholeIn16Bits(star.colour, colour)) {
        points[count++] = {x, y, colour};
        return;
    }
    skipOnFailure(intro, [&] {
        points[count] = {roundReal(star.x), roundReal(star.y), roundReal(star.colour)};
        ++count;
    });
}

#if defined(__SSE2__)
// The same step for a star that stays on the screen with a place and colour of 16 bits,
// which is nearly every star of every frame, in one register: the star's four reals, the
// move in its first, all four rounded at once (to the nearest, halves to even, as the
// rounding of reals does). False, having changed nothing, for any other star.
static_assert(sizeof(Star) == 4 * sizeof(float) && offsetof(Star, x) == 0 && offsetof(Star, y) == 4 &&
              offsetof(Star, speed) == 8 && offsetof(Star, colour) == 12);
inline bool stepStarInRegister(Star& star, PlacedPixel* point) {
    const __m128 reals = _mm_loadu_ps(&star.x);
    const __m128 moved = _mm_sub_ss(reals, _mm_shuffle_ps(reals, reals, _MM_SHUFFLE(2, 2, 2, 2)));
    if (_mm_comilt_ss(moved, _mm_setzero_ps())) return false;
    const __m128i whole = _mm_cvtps_epi32(_mm_move_ss(reals, moved));
    // Lanes x, y and colour within -32768..32767; the speed's lane is not looked at.
    const __m128i above = _mm_srli_epi32(_mm_add_epi32(whole, _mm_set1_epi32(32768)), 16);
    if ((_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(above, _mm_setzero_si128()))) & 0xB) != 0xB) return false;
    _mm_store_ss(&star.x, moved);
    // x, y and colour in a row; the fourth lane spills into the next point, written later.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(point), _mm_shuffle_epi32(whole, _MM_SHUFFLE(3, 3, 1, 0)));
    return true;
}

// Four stars at once, when all four stay on the screen with places and colours of 16
// bits: their reals turned into rows of x, y, speed and colour, moved and rounded four at
// a time, the points turned back into stars' order. False, having changed nothing, when
// any of the four is not such a star.
inline bool stepFourStarsInRegisters(Star* stars, PlacedPixel* points) {
    __m128 x = _mm_loadu_ps(&stars[0].x), y = _mm_loadu_ps(&stars[1].x);
    __m128 speed = _mm_loadu_ps(&stars[2].x), colour = _mm_loadu_ps(&stars[3].x);
    _MM_TRANSPOSE4_PS(x, y, speed, colour);
    const __m128 moved = _mm_sub_ps(x, speed);
    if (_mm_movemask_ps(_mm_cmplt_ps(moved, _mm_setzero_ps())) != 0) return false;
    const __m128i wholeX = _mm_cvtps_epi32(moved), wholeY = _mm_cvtps_epi32(y), wholeColour = _mm_cvtps_epi32(colour);
    const __m128i half = _mm_set1_epi32(32768);
    const __m128i above = _mm_or_si128(_mm_or_si128(_mm_srli_epi32(_mm_add_epi32(wholeX, half), 16),
                                                    _mm_srli_epi32(_mm_add_epi32(wholeY, half), 16)),
                                       _mm_srli_epi32(_mm_add_epi32(wholeColour, half), 16));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(above, _mm_setzero_si128())) != 0xFFFF) return false;
    _mm_store_ss(&stars[0].x, moved);
    _mm_store_ss(&stars[1].x, _mm_shuffle_ps(moved, moved, _MM_SHUFFLE(1, 1, 1, 1)));
    _mm_store_ss(&stars[2].x, _mm_shuffle_ps(moved, moved, _MM_SHUFFLE(2, 2, 2, 2)));
    _mm_store_ss(&stars[3].x, _mm_shuffle_ps(moved, moved, _MM_SHUFFLE(3, 3, 3, 3)));
    __m128 p0 = _mm_castsi128_ps(wholeX), p1 = _mm_castsi128_ps(wholeY), p2 = _mm_castsi128_ps(wholeColour), p3 = p2;
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    // x, y and colour of each in a row; the fourth lane spills into the next point.
    _mm_storeu_ps(reinterpret_cast<float*>(points + 0), p0);
    _mm_storeu_ps(reinterpret_cast<float*>(points + 1), p1);
    _mm_storeu_ps(reinterpret_cast<float*>(points + 2), p2);
    _mm_storeu_ps(reinterpret_cast<float*>(points + 3), p3);
    return true;
}

// Stars s..s + 3, four at once where they can be, else each on its own.
inline void stepFourStars(Intro& intro, int s, PlacedPixel* points, size_t& count) {
    if (stepFourStarsInRegisters(&intro.stars.items[static_cast<size_t>(s)], &points[count])) {
        count += 4;
        return;
    }
    for (int one = s; one < s + 4; ++one)
        if (stepStarInRegister(intro.stars.items[static_cast<size_t>(one)], &points[count])) ++count;
        else stepStar(intro, one, points, count);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// GCC 12's own intrinsics start their results from a deliberately undefined register, which
// it then takes for an uninitialised variable.
#pragma GCC diagnostic push
#if !defined(__clang__)  // a warning of GCC's alone
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wuninitialized"
#define WIDE_STARS __attribute__((target("avx2,avx512f,avx512dq,avx512bw,avx512vl")))

// Lanes 16p..16p + 15 of sixteen points laid out as x, y, colour of each in turn: lane i
// takes field i % 3 of point i / 3, x and y picked from a pair of registers (pick), the
// colours laid over them (take, under the mask colours).
struct alignas(64) PointLanes {
    int pick[16], take[16];
    unsigned short colours;
};
constexpr PointLanes pointLanes(int part) {
    PointLanes l{};
    for (int lane = 0; lane < 16; ++lane) {
        const int i = 16 * part + lane, point = i / 3, field = i % 3;
        l.pick[lane] = field == 0 ? point : point + 16;
        l.take[lane] = point;
        if (field == 2) l.colours = static_cast<unsigned short>(l.colours | 1u << lane);
    }
    return l;
}
constexpr PointLanes POINT_LANES[3] = {pointLanes(0), pointLanes(1), pointLanes(2)};

// Sixteen stars at once, on the same terms as four: their reals turned into rows of x, y,
// speed and colour, moved and rounded sixteen at a time, the points laid out in stars'
// order. False, having changed nothing, when any of the sixteen is not such a star.
WIDE_STARS bool stepSixteenStarsInRegisters(Star* stars, PlacedPixel* points) {
    const float* reals = &stars[0].x;
    const __m512 a = _mm512_loadu_ps(reals), b = _mm512_loadu_ps(reals + 16);
    const __m512 c = _mm512_loadu_ps(reals + 32), d = _mm512_loadu_ps(reals + 48);
    // Each star's four reals are lanes 4i..4i + 3 of its register: first x and y, then
    // speed and colour, of eight stars a register, then of all sixteen.
    const __m512i firstTwo = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 1, 5, 9, 13, 17, 21, 25, 29);
    const __m512i lastTwo = _mm512_add_epi32(firstTwo, _mm512_set1_epi32(2));
    const __m512 abXY = _mm512_permutex2var_ps(a, firstTwo, b), cdXY = _mm512_permutex2var_ps(c, firstTwo, d);
    const __m512 abSC = _mm512_permutex2var_ps(a, lastTwo, b), cdSC = _mm512_permutex2var_ps(c, lastTwo, d);
    const __m512i lows = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
    const __m512i highs = _mm512_add_epi32(lows, _mm512_set1_epi32(8));
    const __m512 x = _mm512_permutex2var_ps(abXY, lows, cdXY), y = _mm512_permutex2var_ps(abXY, highs, cdXY);
    const __m512 speed = _mm512_permutex2var_ps(abSC, lows, cdSC), colour = _mm512_permutex2var_ps(abSC, highs, cdSC);
    const __m512 moved = _mm512_sub_ps(x, speed);
    if (_mm512_cmp_ps_mask(moved, _mm512_setzero_ps(), _CMP_LT_OQ) != 0) return false;
    const __m512i wholeX = _mm512_cvtps_epi32(moved), wholeY = _mm512_cvtps_epi32(y), wholeColour = _mm512_cvtps_epi32(colour);
    // Within -32768..32767 (not a number and beyond 32 bits turn into INT_MIN, outside).
    const __m512i half = _mm512_set1_epi32(32768), above = _mm512_set1_epi32(65535);
    const __mmask16 outside = _mm512_cmpgt_epu32_mask(_mm512_add_epi32(wholeX, half), above) |
                              _mm512_cmpgt_epu32_mask(_mm512_add_epi32(wholeY, half), above) |
                              _mm512_cmpgt_epu32_mask(_mm512_add_epi32(wholeColour, half), above);
    if (outside != 0) return false;
    // The moved x back into each star's first lane, the other three untouched.
    const __m512i spread = _mm512_setr_epi32(0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0);
    const __m512i four = _mm512_set1_epi32(4);
    float* out = &stars[0].x;
    _mm512_mask_storeu_ps(out, 0x1111, _mm512_permutexvar_ps(spread, moved));
    _mm512_mask_storeu_ps(out + 16, 0x1111, _mm512_permutexvar_ps(_mm512_add_epi32(spread, four), moved));
    _mm512_mask_storeu_ps(out + 32, 0x1111, _mm512_permutexvar_ps(_mm512_add_epi32(spread, _mm512_set1_epi32(8)), moved));
    _mm512_mask_storeu_ps(out + 48, 0x1111, _mm512_permutexvar_ps(_mm512_add_epi32(spread, _mm512_set1_epi32(12)), moved));
    // The points as x, y, colour of each in turn: lane i of the 48 takes field i % 3 of
    // point i / 3; x and y from one pair of registers, the colours laid over them.
    int* into = &points[0].x;
    for (int part = 0; part < 3; ++part) {
        const PointLanes& l = POINT_LANES[part];
        const __m512i xy = _mm512_permutex2var_epi32(wholeX, _mm512_load_si512(l.pick), wholeY);
        _mm512_storeu_si512(into + 16 * part, _mm512_mask_permutexvar_epi32(xy, l.colours, _mm512_load_si512(l.take), wholeColour));
    }
    return true;
}

bool hasWideStars() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
}
#pragma GCC diagnostic pop
#endif

}  // namespace

void drawStars(Intro& intro) {
    // The points are gathered and set in one call; a star whose place or colour is no
    // 16-bit number is left out, as its own setPixel would have failed. One point more
    // than there are stars, for the last one's spill.
    std::array<PlacedPixel, STAR_COUNT + 1> points;
    size_t count = 0;
    int s = 1;
#if defined(__x86_64__) && defined(__GNUC__)
    // The machine does not change while the program runs.
    static const bool wide = hasWideStars();
    if (wide) {
        for (; s + 15 <= STAR_COUNT; s += 16) {
            if (stepSixteenStarsInRegisters(&intro.stars.items[static_cast<size_t>(s)], &points[count])) {
                count += 16;
                continue;
            }
            // One of the sixteen is moving off the screen or out of 16 bits: four at a time.
            for (int four = s; four < s + 16; four += 4) stepFourStars(intro, four, points.data(), count);
        }
    }
#endif
#if defined(__SSE2__)
    for (; s + 3 <= STAR_COUNT; s += 4) stepFourStars(intro, s, points.data(), count);
#endif
    for (; s <= STAR_COUNT; ++s) {
#if defined(__SSE2__)
        if (stepStarInRegister(intro.stars.items[static_cast<size_t>(s)], &points[count])) {
            ++count;
            continue;
        }
#endif
        stepStar(intro, s, points.data(), count);
    }
    skipOnFailure(intro, [&] { setPixels(intro.pc, WORK_LAYER, std::span<const PlacedPixel>(points.data(), count)); });
}

}  // namespace intro
