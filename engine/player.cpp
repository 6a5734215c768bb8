#include "engine/player.h"

#include "engine/baddies.h"
#include "engine/commands.h"
#include "engine/level_loading.h"
#include "engine/pickups.h"
#include "engine/room_state.h"
#include "engine/shots.h"
#include "platform/int16.h"
#include "platform/kit.h"

namespace {

struct StepSize {
    int16_t dx, dy;
};

StepSize stepSize(StepDirection direction, bool first) {
    switch (direction) {
        case DIR_UP: return {0, static_cast<int16_t>(first ? -3 : -9)};
        case DIR_DOWN: return {0, static_cast<int16_t>(first ? 2 : 5)};
        case DIR_LEFT: return {static_cast<int16_t>(first ? -2 : -6), 0};
        case DIR_RIGHT: return {static_cast<int16_t>(first ? 2 : 6), 0};
        case DIR_FALL: return {0, 1};
    }
    return {0, 0};
}

bool overlapsBlock(const Game& game) {
    const Player& p = game.player;
    for (int i = 1; i <= game.room.blockCount; ++i) {
        const Block& b = game.room.blocks.at(i);
        if (b.x + 9 > p.x && p.x + 16 > b.x && b.y < p.y + 26 && b.y + 9 > p.y) return true;
    }
    return false;
}

// The first opening of an edge strictly around the coordinate along it.
bool insideOpening(const Game& game, int edge, int along) {
    const EdgeOpenings& list = game.room.edgeOpenings.at(edge);
    for (int k = 1; k <= list.count; ++k) {
        const EdgeOpening& o = list.openings.at(k);
        if (o.from < along && along < o.to) return true;
    }
    return false;
}

int matchedSide(const Game& game) {
    const Player& p = game.player;
    if (p.x < 2 && insideOpening(game, EDGE_LEFT, p.y)) return EDGE_LEFT;
    if (p.y < 5 && insideOpening(game, EDGE_UP, p.x)) return EDGE_UP;
    if (p.x > 290 && insideOpening(game, EDGE_RIGHT, p.y)) return EDGE_RIGHT;
    if (p.y > 160 && insideOpening(game, EDGE_DOWN, p.x)) return EDGE_DOWN;
    return 0;
}

bool held(Game& game, int scanCode) { return keyDown(game.pc, scanCode) != 0; }

}  // namespace

void checkRoomExit(Game& game, StepDirection direction) {
    const int side = matchedSide(game);
    if (side == 0) return;
    game.previousRoomX = game.roomX;
    game.previousRoomY = game.roomY;
    Player& p = game.player;
    int column = game.roomX, row = game.roomY;
    StepDirection needed = DIR_LEFT;
    switch (side) {
        case EDGE_LEFT: needed = DIR_LEFT; --column; break;
        case EDGE_UP: needed = DIR_UP; --row; break;
        case EDGE_RIGHT: needed = DIR_RIGHT; ++column; break;
        case EDGE_DOWN: needed = DIR_DOWN; ++row; break;
    }
    if (direction != needed || !roomExists(game, column, row)) return;
    game.roomX = static_cast<int16_t>(column);
    game.roomY = static_cast<int16_t>(row);
    switch (side) {
        case EDGE_LEFT: p.x = 285; break;
        case EDGE_UP: p.y = 169; break;
        case EDGE_RIGHT: p.x = 4; break;
        case EDGE_DOWN: p.y = 7; break;
    }
    switchRoom(game);
    throw RoomSwitched{};
}

void stepPlayer(Game& game, StepDirection direction) {
    skipOnFailure(game, [&] { checkBaddieContact(game); });
    checkRoomExit(game, direction);
    Player& p = game.player;
    p.prevY = p.y;
    p.prevX = p.x;
    bool first = false;
    if (direction != DIR_FALL) {
        first = game.firstStepPending != 0;
        game.firstStepPending = 0;
    }
    const StepSize step = stepSize(direction, first);
    p.x = add16(p.x, step.dx);
    p.y = add16(p.y, step.dy);
    if (overlapsBlock(game)) {
        p.x = p.prevX;
        p.y = p.prevY;
    }
}

void applyGravity(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_FALL); });
    if (p.y > 167) p.y = 167;
    p.frame = static_cast<int16_t>(11 + p.facingRight);
    checkTouches(game);
}

void moveUp(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_UP); });
    if (p.y < -1) p.y = 0;
    p.frame = static_cast<int16_t>(9 + p.facingRight);
}

void moveDown(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_DOWN); });
    if (p.y > 167) p.y = 160;
    p.frame = static_cast<int16_t>(11 + p.facingRight);
}

void moveLeft(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_LEFT); });
    if (p.x < 1) p.x = 1;
    p.leftStep = static_cast<int16_t>(p.leftStep + 1 > 3 ? 0 : p.leftStep + 1);
    p.facingRight = 0;
    p.frame = static_cast<int16_t>(p.leftStep + 1);
}

void moveRight(Game& game) {
    Player& p = game.player;
    skipOnFailure(game, [&] { stepPlayer(game, DIR_RIGHT); });
    if (p.x > 295) p.x = 295;
    p.rightStep = static_cast<int16_t>(p.rightStep + 1 > 3 ? 0 : p.rightStep + 1);
    p.facingRight = 1;
    // Walking right cycles its own four images, as walking left does.
    p.frame = static_cast<int16_t>(p.rightStep + 5);
}

void handleKeys(Game& game) {
    game.firstStepPending = -1;
    if (held(game, KEY_ENTER)) skipOnFailure(game, [&] { fireShot(game); });
    if (held(game, KEY_SPACE)) skipOnFailure(game, [&] { fireShot(game); });
    if (held(game, KEY_RIGHT)) moveRight(game);
    if (held(game, KEY_DOWN)) moveDown(game);
    if (held(game, KEY_UP)) moveUp(game);
    if (held(game, KEY_LEFT)) moveLeft(game);
    if (held(game, KEY_HOME)) {
        moveLeft(game);
        moveUp(game);
    }
    if (held(game, KEY_PGUP)) {
        moveRight(game);
        moveUp(game);
    }
    if (held(game, KEY_PGDN)) {
        moveRight(game);
        moveDown(game);
    }
    if (held(game, KEY_END)) {
        moveLeft(game);
        moveDown(game);
    }
    if (held(game, KEY_Q)) askQuit(game);
}
