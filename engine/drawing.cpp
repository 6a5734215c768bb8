#include "engine/drawing.h"

#include <algorithm>
#include <array>

#include "engine/game.h"
#include "engine/shots.h"
#include "engine/status_line.h"
#include "platform/kit.h"
#include "shared/images.h"

namespace engine {

namespace {

// The images of one frame in the order they are drawn, handed to the kit at once. The
// tables' own bounds keep the count within room for all of them.
struct FrameImages {
    std::array<PlacedImage, MAX_ENERGY_ITEMS + MAX_COINS + 1 + MAX_BADDIES + SHOT_SLOTS> placed;
    int count = 0;
};

// "Subscript out of range", met as drawing the slot's image would meet it.
[[gnu::noinline]] void missingSlot(Game& game, const SlotTable& table, int slot) {
    skipOnFailure(game, [&] { slotImage(table, slot); });
}

inline void addImage(Game& game, FrameImages& images, const SlotTable& table, int slot, int x, int y) {
    if (slot < 0 || slot > table.lastSlot) {
        missingSlot(game, table, slot);
        return;
    }
    // As slotImage gives it: from the slot's first word to the end of the table.
    const size_t first = std::min(static_cast<size_t>(slot) * static_cast<size_t>(table.slotWords), table.words.size());
    images.placed[static_cast<size_t>(images.count++)] = {std::span<const uint16_t>(table.words).subspan(first), x, y};
}

}  // namespace

void drawFrame(Game& game) {
    Pc& pc = game.pc;
    RoomContent& room = game.room;
    copyLayer(pc, BACKGROUND_LAYER, WORK_LAYER);
    FrameImages images;
    for (int i = 1; i <= room.energyCount; ++i) {
        const EnergyItem& e = room.energyItems.at(i);
        if (e.state == STATE_PRESENT) addImage(game, images, room.energyImages, e.kind, e.x, e.y);
        else if (e.state > 1) addImage(game, images, game.sparkleImages, e.state - 1, e.x + 5, e.y + 5);
    }
    for (int i = 1; i <= room.coinCount; ++i) {
        const Coin& c = room.coins.at(i);
        if (c.state == STATE_PRESENT) addImage(game, images, room.coinImages, c.kind, c.x, c.y);
        else if (c.state > 1) addImage(game, images, game.sparkleImages, c.state - 1, c.x, c.y);
    }
    Player& p = game.player;
    if (p.frame > PLAYER_FRAMES) p.frame = PLAYER_FRAMES;
    addImage(game, images, game.playerImages, p.frame, p.x, p.y);
    for (int i = 1; i <= room.baddieCount; ++i) {
        const Baddie& b = room.baddies.at(i);
        if (b.state == STATE_PRESENT || b.state == STATE_FALLING) addImage(game, images, room.baddieImages, b.frame, b.x, b.y);
    }
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        const Shot& s = game.shots.at(slot);
        if (s.active) addImage(game, images, game.shotImages, s.frame, s.x, s.y);
    }
    skipOnFailure(game, [&] {
        putImages(pc, WORK_LAYER, std::span<const PlacedImage>(images.placed.data(), static_cast<size_t>(images.count)));
    });
    drawStatusLine(game);
    copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
    // The work layer is not cleared after the copy: nothing reads it before the next
    // frame's first step copies the background over all of it.
}

}  // namespace engine
