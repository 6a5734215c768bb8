/*
 * Moves the player in a pass of the main loop, first by gravity, then by the held keys. Each move
 * goes through stepPlayer, which tests baddie contact, then the room exit, and then makes the
 * step; the calling function clamps the place and picks the frame. A crossing throws RoomSwitched
 * from checkRoomExit, which drops the rest of the pass up to runMainLoop. handleKeys arms
 * firstStepPending so that one key step per pass is the small one.
 */
#include "engine/player.h"

#include "engine/baddies.h"
#include "engine/commands.h"
#include "engine/level_loading.h"
#include "engine/movement.h"
#include "engine/pickups.h"
#include "engine/room_state.h"
#include "engine/shots.h"
#include "platform/int16.h"
#include "platform/kit.h"

namespace engine {

namespace {

bool held(Game& game, int scanCode) { return keyDown(game.pc, scanCode) != 0; }

}  // namespace

void checkRoomExit(Game& game, StepDirection direction) {
    Player& p = game.player;
    const int side = openingAt(game.room, p.x, p.y);
    if (side == 0) return;
    game.previousRoomX = game.roomX;
    game.previousRoomY = game.roomY;
    const int column = game.roomX + (side == EDGE_LEFT ? -1 : side == EDGE_RIGHT ? 1 : 0);
    const int row = game.roomY + (side == EDGE_UP ? -1 : side == EDGE_DOWN ? 1 : 0);
    // The step must lead out through the edge found: in the left opening, a step right stays in
    // the room. DIR_FALL matches no edge, so falling never crosses.
    if (direction != crossingStep(side) || !roomExists(game, column, row)) return;
    game.roomX = static_cast<int16_t>(column);
    game.roomY = static_cast<int16_t>(row);
    arriveThrough(p, side);
    switchRoom(game);
    throw RoomSwitched{};
}

void stepPlayer(Game& game, StepDirection direction) {
    skipOnFailure(game, [&] { checkBaddieContact(game); });
    // The exit is tested at the place before the step; a crossing throws, so the step is not made
    // in the new room as well.
    checkRoomExit(game, direction);
    bool first = false;
    if (direction != DIR_FALL) {
        first = game.firstStepPending != 0;
        game.firstStepPending = 0;
    }
    stepWithin(game.room, game.player, direction, first);
}

void applyGravity(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_FALL); });
    clampAfterStep(p, DIR_FALL);
    p.frame = static_cast<int16_t>(11 + p.facingRight);
    // Tests the place after the fall; runPass tests again after the keys have moved the player.
    checkTouches(game);
}

void moveUp(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_UP); });
    clampAfterStep(p, DIR_UP);
    p.frame = static_cast<int16_t>(9 + p.facingRight);
}

void moveDown(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_DOWN); });
    clampAfterStep(p, DIR_DOWN);
    p.frame = static_cast<int16_t>(11 + p.facingRight);
}

void moveLeft(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_LEFT); });
    clampAfterStep(p, DIR_LEFT);
    // leftStep runs from 0 to 3 and round again, giving frames 1 to 4; a step undone by a block
    // still advances it.
    p.leftStep = static_cast<int16_t>(p.leftStep + 1 > 3 ? 0 : p.leftStep + 1);
    p.facingRight = 0;
    p.frame = static_cast<int16_t>(p.leftStep + 1);
}

void moveRight(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_RIGHT); });
    clampAfterStep(p, DIR_RIGHT);
    p.rightStep = static_cast<int16_t>(p.rightStep + 1 > 3 ? 0 : p.rightStep + 1);
    p.facingRight = 1;
    // Walking right cycles its own four images, as walking left does.
    p.frame = static_cast<int16_t>(p.rightStep + 5);
}

void handleKeys(Game& game) {
    game.firstStepPending = -1;
    if (held(game, KEY_ENTER)) skipOnFailure(game, [&] { fireShot(game); });
    if (held(game, KEY_SPACE)) skipOnFailure(game, [&] { fireShot(game); });
    for (const KeyMove& key : KEY_MOVES) {
        if (!held(game, key.scanCode)) continue;
        for (StepDirection step : {key.first, key.second}) {
            switch (step) {
                case DIR_RIGHT: moveRight(game); break;
                case DIR_DOWN: moveDown(game); break;
                case DIR_UP: moveUp(game); break;
                case DIR_LEFT: moveLeft(game); break;
                default: break;
            }
        }
    }
    // Reached only when no held key led into another room, as RoomSwitched leaves the loop above.
    if (held(game, KEY_Q)) askQuit(game);
}

}  // namespace engine
