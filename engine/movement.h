#pragma once
// How the player moves through a room and what it touches, with nothing but the room's
// tables and the player's position: the game steps by these, and the level checker walks
// every level by the same rules, so the two cannot disagree.
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// A contact box: the strict bounds x + left < v.x < x + right, y + up < v.y < y + down
// of a thing at v against a place (x, y), most often the player's.
struct ContactBox {
    int left, right, up, down;
};
inline bool withinBox(int vx, int vy, ContactBox k, int16_t x, int16_t y) {
    return withinOpen(vx, x + k.left, x + k.right) & withinOpen(vy, y + k.up, y + k.down);
}

// Whether a block stands over the player at (x, y): the 9 x 9 corner of the block against
// the player's 16 x 26 box (b.x + 9 > x, x + 16 > b.x, b.y < y + 26, b.y + 9 > y).
inline constexpr ContactBox BLOCK_BOX = {-9, 16, -9, 26};
inline bool blockOverlaps(const Block& b, int16_t x, int16_t y) { return withinBox(b.x, b.y, BLOCK_BOX, x, y); }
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
inline constexpr ContactBox COIN_BOX = {-4, 16, -9, 26};
// (e.x + 10 > x, x + 17 > e.x, e.y < y + 17, e.y + 17 > y)
inline constexpr ContactBox ENERGY_BOX = {-10, 17, -17, 17};
// The wide test made before every step (b.x + 28 > x, b.x < x + 30, y + 30 > b.y,
// b.y + 30 > y), and the close one of each frame's touches (b.x + 5 > x, b.x < x + 10,
// y + 17 > b.y, b.y + 10 > y).
inline constexpr ContactBox BADDIE_MEET_BOX = {-28, 30, -30, 30};
inline constexpr ContactBox BADDIE_TOUCH_BOX = {-5, 10, -10, 17};

inline bool touchesCoin(const Coin& c, int16_t x, int16_t y) { return withinBox(c.x, c.y, COIN_BOX, x, y); }
inline bool touchesEnergy(const EnergyItem& e, int16_t x, int16_t y) { return withinBox(e.x, e.y, ENERGY_BOX, x, y); }
inline bool baddieMeets(const Baddie& b, int16_t x, int16_t y) { return withinBox(b.x, b.y, BADDIE_MEET_BOX, x, y); }
inline bool baddieTouches(const Baddie& b, int16_t x, int16_t y) { return withinBox(b.x, b.y, BADDIE_TOUCH_BOX, x, y); }

// Whether any of a table's first `count` things (those within the table) may lie in the
// box around (x, y): the places are tested four at a time in 16-bit lanes, where a range
// may wrap round the ends of the number line, so the answer is true for every thing
// withinBox passes and now and then for one it does not. False means none lies in it.
template <class T, int N>
bool mayAnyBeWithin(const Table<T, N>& table, int count, ContactBox k, int16_t x, int16_t y) {
    using Lanes = uint16_t __attribute__((vector_size(16)));
    using Pairs = uint32_t __attribute__((vector_size(16)));
    using Mask = int32_t __attribute__((vector_size(16)));
    static_assert(offsetof(T, y) == offsetof(T, x) + sizeof(int16_t));
    const int n = count < N ? count : N;
    if (n <= 0) return false;
    auto pair = [](int16_t a, int16_t b) {
        const int16_t both[2] = {a, b};
        uint32_t v;
        std::memcpy(&v, both, sizeof v);
        return v;
    };
    auto place = [&](int i) {
        uint32_t v;
        std::memcpy(&v, &table.items[static_cast<size_t>(i)].x, sizeof v);
        return v;
    };
    const uint32_t l = pair(static_cast<int16_t>(x + k.left + 1), static_cast<int16_t>(y + k.up + 1));
    const uint32_t s = pair(static_cast<int16_t>(k.right - k.left - 2), static_cast<int16_t>(k.down - k.up - 2));
    const Lanes low = reinterpret_cast<Lanes>(Pairs{l, l, l, l}), span = reinterpret_cast<Lanes>(Pairs{s, s, s, s});
    Mask met = {};
    auto test = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        const Lanes offset = reinterpret_cast<Lanes>(Pairs{a, b, c, d}) - low;
        met |= reinterpret_cast<Pairs>(offset <= span) == ~0u;
    };
    int i = 1;
    for (; i + 3 <= n; i += 4) test(place(i), place(i + 1), place(i + 2), place(i + 3));
    if (i <= n) test(place(i), place(i + 1 <= n ? i + 1 : n), place(i + 2 <= n ? i + 2 : n), place(n));
    return met[0] | met[1] | met[2] | met[3];
}

// forEachDue over the things that may lie in the box around (x, y): with none there, a
// `due` that asks for the box picks none, and only the count's test beyond the table is
// left. The box is found from (x, y) as they stand at the start; an operation that moves
// the player can only follow a thing that lay in it.
template <class T, int N, class Due, class Operation>
void forEachDueWithin(Game& game, Table<T, N>& table, int count, ContactBox k, int16_t x, int16_t y, Due&& due,
                      Operation&& operation) {
    if (mayAnyBeWithin(table, count, k, x, y)) forEachDue(game, table, count, due, operation);
    else failBeyondTable(game, table, count);
}

}  // namespace engine
