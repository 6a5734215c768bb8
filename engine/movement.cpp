/*
 * Works out where the player may stand and how a room is left, from the room's tables and the
 * player's place alone. stepWithin makes a step and undoes it when overlapsBlock finds a block,
 * and clampAfterStep then holds the result within fixed bounds. For a crossing, openingAt names
 * the edge, crossingStep the step that has to go with it, and arriveThrough the place in the next
 * room.
 */
#include "engine/movement.h"

#include <algorithm>

#include "engine/player.h"

namespace engine {

namespace {

// The first opening of an edge strictly around the coordinate along it.
bool insideOpening(const RoomContent& room, int edge, int along) {
    const EdgeOpenings& list = room.edgeOpenings.at(edge);
    for (int k = 1; k <= list.count; ++k) {
        const EdgeOpening& o = list.openings.at(k);
        if (o.from < along && along < o.to) return true;
    }
    return false;
}

}  // namespace

// The order matters, as the first move of a pass is the small one: KEY_RIGHT held with KEY_DOWN
// goes 2 right, then 5 down.
const KeyMove KEY_MOVES[KEY_MOVE_COUNT] = {
    {KEY_RIGHT, DIR_RIGHT, DIR_NONE}, {KEY_DOWN, DIR_DOWN, DIR_NONE},  {KEY_UP, DIR_UP, DIR_NONE},
    {KEY_LEFT, DIR_LEFT, DIR_NONE},   {KEY_HOME, DIR_LEFT, DIR_UP},    {KEY_PGUP, DIR_RIGHT, DIR_UP},
    {KEY_PGDN, DIR_RIGHT, DIR_DOWN},  {KEY_END, DIR_LEFT, DIR_DOWN},
};

// With only KEY_UP held and nothing in the way, a pass falls 1 and rises 3, a net 2 upwards.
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

bool overlapsBlock(const RoomContent& room, int16_t x, int16_t y) {
    // A count beyond the table fails as reading on would, once the table's own are tested.
    const int count = std::min<int>(room.blockCount, MAX_BLOCKS);
    const Block* blocks = &room.blocks.at(1);
    // The quick test may pass with no block there but misses none, so blockOverlaps still decides.
    if (mayAnyBeWithin(room.blocks, count, BLOCK_BOX, x, y))
        for (int i = 0; i < count; ++i)
            if (blockOverlaps(blocks[i], x, y)) return true;
    if (room.blockCount > MAX_BLOCKS) room.blocks.at(MAX_BLOCKS + 1);
    return false;
}

void stepWithin(const RoomContent& room, Player& p, StepDirection direction, bool first) {
    stepWithin(p, direction, first, [&](int16_t x, int16_t y) { return overlapsBlock(room, x, y); });
}

void clampAfterStep(Player& p, StepDirection direction) {
    switch (direction) {
        case DIR_FALL:
            if (p.y > 167) p.y = 167;
            break;
        case DIR_UP:
            if (p.y < -1) p.y = 0;
            break;
        case DIR_DOWN:
            if (p.y > 167) p.y = 160;
            break;
        case DIR_LEFT:
            if (p.x < 1) p.x = 1;
            break;
        case DIR_RIGHT:
            if (p.x > 295) p.x = 295;
            break;
    }
}

// The order settles a corner where two openings apply: left, up, right, down, and the first match
// is returned.
int openingAt(const RoomContent& room, int16_t x, int16_t y) {
    if (x < 2 && insideOpening(room, EDGE_LEFT, y)) return EDGE_LEFT;
    if (y < 5 && insideOpening(room, EDGE_UP, x)) return EDGE_UP;
    if (x > 290 && insideOpening(room, EDGE_RIGHT, y)) return EDGE_RIGHT;
    if (y > 160 && insideOpening(room, EDGE_DOWN, x)) return EDGE_DOWN;
    return 0;
}

StepDirection crossingStep(int edge) {
    switch (edge) {
        case EDGE_LEFT: return DIR_LEFT;
        case EDGE_UP: return DIR_UP;
        case EDGE_RIGHT: return DIR_RIGHT;
        case EDGE_DOWN: return DIR_DOWN;
    }
    return DIR_NONE;
}

// Through the upper edge y becomes 169, beyond the floor bound, and the next fall clamps it to
// 167.
void arriveThrough(Player& p, int edge) {
    switch (edge) {
        case EDGE_LEFT: p.x = 285; break;
        case EDGE_UP: p.y = 169; break;
        case EDGE_RIGHT: p.x = 4; break;
        case EDGE_DOWN: p.y = 7; break;
    }
}

}  // namespace engine
