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
#endif

}  // namespace

void drawStars(Intro& intro) {
    // The points are gathered and set in one call; a star whose place or colour is no
    // 16-bit number is left out, as its own setPixel would have failed. One point more
    // than there are stars, for the last one's spill.
    std::array<PlacedPixel, STAR_COUNT + 1> points;
    size_t count = 0;
    int s = 1;
#if defined(__SSE2__)
    for (; s + 3 <= STAR_COUNT; s += 4) {
        if (stepFourStarsInRegisters(&intro.stars.items[static_cast<size_t>(s)], &points[count])) {
            count += 4;
            continue;
        }
        // One of the four is moving off the screen or out of 16 bits: each on its own.
        for (int one = s; one < s + 4; ++one)
            if (stepStarInRegister(intro.stars.items[static_cast<size_t>(one)], &points[count])) ++count;
            else stepStar(intro, one, points.data(), count);
    }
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
