#pragma once
// How the player moves through a room and what it touches, with nothing but the room's
// tables and the player's position: the game steps by these, and the level checker walks
// every level by the same rules, so the two cannot disagree.
#include <cstdint>

#include "engine/game.h"
#include "platform/int16.h"

namespace engine {

struct StepSize {
    int16_t dx, dy;
};
// A key's step; the first step of a pass is the small one.
StepSize stepSize(StepDirection direction, bool first);

// Each contact test below is a pair of strict box tests, a < v < b (b - a at least 2),
// made as one unsigned range test: on 16-bit numbers widened to int nothing overflows, and
// a scan over a room's tables meets no branch it cannot guess.
inline int withinOpen(int v, int a, int b) { return static_cast<unsigned>(v - (a + 1)) <= static_cast<unsigned>(b - a - 2); }

// Whether a block stands over the player at (x, y): the 9 x 9 corner of the block against
// the player's 16 x 26 box (b.x + 9 > x, x + 16 > b.x, b.y < y + 26, b.y + 9 > y).
inline bool blockOverlaps(const Block& b, int16_t x, int16_t y) {
    return withinOpen(b.x, x - 9, x + 16) & withinOpen(b.y, y - 9, y + 26);
}
// Whether the player at (x, y) stands inside any block of the room.
bool overlapsBlock(const RoomContent& room, int16_t x, int16_t y);
// The move of one step, undone when it lands in a block (blocked(x, y) says whether it
// does; the game asks overlapsBlock, a checker may remember its answers).
template <class Blocked>
void stepWithin(Player& p, StepDirection direction, bool first, Blocked&& blocked) {
    p.prevY = p.y;
    p.prevX = p.x;
    const StepSize step = stepSize(direction, first);
    p.x = add16(p.x, step.dx);
    p.y = add16(p.y, step.dy);
    if (blocked(p.x, p.y)) {
        p.x = p.prevX;
        p.y = p.prevY;
    }
}
void stepWithin(const RoomContent& room, Player& player, StepDirection direction, bool first);
// The bound each key's move keeps the player in after its step (gravity keeps it above
// the floor).
void clampAfterStep(Player& player, StepDirection direction);

// The edge (EDGE_LEFT .. EDGE_DOWN) whose opening the player at (x, y) is near and
// inside, 0 for none; and the step that crosses it.
int openingAt(const RoomContent& room, int16_t x, int16_t y);
StepDirection crossingStep(int edge);
// Where crossing that edge puts the player in the next room (one coordinate changes).
void arriveThrough(Player& player, int edge);

// The held keys of one pass, in the order the game takes them, with the steps each makes.
struct KeyMove {
    int scanCode;
    StepDirection first;
    StepDirection second;  // DIR_NONE for a key of one step
};
inline constexpr StepDirection DIR_NONE = static_cast<StepDirection>(0);
inline constexpr int KEY_MOVE_COUNT = 8;
extern const KeyMove KEY_MOVES[KEY_MOVE_COUNT];

// The pick-ups' and baddies' contact boxes against the player at (x, y); the strict
// tests they stand for are in brackets.
// (c.x + 4 > x, x + 16 > c.x, c.y < y + 26, c.y + 9 > y)
inline bool touchesCoin(const Coin& c, int16_t x, int16_t y) {
    return withinOpen(c.x, x - 4, x + 16) & withinOpen(c.y, y - 9, y + 26);
}
// (e.x + 10 > x, x + 17 > e.x, e.y < y + 17, e.y + 17 > y)
inline bool touchesEnergy(const EnergyItem& e, int16_t x, int16_t y) {
    return withinOpen(e.x, x - 10, x + 17) & withinOpen(e.y, y - 17, y + 17);
}
// The wide test made before every step (b.x + 28 > x, b.x < x + 30, y + 30 > b.y,
// b.y + 30 > y), and the close one of each frame's touches (b.x + 5 > x, b.x < x + 10,
// y + 17 > b.y, b.y + 10 > y).
inline bool baddieMeets(const Baddie& b, int16_t x, int16_t y) {
    return withinOpen(b.x, x - 28, x + 30) & withinOpen(b.y, y - 30, y + 30);
}
inline bool baddieTouches(const Baddie& b, int16_t x, int16_t y) {
    return withinOpen(b.x, x - 5, x + 10) & withinOpen(b.y, y - 10, y + 17);
}

}  // namespace engine
