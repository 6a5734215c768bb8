#include "engine/shots.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/game.h"
#include "engine/movement.h"
#include "engine/sounds.h"
#include "platform/int16.h"

namespace engine {

namespace {

// (s.x + 10 > b.x, s.x < b.x + 32, s.y + 10 > b.y, s.y < b.y + 32)
constexpr ContactBox SHOT_BOX = {-32, 10, -32, 10};

void hitBaddie(Game& game, Shot& s, Baddie& b) {
    if (!(withinBox(b.x, b.y, SHOT_BOX, s.x, s.y) & (b.state == STATE_PRESENT))) return;
    s.active = 0;
    if (b.killable != 0) {
        b.state = STATE_FALLING;
        game.energy = add16(game.energy, 6);
    }
}

// The baddies in one run, the count checked once: a count beyond the table fails, as
// reading on would, once the table's own are done. With no baddie's place in the shot's
// box none is hit, and the one quick scan of their places is all there is to do.
void hitBaddies(Game& game, Shot& s) {
    RoomContent& room = game.room;
    const int count = std::min<int>(room.baddieCount, MAX_BADDIES);
    if (mayAnyBeWithin(room.baddies, count, SHOT_BOX, s.x, s.y))
        for (int i = 1; i <= count; ++i) hitBaddie(game, s, room.baddies.items[static_cast<size_t>(i)]);
    if (room.baddieCount > MAX_BADDIES) room.baddies.at(MAX_BADDIES + 1);
}

// Whether each shot whose slot is due meets a block, as shotMeetsBlock says: bit `slot` of
// the answer, found in one run over the blocks for all of them, each shot's range a pair
// of 16-bit lanes (x, y) of two vectors, against a block's place loaded as one such pair.
// In 16 bits a range can wrap round the ends of the number line; it cannot for a shot
// within -32749..32758, and a shot beyond is tested alone.
unsigned shotsMeetingBlocks(const RoomContent& room, const Table<Shot, SHOT_SLOTS>& shots, const bool* due) {
    using Lanes = uint16_t __attribute__((vector_size(16)));
    using Pairs = uint32_t __attribute__((vector_size(16)));
    using Mask = int32_t __attribute__((vector_size(16)));
    constexpr int PAIRS = 4;
    static_assert(SHOT_SLOTS <= 2 * PAIRS);
    static_assert(offsetof(Block, y) == offsetof(Block, x) + sizeof(int16_t));
    auto inLanes = [](int v) { return v >= -32749 && v <= 32758; };
    unsigned lanes = 0, alone = 0;
    Lanes low[2] = {};
    int minX = 32767, maxX = -32768, minY = 32767, maxY = -32768;
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        if (!due[slot]) continue;
        const Shot& s = shots.items[static_cast<size_t>(slot)];
        if (!inLanes(s.x) || !inLanes(s.y)) {
            alone |= 1u << slot;
            continue;
        }
        lanes |= 1u << slot;
        minX = std::min<int>(minX, s.x), maxX = std::max<int>(maxX, s.x);
        minY = std::min<int>(minY, s.y), maxY = std::max<int>(maxY, s.y);
        const int pair = slot - 1;
        low[pair / PAIRS][pair % PAIRS * 2] = static_cast<uint16_t>(s.x - 19);
        low[pair / PAIRS][pair % PAIRS * 2 + 1] = static_cast<uint16_t>(s.y - 19);
    }
    Mask met[2] = {};
    const int count = std::min<int>(room.blockCount, MAX_BLOCKS);
    // A block that meets any of these shots lies in the box around them all, which one
    // quick scan of the blocks' places rules out in most passes.
    const ContactBox around = {-20, maxX - minX + 10, -20, maxY - minY + 10};
    if (lanes && mayAnyBeWithin(room.blocks, count, around, static_cast<int16_t>(minX), static_cast<int16_t>(minY))) {
        const Lanes span = {28, 28, 28, 28, 28, 28, 28, 28};
        for (int i = 1; i <= count; ++i) {
            uint32_t place;
            std::memcpy(&place, &room.blocks.items[static_cast<size_t>(i)].x, sizeof place);
            const Lanes at = reinterpret_cast<Lanes>(Pairs{place, place, place, place});
            // A pair's lanes both within 28 make the pair's 32 bits all ones.
            met[0] |= reinterpret_cast<Pairs>(at - low[0] <= span) == ~0u;
            met[1] |= reinterpret_cast<Pairs>(at - low[1] <= span) == ~0u;
        }
    }
    unsigned meeting = 0;
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        const int pair = slot - 1;
        if ((lanes >> slot & 1) && met[pair / PAIRS][pair % PAIRS]) meeting |= 1u << slot;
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
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot)
        skipOnFailure(game, [&] {
            Shot& s = game.shots.at(slot);
            if (!s.active) return;
            advanceShot(s);
            advanceShot(s);
            hitBaddies(game, s);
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
