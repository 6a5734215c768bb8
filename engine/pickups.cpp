#include "engine/pickups.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/baddies.h"
#include "engine/game.h"
#include "engine/movement.h"
#include "engine/sounds.h"
#include "platform/int16.h"

namespace engine {

namespace {

// Whether any of the first n items of the table (n within it) is vanishing, state above
// 1. The states are every fifth 16-bit number from the first item on: eight numbers are
// tested at a time, against limits that repeat every five vectors (1 for a state, the
// highest number for the others), eight items a round; the last few one by one.
template <class T, int N>
bool anyVanishing(const Table<T, N>& items, int n) {
    static_assert(sizeof(T) == 5 * sizeof(int16_t) && offsetof(T, state) == 4 * sizeof(int16_t));
    using Lanes = int16_t __attribute__((vector_size(16)));
    constexpr int16_t S = 1, O = INT16_MAX;
    static constexpr Lanes LIMITS[5] = {
        {O, O, O, O, S, O, O, O}, {O, S, O, O, O, O, S, O}, {O, O, O, S, O, O, O, O},
        {S, O, O, O, O, S, O, O}, {O, O, S, O, O, O, O, S},
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(&items.items[1]);
    Lanes above = {};
    int i = 0;
    for (; i + 8 <= n; i += 8, bytes += 8 * sizeof(T))
        for (int v = 0; v < 5; ++v) {
            Lanes lanes;
            std::memcpy(&lanes, bytes + v * sizeof(Lanes), sizeof lanes);
            above |= lanes > LIMITS[v];
        }
    for (; i < n; ++i) above[0] |= static_cast<int16_t>(items.items[static_cast<size_t>(i + 1)].state > 1);
    Lanes folded = above;
    for (int lane = 1; lane < 8; ++lane) folded[0] |= above[lane];
    return folded[0] != 0;
}

// One shared counter per kind: the item whose increment passes the limit advances.
template <class T, int N>
void advanceKind(Table<T, N>& items, int16_t count, int16_t& sparkleCount, double limit) {
    // Most items lie there or are gone: those are passed over without the checked index,
    // and with none vanishing there is nothing to do but the count's test.
    const int inTable = count < N ? count : N;
    if (!anyVanishing(items, inTable)) {
        if (count > N) items.at(N + 1);
        return;
    }
    for (int i = 1; i <= inTable; ++i) {
        T& item = items.items[static_cast<size_t>(i)];
        if (item.state <= 1) continue;
        sparkleCount = add16(sparkleCount, 1);
        if (sparkleCount > limit) {
            item.state = add16(item.state, 1);
            sparkleCount = 0;
            if (item.state > STATE_LAST_SPARKLE) item.state = STATE_GONE;
        }
    }
    if (count > N) items.at(N + 1);
}

}  // namespace

void checkTouches(Game& game) {
    RoomContent& room = game.room;
    // Taking a coin or an energy item moves nobody: the player's place is read once.
    const int16_t x = game.player.x, y = game.player.y;
    forEachDueWithin(
        game, room.coins, room.coinCount, COIN_BOX, x, y,
        [x, y](const Coin& c) { return touchesCoin(c, x, y) & (c.state == STATE_PRESENT); },
        [&](int i) {
            Coin& c = room.coins.at(i);
            game.cash = add32(game.cash, c.value);
            playEffect(game, SOUND_CASH);
            c.state = 2;
        });
    forEachDueWithin(
        game, room.energyItems, room.energyCount, ENERGY_BOX, x, y,
        [x, y](const EnergyItem& e) { return touchesEnergy(e, x, y) & (e.state == STATE_PRESENT); },
        [&](int i) {
            EnergyItem& e = room.energyItems.at(i);
            game.energy = add16(game.energy, e.value);
            playEffect(game, SOUND_ENERGY);
            e.state = 2;
        });
    checkBaddieTouches(game);
}

void advanceSparkles(Game& game) {
    const double limit = static_cast<double>(game.timerValue) / 10000.0;
    RoomContent& room = game.room;
    skipOnFailure(game, [&] { advanceKind(room.coins, room.coinCount, game.coinSparkleCount, limit); });
    skipOnFailure(game, [&] { advanceKind(room.energyItems, room.energyCount, game.energySparkleCount, limit); });
}

}  // namespace engine
