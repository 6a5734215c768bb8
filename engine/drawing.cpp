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

// A table's images as slotImage gives them (from the slot's first word to the end of the
// table), found once a frame for all the objects drawn from it: an object then costs the
// copy of its image's place, not its arithmetic. Slots past READY, in a table made larger
// than the game's, are found one by one.
struct Slots {
    static constexpr int READY = LAST_BADDIE_SLOT;
    const SlotTable& table;
    unsigned ready;  // the slots 0..ready - 1 are in `images`
    union {  // only those set: the rest are never read
        std::span<const uint16_t> images[READY + 1];
    };
    explicit Slots(const SlotTable& t) : table(t), ready(static_cast<unsigned>(std::clamp(t.lastSlot + 1, 0, READY + 1))) {
        for (unsigned slot = 0; slot < ready; ++slot) new (&images[slot]) std::span<const uint16_t>(imageOf(static_cast<int>(slot)));
    }
    std::span<const uint16_t> imageOf(int slot) const {
        const size_t first = std::min(static_cast<size_t>(slot) * static_cast<size_t>(table.slotWords), table.words.size());
        return std::span<const uint16_t>(table.words.data() + first, table.words.size() - first);
    }
};

// The next free place after adding the image of a slot that is not ready, if it has one.
[[gnu::noinline]] PlacedImage* addUnreadyImage(Game& game, PlacedImage* next, const Slots& slots, int slot, int x, int y) {
    if (slot < 0 || slot > slots.table.lastSlot) {
        missingSlot(game, slots.table, slot);
        return next;
    }
    new (next) PlacedImage{slots.imageOf(slot), x, y};
    return next + 1;
}

// Places the image at `next`, the first free place of the frame's list, and moves on.
inline void addImage(Game& game, PlacedImage*& next, const Slots& slots, int slot, int x, int y) {
    if (static_cast<unsigned>(slot) >= slots.ready) [[unlikely]] {
        next = addUnreadyImage(game, next, slots, slot, x, y);
        return;
    }
    new (next++) PlacedImage{slots.images[slot], x, y};
}

// The things of a table in order, those within it read without the checked index; a
// count beyond the table then fails as reading on would.
template <class T, int N, class Add>
inline void addEach(const Table<T, N>& table, int count, Add&& add) {
    const int inTable = count < N ? count : N;
    for (int i = 1; i <= inTable; ++i) add(table.items[static_cast<size_t>(i)]);
    if (count > N) table.at(N + 1);
}

}  // namespace

void drawFrame(Game& game) {
    Pc& pc = game.pc;
    RoomContent& room = game.room;
    copyLayer(pc, BACKGROUND_LAYER, WORK_LAYER);
    FrameImages images;
    // The next free place, kept apart from the list so that it can stay in a register.
    PlacedImage* next = images.placed;
    const Slots sparkles(game.sparkleImages);
    {
        const Slots energy(room.energyImages);
        addEach(room.energyItems, room.energyCount, [&](const EnergyItem& e) {
            if (e.state == STATE_PRESENT) [[likely]] addImage(game, next, energy, e.kind, e.x, e.y);
            else if (e.state > 1) addImage(game, next, sparkles, e.state - 1, e.x + 5, e.y + 5);
        });
    }
    {
        const Slots coins(room.coinImages);
        addEach(room.coins, room.coinCount, [&](const Coin& c) {
            if (c.state == STATE_PRESENT) [[likely]] addImage(game, next, coins, c.kind, c.x, c.y);
            else if (c.state > 1) addImage(game, next, sparkles, c.state - 1, c.x, c.y);
        });
    }
    Player& p = game.player;
    if (p.frame > PLAYER_FRAMES) p.frame = PLAYER_FRAMES;
    addImage(game, next, Slots(game.playerImages), p.frame, p.x, p.y);
    {
        const Slots baddies(room.baddieImages);
        addEach(room.baddies, room.baddieCount, [&](const Baddie& b) {
            if (b.state == STATE_PRESENT || b.state == STATE_FALLING) addImage(game, next, baddies, b.frame, b.x, b.y);
        });
    }
    const Slots shots(game.shotImages);
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
        const Shot& s = game.shots.items[static_cast<size_t>(slot)];
        if (s.active) addImage(game, next, shots, s.frame, s.x, s.y);
    }
    images.count = static_cast<int>(next - images.placed);
    skipOnFailure(game, [&] {
        putImages(pc, WORK_LAYER, std::span<const PlacedImage>(images.placed, static_cast<size_t>(images.count)));
    });
    drawStatusLine(game);
    copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
    // The work layer is not cleared after the copy: nothing reads it before the next
    // frame's first step copies the background over all of it.
}

}  // namespace engine
