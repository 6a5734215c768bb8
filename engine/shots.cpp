#include "engine/shots.h"

#include <algorithm>

#include "engine/game.h"
#include "engine/sounds.h"
#include "platform/int16.h"

namespace engine {

namespace {

void hitBaddies(Game& game, Shot& s) {
    for (int i = 1; i <= game.room.baddieCount; ++i) {
        Baddie& b = game.room.baddies.at(i);
        if (b.state != STATE_PRESENT) continue;
        if (s.x + 10 > b.x && s.x < b.x + 32 && s.y + 10 > b.y && s.y < b.y + 32) {
            s.active = 0;
            if (b.killable != 0) {
                b.state = STATE_FALLING;
                game.energy = add16(game.energy, 6);
            }
        }
    }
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
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot)
        skipOnFailure(game, [&] {
            Shot& s = game.shots.at(slot);
            if (!s.active) return;
            advanceShot(s);
            advanceShot(s);
            hitBaddies(game, s);
            if (shotMeetsBlock(game.room, s)) s.active = 0;
        });
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        Shot& s = game.shots.at(slot);
        if (s.active) {
            s.frame = static_cast<int16_t>(s.frame + 1);
            if (s.frame > SHOT_FRAMES) s.frame = 1;
        }
    }
}

}  // namespace engine
