#include "engine/drawing.h"

#include "engine/game.h"
#include "engine/shots.h"
#include "engine/status_line.h"
#include "platform/kit.h"
#include "shared/images.h"

namespace engine {

namespace {

void drawImage(Game& game, const SlotTable& table, int slot, int x, int y) {
    skipOnFailure(game, [&] { put(game.pc, WORK_LAYER, x, y, slotImage(table, slot)); });
}

}  // namespace

void drawFrame(Game& game) {
    Pc& pc = game.pc;
    RoomContent& room = game.room;
    copyLayer(pc, BACKGROUND_LAYER, WORK_LAYER);
    for (int i = 1; i <= room.energyCount; ++i) {
        const EnergyItem& e = room.energyItems.at(i);
        if (e.state == STATE_PRESENT) drawImage(game, room.energyImages, e.kind, e.x, e.y);
        else if (e.state > 1) drawImage(game, game.sparkleImages, e.state - 1, e.x + 5, e.y + 5);
    }
    for (int i = 1; i <= room.coinCount; ++i) {
        const Coin& c = room.coins.at(i);
        if (c.state == STATE_PRESENT) drawImage(game, room.coinImages, c.kind, c.x, c.y);
        else if (c.state > 1) drawImage(game, game.sparkleImages, c.state - 1, c.x, c.y);
    }
    Player& p = game.player;
    if (p.frame > PLAYER_FRAMES) p.frame = PLAYER_FRAMES;
    drawImage(game, game.playerImages, p.frame, p.x, p.y);
    for (int i = 1; i <= room.baddieCount; ++i) {
        const Baddie& b = room.baddies.at(i);
        if (b.state == STATE_PRESENT || b.state == STATE_FALLING) drawImage(game, room.baddieImages, b.frame, b.x, b.y);
    }
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        const Shot& s = game.shots.at(slot);
        if (s.active) drawImage(game, game.shotImages, s.frame, s.x, s.y);
    }
    drawStatusLine(game);
    copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
    // The work layer is not cleared after the copy: nothing reads it before the next
    // frame's first step copies the background over all of it.
}

}  // namespace engine
