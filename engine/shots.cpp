#include "engine/shots.h"

#include <algorithm>

#include "engine/game.h"
#include "engine/movement.h"
#include "engine/sounds.h"
#include "platform/int16.h"

namespace engine {

namespace {

// (s.x + 10 > b.x, s.x < b.x + 32, s.y + 10 > b.y, s.y < b.y + 32)
inline bool shotHits(const Shot& s, const Baddie& b) {
    return withinOpen(b.x, s.x - 32, s.x + 10) & withinOpen(b.y, s.y - 32, s.y + 10);
}

// The baddies' places, four to a vector, for the shots' tests: the shots change the
// baddies' states but move none of them. A lane past the baddies stands where no shot's
// range reaches.
using Places = int32_t __attribute__((vector_size(16)));
constexpr int PLACE_LANES = 4;
constexpr int PLACE_VECTORS = (MAX_BADDIES + PLACE_LANES - 1) / PLACE_LANES;
struct BaddiePlaces {
    Places x[PLACE_VECTORS], y[PLACE_VECTORS];
};

BaddiePlaces baddiePlaces(const RoomContent& room) {
    BaddiePlaces p;
    const int count = std::min<int>(room.baddieCount, MAX_BADDIES);
    for (int i = 0; i < PLACE_LANES * PLACE_VECTORS; ++i) {
        const Baddie& b = room.baddies.items[static_cast<size_t>(i + 1 <= count ? i + 1 : 0)];
        p.x[i / PLACE_LANES][i % PLACE_LANES] = i < count ? b.x : 1 << 20;
        p.y[i / PLACE_LANES][i % PLACE_LANES] = i < count ? b.y : 1 << 20;
    }
    return p;
}

void hitBaddie(Game& game, Shot& s, Baddie& b) {
    if (!(shotHits(s, b) & (b.state == STATE_PRESENT))) return;
    s.active = 0;
    if (b.killable != 0) {
        b.state = STATE_FALLING;
        game.energy = add16(game.energy, 6);
    }
}

// The baddies in one run, the count checked once: a count beyond the table fails, as
// reading on would, once the table's own are done. The boxes are tested four at a time
// in vector lanes; the few baddies they pick are tested again, in order, as they stand.
void hitBaddies(Game& game, Shot& s, const BaddiePlaces& places) {
    RoomContent& room = game.room;
    const int count = std::min<int>(room.baddieCount, MAX_BADDIES);
    const int lowX = s.x - 31, lowY = s.y - 31;  // b.x from s.x - 31 to s.x + 9, b.y alike
    Places near[PLACE_VECTORS];
    Places any = {};
    for (int v = 0; v < PLACE_VECTORS; ++v) {
        // Signed tests both ways: the plain vector instructions have no unsigned ones.
        const Places dx = places.x[v] - lowX, dy = places.y[v] - lowY;
        near[v] = (dx >= 0) & (dx <= 40) & (dy >= 0) & (dy <= 40);
        any |= near[v];
    }
    if (any[0] | any[1] | any[2] | any[3])
        for (int i = 1; i <= count; ++i)
            if (near[(i - 1) / PLACE_LANES][(i - 1) % PLACE_LANES]) hitBaddie(game, s, room.baddies.items[static_cast<size_t>(i)]);
    if (room.baddieCount > MAX_BADDIES) room.baddies.at(MAX_BADDIES + 1);
}

// Whether each shot whose slot is due meets a block, as shotMeetsBlock says: bit `slot` of
// the answer, found in one run over the blocks for all of them, the shots' ranges being
// the eight 16-bit lanes of one vector. In 16 bits a range can wrap round the ends of the
// number line; it cannot for a shot within -32749..32758, and a shot beyond is tested alone.
unsigned shotsMeetingBlocks(const RoomContent& room, const Table<Shot, SHOT_SLOTS>& shots, const bool* due) {
    using Lanes = uint16_t __attribute__((vector_size(16)));
    using Mask = int16_t __attribute__((vector_size(16)));
    static_assert(SHOT_SLOTS < 8);
    auto inLanes = [](int v) { return v >= -32749 && v <= 32758; };
    unsigned lanes = 0, alone = 0;
    Lanes lowX = {}, lowY = {};
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        if (!due[slot]) continue;
        const Shot& s = shots.items[static_cast<size_t>(slot)];
        if (!inLanes(s.x) || !inLanes(s.y)) {
            alone |= 1u << slot;
            continue;
        }
        lanes |= 1u << slot;
        lowX[slot] = static_cast<uint16_t>(s.x - 19);
        lowY[slot] = static_cast<uint16_t>(s.y - 19);
    }
    Mask met = {};
    const int count = std::min<int>(room.blockCount, MAX_BLOCKS);
    if (lanes)
        for (int i = 1; i <= count; ++i) {
            const Block& b = room.blocks.items[static_cast<size_t>(i)];
            const Lanes dx = static_cast<uint16_t>(b.x) - lowX, dy = static_cast<uint16_t>(b.y) - lowY;
            met |= (dx <= 28) & (dy <= 28);
        }
    unsigned meeting = 0;
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        if ((lanes >> slot & 1) && met[slot]) meeting |= 1u << slot;
        if ((alone & (1u << slot)) && shotMeetsBlock(room, shots.items[static_cast<size_t>(slot)])) meeting |= 1u << slot;
    }
    return meeting;
}

}  // namespace

void aimShot(Shot& s, const Player& player) {
    s.active = -1;
    s.rightward = player.facingRight;
    s.x = s.rightward == 1 ? add16(player.x, 20) : player.x;
    s.y = add16(player.y, 20);
}

void advanceShot(Shot& s) {
    s.x = s.rightward == 1 ? add16(s.x, 8) : sub16(s.x, 8);
    if (s.x < 1 || s.x > 300) s.active = 0;
}

bool shotMeetsBlock(const RoomContent& room, const Shot& s) {
    // The blocks in one run, the count checked once (a count beyond the table then fails
    // as reading on would), stopping at the first block met: meeting one is all there is
    // to know. The box tests, s.x + 10 > b.x and s.x < b.x + 20 and the same for y, are
    // the ranges s.x - 19 <= b.x <= s.x + 9 and s.y - 19 <= b.y <= s.y + 9, one unsigned
    // comparison each, both made: one alone falls as no branch can guess, both together
    // seldom hold.
    const int count = std::min<int>(room.blockCount, MAX_BLOCKS);
    const Block* blocks = &room.blocks.at(1);
    const int lowX = s.x - 19, lowY = s.y - 19;
    bool meets = false;
    for (int i = 0; i < count; ++i)
        if ((static_cast<unsigned>(blocks[i].x - lowX) <= 28u) & (static_cast<unsigned>(blocks[i].y - lowY) <= 28u)) {
            meets = true;
            break;
        }
    if (room.blockCount > MAX_BLOCKS) room.blocks.at(MAX_BLOCKS + 1);
    return meets;
}

bool anyShotActive(const Game& game) {
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot)
        if (game.shots.at(slot).active) return true;
    return false;
}

void countFireCooldown(Game& game) {
    if (!game.fireCooldown) return;
    game.fireCooldownCount = add16(game.fireCooldownCount, 1);
    if (game.fireCooldownCount > 5) {
        game.fireCooldown = 0;
        game.fireCooldownCount = 0;
    }
}

void fireShot(Game& game) {
    if (game.fireCooldown) return;
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        Shot& s = game.shots.at(slot);
        if (s.active != 0) continue;
        playEffect(game, SOUND_SHOT);
        game.energy = sub16(game.energy, 3);
        aimShot(s, game.player);
        game.fireCooldown = -1;
        return;
    }
}

void updateShots(Game& game) {
    // With the blocks all in their table no block test can fail, and none reads what the
    // later slots change: the tests of all slots are made together once they have moved.
    const bool blocksTogether = game.room.blockCount <= MAX_BLOCKS;
    bool blockTestDue[SHOT_SLOTS + 1] = {};
    const BaddiePlaces places = baddiePlaces(game.room);
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot)
        skipOnFailure(game, [&] {
            Shot& s = game.shots.at(slot);
            if (!s.active) return;
            advanceShot(s);
            advanceShot(s);
            hitBaddies(game, s, places);
            if (blocksTogether) blockTestDue[slot] = true;
            else if (shotMeetsBlock(game.room, s)) s.active = 0;
        });
    if (blocksTogether) {
        const unsigned meeting = shotsMeetingBlocks(game.room, game.shots, blockTestDue);
        for (int slot = 1; slot <= SHOT_SLOTS; ++slot)
            if (meeting & (1u << slot)) game.shots.at(slot).active = 0;
    }
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        Shot& s = game.shots.at(slot);
        if (s.active) {
            s.frame = static_cast<int16_t>(s.frame + 1);
            if (s.frame > SHOT_FRAMES) s.frame = 1;
        }
    }
}

}  // namespace engine
