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

// Whether the player at (x, y) stands inside a block: the 9 x 9 corner of a block against
// the player's 16 x 26 box.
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

// The pick-ups' and baddies' contact boxes against the player at (x, y).
bool touchesCoin(const Coin& coin, int16_t x, int16_t y);
bool touchesEnergy(const EnergyItem& item, int16_t x, int16_t y);
// The wide test made before every step, and the close one of each frame's touches.
bool baddieMeets(const Baddie& baddie, int16_t x, int16_t y);
bool baddieTouches(const Baddie& baddie, int16_t x, int16_t y);

}  // namespace engine
