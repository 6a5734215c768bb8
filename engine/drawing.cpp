#include "engine/drawing.h"

#include <algorithm>
#include <new>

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
    static constexpr int ROOM = MAX_ENERGY_ITEMS + MAX_COINS + 1 + MAX_BADDIES + SHOT_SLOTS;
    // Left unset, not cleared every frame: each place is written before it is read.
    union {
        PlacedImage placed[ROOM];
    };
    int count = 0;
    FrameImages() {}
};

// "Subscript out of range", met as drawing the slot's image would meet it.
[[gnu::noinline]] void missingSlot(Game& game, const SlotTable& table, int slot) {
    skipOnFailure(game, [&] { slotImage(table, slot); });
}

// A table as addImage reads it, fetched once for all the objects drawn from it (the
// stores of the images' places could otherwise be taken to change it).
struct Slots {
    const SlotTable& table;
    const uint16_t* words;
    size_t size, slotWords;
    int lastSlot;
    explicit Slots(const SlotTable& t)
        : table(t), words(t.words.data()), size(t.words.size()), slotWords(static_cast<size_t>(t.slotWords)),
          lastSlot(t.lastSlot) {}
};

inline void addImage(Game& game, FrameImages& images, const Slots& slots, int slot, int x, int y) {
    if (slot < 0 || slot > slots.lastSlot) {
        missingSlot(game, slots.table, slot);
        return;
    }
    // As slotImage gives it: from the slot's first word to the end of the table.
    const size_t first = std::min(static_cast<size_t>(slot) * slots.slotWords, slots.size);
    new (&images.placed[images.count++]) PlacedImage{std::span<const uint16_t>(slots.words + first, slots.size - first), x, y};
}

}  // namespace

void drawFrame(Game& game) {
    Pc& pc = game.pc;
    RoomContent& room = game.room;
    copyLayer(pc, BACKGROUND_LAYER, WORK_LAYER);
    FrameImages images;
    const Slots sparkles(game.sparkleImages);
    {
        const Slots energy(room.energyImages);
        const int count = room.energyCount;
        for (int i = 1; i <= count; ++i) {
            const EnergyItem& e = room.energyItems.at(i);
            if (e.state == STATE_PRESENT) addImage(game, images, energy, e.kind, e.x, e.y);
            else if (e.state > 1) addImage(game, images, sparkles, e.state - 1, e.x + 5, e.y + 5);
        }
    }
    {
        const Slots coins(room.coinImages);
        const int count = room.coinCount;
        for (int i = 1; i <= count; ++i) {
            const Coin& c = room.coins.at(i);
            if (c.state == STATE_PRESENT) addImage(game, images, coins, c.kind, c.x, c.y);
            else if (c.state > 1) addImage(game, images, sparkles, c.state - 1, c.x, c.y);
        }
    }
    Player& p = game.player;
    if (p.frame > PLAYER_FRAMES) p.frame = PLAYER_FRAMES;
    addImage(game, images, Slots(game.playerImages), p.frame, p.x, p.y);
    {
        const Slots baddies(room.baddieImages);
        const int count = room.baddieCount;
        for (int i = 1; i <= count; ++i) {
            const Baddie& b = room.baddies.at(i);
            if (b.state == STATE_PRESENT || b.state == STATE_FALLING) addImage(game, images, baddies, b.frame, b.x, b.y);
        }
    }
    const Slots shots(game.shotImages);
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        const Shot& s = game.shots.at(slot);
        if (s.active) addImage(game, images, shots, s.frame, s.x, s.y);
    }
    skipOnFailure(game, [&] {
        putImages(pc, WORK_LAYER, std::span<const PlacedImage>(images.placed, static_cast<size_t>(images.count)));
    });
    drawStatusLine(game);
    copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
    // The work layer is not cleared after the copy: nothing reads it before the next
    // frame's first step copies the background over all of it.
}

}  // namespace engine
