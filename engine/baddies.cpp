/*
 * Moves a room's baddies and settles what happens when the player meets them. A baddie's state
 * steers it: moveBaddies picks those present, touchBaddie sets killable ones falling, and
 * dropFallingBaddies lowers these until they are gone. delayCount, advanced in moveBaddies just
 * before the move, decides when the picture changes. The two contact checks share touchBaddie and
 * differ in their box and in sound.
 */
#include "engine/baddies.h"

#include "engine/game.h"
#include "engine/movement.h"
#include "engine/sounds.h"
#include "platform/int16.h"

namespace engine {

namespace {

// Relies on moveBaddies to cycle delayCount through 1..delay, so the frame advances once per
// cycle, and not at all with a delay of 1. firstFrame 5 and frameSpan 2 show 5, 6, 7, then 5
// again.
void animate(Baddie& b) {
    if (b.delayCount == 2) b.frame = add16(b.frame, 1);
    if (b.frame > b.firstFrame + b.frameSpan) b.frame = b.firstFrame;
}

// One diagonal move; each failed bound test undoes the whole move and turns.
void moveDiagonal(Baddie& b) {
    const int16_t s = b.speed;
    auto undo = [&](int dx, int dy) {
        b.x = sub16(b.x, dx);
        b.y = sub16(b.y, dy);
    };
    switch (b.dir) {
        case 6:
            b.x = sub16(b.x, s), b.y = sub16(b.y, s);
            // For a baddie that was inside its box, only the first test acts in a corner, since
            // undo has restored y as well. From 10,10 with speed 3 and leftX and upY both 8, the
            // move to 7,7 is undone and dir becomes 7; the next pass meets the top and turns to 8.
            if (b.x < b.leftX) undo(-s, -s), b.dir = 7;
            if (b.y < b.upY) undo(-s, -s), b.dir = 9;
            break;
        case 7:
            b.x = add16(b.x, s), b.y = sub16(b.y, s);
            if (b.x > b.rightX) undo(s, -s), b.dir = 6;
            if (b.y < b.upY) undo(s, -s), b.dir = 8;
            break;
        case 8:
            b.x = add16(b.x, s), b.y = add16(b.y, s);
            if (b.x > b.rightX) undo(s, s), b.dir = 9;
            if (b.y > b.downY) undo(s, s), b.dir = 7;
            break;
        case 9:
            b.x = sub16(b.x, s), b.y = add16(b.y, s);
            if (b.x < b.leftX) undo(-s, s), b.dir = 8;
            if (b.y > b.downY) undo(-s, s), b.dir = 6;
            break;
        default: break;
    }
}

}  // namespace

void dropFallingBaddies(Game& game) {
    forEachDue(
        game, game.room.baddies, game.room.baddieCount, [](const Baddie& b) { return b.state == STATE_FALLING; },
        [&](int i) {
            Baddie& b = game.room.baddies.at(i);
            // From y = 195 the step gives 203, which is past 200, so the baddie is gone.
            b.y = add16(b.y, 8);
            if (b.y > 200) b.state = STATE_GONE;
        });
}

void moveBaddies(Game& game) {
    forEachDue(
        game, game.room.baddies, game.room.baddieCount, [](const Baddie& b) { return b.state == STATE_PRESENT; },
        [&](int i) {
            Baddie& b = game.room.baddies.at(i);
            b.delayCount = add16(b.delayCount, 1);
            if (b.delayCount > b.delay) b.delayCount = 1;
            moveBaddie(b);
        });
}

void moveBaddie(Game& game, int i) { moveBaddie(game.room.baddies.at(i)); }

void moveBaddie(Baddie& b) {
    // A type out of range gets neither movement nor animation; one within range that has no case
    // below is still animated.
    if (b.moveType < FIRST_MOVE_TYPE || b.moveType > LAST_MOVE_TYPE) return;
    animate(b);
    const int16_t s = b.speed;
    switch (b.moveType) {
        case MOVE_UP:
            b.y = sub16(b.y, s);
            // Wraps to exactly the opposite bound, however far the step went past this one.
            if (b.y < b.upY) b.y = b.downY;
            break;
        case MOVE_DOWN:
            b.y = add16(b.y, s);
            if (b.y > b.downY) b.y = b.upY;
            break;
        case MOVE_LEFT:
            b.x = sub16(b.x, s);
            if (b.x < b.leftX) b.x = b.rightX;
            break;
        case MOVE_RIGHT:
            b.x = add16(b.x, s);
            if (b.x > b.rightX) b.x = b.leftX;
            break;
        case MOVE_DIAGONAL: moveDiagonal(b); break;
        case MOVE_UP_AND_DOWN:
            if (b.dir == 1) {
                b.y = sub16(b.y, s);
                // The step is taken back, so the baddie stays in place for the pass in which it
                // turns.
                if (b.y < b.upY) b.y = add16(b.y, s), b.dir = 2;
            } else if (b.dir == 2) {
                b.y = add16(b.y, s);
                if (b.y > b.downY) b.y = sub16(b.y, s), b.dir = 1;
            }
            break;
        case MOVE_LEFT_AND_RIGHT:
            if (b.dir == 1) {
                b.x = sub16(b.x, s);
                if (b.x < b.leftX) b.x = add16(b.x, s), b.dir = 2;
            } else if (b.dir == 2) {
                b.x = add16(b.x, s);
                if (b.x > b.rightX) b.x = sub16(b.x, s), b.dir = 1;
            }
            break;
        default: break;  // MOVE_STANDING
    }
}

void touchBaddie(Game& game, int i, bool withSound) {
    Baddie& b = game.room.baddies.at(i);
    Player& p = game.player;
    if (b.badType == BAD_TAKES_ENERGY) {
        // A negative value adds energy, and then without the hurt sound: 100 with a value of -10
        // becomes 110.
        game.energy = sub16(game.energy, b.value);
        if (withSound && b.value > 0) playEffect(game, SOUND_HURT);
    }
    if (b.badType == BAD_TAKES_CASH) game.cash = sub32(game.cash, b.value);
    if (b.badType == BAD_BLOCKS) {
        p.x = p.prevX;
        p.y = p.prevY;
    }
    // Applies to any badType. A falling baddie fails the STATE_PRESENT test of both checks, so it
    // is not touched again while it drops.
    if (b.killable != 0) b.state = STATE_FALLING;
}

void checkBaddieContact(Game& game) {
    // The player may be sent back by one baddie before the next is tested.
    const Player& p = game.player;
    forEachDueWithin(
        game, game.room.baddies, game.room.baddieCount, BADDIE_MEET_BOX, p.x, p.y,
        [&](const Baddie& b) { return baddieMeets(b, p.x, p.y) & (b.state == STATE_PRESENT); },
        [&](int i) { touchBaddie(game, i, false); });
}

void checkBaddieTouches(Game& game) {
    const Player& p = game.player;
    forEachDueWithin(
        game, game.room.baddies, game.room.baddieCount, BADDIE_TOUCH_BOX, p.x, p.y,
        [&](const Baddie& b) { return baddieTouches(b, p.x, p.y) & (b.state == STATE_PRESENT); },
        [&](int i) { touchBaddie(game, i, true); });
}

}  // namespace engine
