// The star field: 200 points drifting left, reborn in a strip at the right edge.
#include "intro/stars.h"

#include <array>
#include <span>

#include "platform/kit.h"
#include "platform/pc.h"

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

void drawStars(Intro& intro) {
    // The points are gathered and set in one call; a star whose place or colour is no
    // 16-bit number is left out, as its own setPixel would have failed.
    std::array<PlacedPixel, STAR_COUNT> points;
    size_t count = 0;
    for (int s = 1; s <= STAR_COUNT; ++s) {
        Star& star = intro.stars.at(s);
        star.x -= star.speed;
        if (star.x < 0) respawnStar(intro, s);
        int x = 0, y = 0, colour = 0;
        if (wholeIn16Bits(star.x, x) && wholeIn16Bits(star.y, y) && wholeIn16Bits(star.colour, colour)) {
            points[count++] = {x, y, colour};
            continue;
        }
        // One of them is no 16-bit number: the failure, met as before.
        skipOnFailure(intro, [&] {
            points[count] = {roundReal(star.x), roundReal(star.y), roundReal(star.colour)};
            ++count;
        });
    }
    skipOnFailure(intro, [&] { setPixels(intro.pc, WORK_LAYER, std::span<const PlacedPixel>(points.data(), count)); });
}

}  // namespace intro
