// The title's animated sprites: they move as the game's baddies do and touch nothing.
#include "intro/actors.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/kit.h"

namespace intro {

namespace {

void moveDiagonally(IntroActor& a, float s) {
    // Both tests of a direction run in turn on the result of the one before; the later
    // one overrides the direction set by the earlier.
    if (a.dir == 6) {
        a.x -= s, a.y -= s;
        if (a.x < a.leftX) a.x += s, a.y += s, a.dir = 7;
        if (a.y < a.upY) a.x += s, a.y += s, a.dir = 9;
    } else if (a.dir == 7) {
        a.x += s, a.y -= s;
        if (a.x > a.rightX) a.x -= s, a.y += s, a.dir = 6;
        if (a.y < a.upY) a.x -= s, a.y += s, a.dir = 8;
    } else if (a.dir == 8) {
        a.x += s, a.y += s;
        if (a.x > a.rightX) a.x -= s, a.y -= s, a.dir = 9;
        if (a.y > a.downY) a.x -= s, a.y -= s, a.dir = 7;
    } else if (a.dir == 9) {
        a.x -= s, a.y += s;
        if (a.x < a.leftX) a.x += s, a.y -= s, a.dir = 8;
        if (a.y > a.downY) a.x += s, a.y -= s, a.dir = 6;
    }
}

void bounce(float& position, float& dir, float s, float low, float high) {
    if (dir == 1) {
        position -= s;
        if (position < low) position += s, dir = 2;
    } else if (dir == 2) {
        position += s;
        if (position > high) position -= s, dir = 1;
    }
}

}  // namespace

void moveActor(IntroActor& a) {
    a.delayCount += 1;
    if (a.delayCount > a.delay) a.delayCount = 1;
    int type = roundReal(a.moveType);
    if (type < FIRST_MOVE_TYPE || type > LAST_MOVE_TYPE) return;
    // Move type 8 steps its frame on its speed instead of its delay count.
    bool step = type == MOVE_LEFT_AND_RIGHT ? a.speed == 2 : a.delayCount == 2;
    if (step) a.frame += 1;
    if (a.frame > a.firstFrame + a.frameSpan) a.frame = a.firstFrame;
    float s = a.speed;
    switch (type) {
        case MOVE_UP:
            a.y -= s;
            if (a.y < a.upY) a.y = a.downY;
            break;
        case MOVE_DOWN:
            a.y += s;
            if (a.y > a.downY) a.y = a.upY;
            break;
        case MOVE_LEFT:
            a.x -= s;
            if (a.x < a.leftX) a.x = a.rightX;
            break;
        case MOVE_RIGHT:
            a.x += s;
            if (a.x > a.rightX) a.x = a.leftX;
            break;
        case MOVE_DIAGONAL: moveDiagonally(a, s); break;
        case MOVE_UP_AND_DOWN: bounce(a.y, a.dir, s, a.upY, a.downY); break;
        case MOVE_LEFT_AND_RIGHT: bounce(a.x, a.dir, s, a.leftX, a.rightX); break;
        default: break;  // MOVE_STANDING animates in place
    }
}

void moveActors(Intro& intro) {
    for (int i = 1; i <= intro.actorCount; ++i) skipOnFailure(intro, [&] { moveActor(intro.actors.at(i)); });
}

namespace {

// Every actor in one call to the kit, which takes the layer once; false, having drawn
// nothing, where one of them would fail (a place that is no 16-bit number, a frame
// outside the table, a layer refused), so that each is drawn, and fails, on its own.
bool drawActorsAtOnce(Intro& intro) {
    if (intro.actorCount > MAX_ACTORS) return false;
    std::array<PlacedImage, MAX_ACTORS> placed;
    const auto count = static_cast<size_t>(std::max(intro.actorCount, 0));
    try {
        for (size_t i = 0; i < count; ++i) {
            const IntroActor& a = intro.actors.at(static_cast<int>(i) + 1);
            int x = 0, y = 0, frame = 0;
            if (!wholeIn16Bits(a.x, x) || !wholeIn16Bits(a.y, y) || !wholeIn16Bits(a.frame, frame)) return false;
            placed[i] = {slotImage(intro.frameImages, frame), x, y};
        }
        putImages(intro.pc, WORK_LAYER, std::span<const PlacedImage>(placed.data(), count));
    } catch (const BasicError&) {
        return false;
    }
    return true;
}

}  // namespace

void drawActors(Intro& intro) {
    if (drawActorsAtOnce(intro)) return;
    for (int i = 1; i <= intro.actorCount; ++i) {
        skipOnFailure(intro, [&] {
            const IntroActor& a = intro.actors.at(i);
            int x = roundReal(a.x), y = roundReal(a.y), frame = roundReal(a.frame);
            // A frame outside the table is not drawn.
            put(intro.pc, WORK_LAYER, x, y, slotImage(intro.frameImages, frame));
        });
    }
}

}  // namespace intro
