#include "engine/pickups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine_helpers.h"
#include "engine/movement.h"

using namespace engine;

namespace {

TEST(Pickups, ACoinIsTakenOnlyInsideItsStrictBox) {
    struct Case {
        int coinX, coinY;
        bool taken;
    };
    // Player at (100, 100): coins are taken for x 97..115 and y 92..125.
    const Case cases[] = {{115, 100, true}, {116, 100, false}, {97, 100, true}, {96, 100, false},
                          {100, 125, true}, {100, 126, false}, {100, 92, true}, {100, 91, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.coinX << "," << c.coinY);
        GameFixture f;
        Game& game = *f.game;
        game.player.x = 100;
        game.player.y = 100;
        game.room.coinCount = 1;
        game.room.coins.at(1) = {static_cast<int16_t>(c.coinX), static_cast<int16_t>(c.coinY), 1, 150, STATE_PRESENT};
        checkTouches(game);
        EXPECT_EQ(game.cash, c.taken ? 150 : 0);
        EXPECT_EQ(game.room.coins.at(1).state, c.taken ? 2 : STATE_PRESENT);
    }
}

TEST(Pickups, AnEnergyItemIsTakenOnlyInsideItsStrictBox) {
    struct Case {
        int itemX, itemY;
        bool taken;
    };
    // Player at (100, 100): items are taken for x 91..116 and y 84..116.
    const Case cases[] = {{116, 100, true}, {117, 100, false}, {91, 100, true}, {90, 100, false},
                          {100, 116, true}, {100, 117, false}, {100, 84, true}, {100, 83, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.itemX << "," << c.itemY);
        GameFixture f;
        Game& game = *f.game;
        game.player.x = 100;
        game.player.y = 100;
        game.energy = 10;
        game.room.energyCount = 1;
        game.room.energyItems.at(1) = {static_cast<int16_t>(c.itemX), static_cast<int16_t>(c.itemY), 1, 5, STATE_PRESENT};
        checkTouches(game);
        EXPECT_EQ(game.energy, c.taken ? 15 : 10);
    }
}

// A count beyond its table (no room file gives one: the loader cuts it) fails only for the
// entries past the table: those in it are all tested, and so are the other tables.
TEST(Pickups, ACountBeyondItsTableStillTestsTheWholeTable) {
    GameFixture f;
    Game& game = *f.game;
    game.player.x = 100;
    game.player.y = 100;
    game.energy = 10;
    game.room.coinCount = MAX_COINS + 3;
    game.room.coins.at(MAX_COINS) = {100, 100, 1, 40, STATE_PRESENT};
    game.room.energyCount = MAX_ENERGY_ITEMS + 1;
    game.room.energyItems.at(MAX_ENERGY_ITEMS) = {100, 100, 1, 5, STATE_PRESENT};
    checkTouches(game);
    EXPECT_EQ(game.cash, 40);
    EXPECT_EQ(game.energy, 15);
    EXPECT_EQ(game.room.coins.at(MAX_COINS).state, 2);
}

TEST(Pickups, TwoCoinsAndAnEnergyItemInOneTestAreAllTaken) {
    GameFixture f;
    Game& game = *f.game;
    game.player.x = 100;
    game.player.y = 100;
    game.energy = 100;
    game.room.coinCount = 2;
    game.room.coins.at(1) = {100, 100, 1, 100, STATE_PRESENT};
    game.room.coins.at(2) = {105, 105, 1, 25, STATE_PRESENT};
    game.room.energyCount = 1;
    game.room.energyItems.at(1) = {100, 100, 1, 300, STATE_PRESENT};
    checkTouches(game);
    EXPECT_EQ(game.cash, 125);
    EXPECT_EQ(game.energy, 400);  // cut to 320 only by the status line
}

TEST(Pickups, AnEnergyItemOfNegativeValueLowersTheEnergy) {
    GameFixture f;
    Game& game = *f.game;
    game.energy = 5;
    game.room.energyCount = 1;
    game.room.energyItems.at(1) = {0, 0, 1, -10, STATE_PRESENT};
    checkTouches(game);
    EXPECT_EQ(game.energy, -5);
}

// The frames on which a lone vanishing coin shows each state.
std::vector<int> sparkleStates(int32_t timerValue, int frames) {
    GameFixture f;
    Game& game = *f.game;
    game.timerValue = timerValue;
    game.room.coinCount = 1;
    game.room.coins.at(1) = {0, 0, 1, 0, 2};
    std::vector<int> states;
    for (int i = 0; i < frames; ++i) {
        advanceSparkles(game);
        states.push_back(game.room.coins.at(1).state);
    }
    return states;
}

TEST(Sparkles, TheTimerValueSetsThePaceOfTheVanishing) {
    // A limit of 2: three frames per image, so the coin is gone 21 frames after the touch.
    std::vector<int> slow = sparkleStates(20000, 21);
    EXPECT_EQ(slow[1], 2);
    EXPECT_EQ(slow[2], 3);
    EXPECT_EQ(slow[19], 8);
    EXPECT_EQ(slow[20], STATE_GONE);
    // A limit of 0.1 or 0: one frame per image.
    EXPECT_EQ(sparkleStates(1000, 7), (std::vector<int>{3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(sparkleStates(0, 7), (std::vector<int>{3, 4, 5, 6, 7, 8, 0}));
}

TEST(Sparkles, OneCounterIsSharedByAllItemsOfAKind) {
    GameFixture f;
    Game& game = *f.game;
    game.timerValue = 10000;  // limit 1: the second increment advances
    game.room.coinCount = 2;
    game.room.coins.at(1) = {0, 0, 1, 0, 2};
    game.room.coins.at(2) = {0, 0, 1, 0, 2};
    advanceSparkles(game);
    EXPECT_EQ(game.room.coins.at(1).state, 2);
    EXPECT_EQ(game.room.coins.at(2).state, 3);
}

// Items that lie there, are gone or are at state 1 are passed over; a vanishing one is
// found wherever it stands in the table, whichever of the others surround it: each
// place of tables of 1 to 17 items and of whole tables, for both kinds.
TEST(Sparkles, AVanishingItemAdvancesWhereverItStandsAmongTheOthers) {
    const int16_t others[] = {STATE_PRESENT, STATE_GONE, 1};
    std::vector<int> counts;
    for (int n = 1; n <= 17; ++n) counts.push_back(n);
    counts.push_back(MAX_COINS);
    for (const int count : counts)
        for (int at = 1; at <= count; ++at)
            for (const int16_t other : others)
                for (const int16_t state : {int16_t{2}, int16_t{STATE_LAST_SPARKLE}}) {
                    GameFixture f;
                    Game& game = *f.game;
                    game.timerValue = 0;  // every increment passes the limit
                    RoomContent& room = game.room;
                    room.coinCount = static_cast<int16_t>(count);
                    room.energyCount = static_cast<int16_t>(std::min(count, MAX_ENERGY_ITEMS));
                    for (int i = 1; i <= count; ++i) room.coins.at(i) = {0, 0, 1, 0, other};
                    for (int i = 1; i <= room.energyCount; ++i) room.energyItems.at(i) = {0, 0, 1, 0, other};
                    room.coins.at(at).state = state;
                    if (at <= room.energyCount) room.energyItems.at(at).state = state;
                    advanceSparkles(game);
                    const int16_t next = state == STATE_LAST_SPARKLE ? STATE_GONE : static_cast<int16_t>(state + 1);
                    for (int i = 1; i <= count; ++i) {
                        ASSERT_EQ(room.coins.at(i).state, i == at ? next : other) << "coin " << i << " of " << count;
                        if (i <= room.energyCount) {
                            ASSERT_EQ(room.energyItems.at(i).state, i == at ? next : other) << "item " << i << " of " << count;
                        }
                    }
                }
}

}  // namespace

namespace {

// The quick scan over a table may answer true for a thing outside the box, never false
// for one inside: things on each edge of each box, at every place in a group of four and
// in short last groups, the player near the ends of the number line too.
TEST(Pickups, TheQuickScanOverATableNeverMissesAThingInItsBox) {
    const ContactBox boxes[] = {COIN_BOX, ENERGY_BOX, BADDIE_MEET_BOX, BADDIE_TOUCH_BOX, BLOCK_BOX};
    const int16_t places[] = {100, 0, -32768, 32767, -32740, 32740};
    for (const ContactBox& k : boxes)
        for (const int16_t px : places)
            for (const int16_t py : {int16_t{50}, int16_t{-32768}, int16_t{32767}}) {
                // The first and last places inside and just outside the box, each way.
                const int xs[] = {px + k.left, px + k.left + 1, px + k.right - 1, px + k.right};
                const int ys[] = {py + k.up, py + k.up + 1, py + k.down - 1, py + k.down};
                for (int count = 1; count <= 9; ++count)
                    for (int at = 1; at <= count; ++at)
                        for (int xi = 0; xi < 4; ++xi)
                            for (int yi = 0; yi < 4; ++yi) {
                                Table<Coin, 12> table;
                                // The others far off: the box's range plus 1000 never wraps back.
                                for (int i = 1; i <= count; ++i)
                                    table.at(i) = {static_cast<int16_t>(px + 1000), static_cast<int16_t>(py + 1000), 0, 0, 0};
                                const auto x = static_cast<int16_t>(xs[xi]), y = static_cast<int16_t>(ys[yi]);
                                table.at(at).x = x, table.at(at).y = y;
                                bool plain = false;
                                for (int i = 1; i <= count; ++i) plain |= withinBox(table.at(i).x, table.at(i).y, k, px, py);
                                if (plain) {
                                    ASSERT_TRUE(mayAnyBeWithin(table, count, k, px, py))
                                        << "box " << k.left << ".." << k.right << " player " << px << "," << py << " thing " << x
                                        << "," << y << " " << at << " of " << count;
                                }
                            }
                // None near, and counts past the table scan only the table's own.
                Table<Coin, 12> far;
                for (int i = 1; i <= 12; ++i) far.at(i) = {static_cast<int16_t>(px + 1000), static_cast<int16_t>(py + 1000), 0, 0, 0};
                EXPECT_FALSE(mayAnyBeWithin(far, 12, k, px, py));
                EXPECT_FALSE(mayAnyBeWithin(far, 0, k, px, py));
                EXPECT_FALSE(mayAnyBeWithin(far, -3, k, px, py));
                far.at(12).x = px, far.at(12).y = py;
                EXPECT_TRUE(mayAnyBeWithin(far, 40, k, px, py));
            }
}

// Where the quick scan's 16-bit ranges wrap, the plain box test still decides.
TEST(Pickups, ACoinAcrossTheEndOfTheNumberLineIsNotTaken) {
    GameFixture f;
    Game& game = *f.game;
    game.player.x = 32767;
    game.player.y = 100;
    game.room.coinCount = 1;
    // 16 bits on from x + 4 wraps to -32765: within the scan's range, not the box.
    game.room.coins.at(1) = {-32765, 100, 1, 150, STATE_PRESENT};
    ASSERT_TRUE(mayAnyBeWithin(game.room.coins, 1, COIN_BOX, game.player.x, game.player.y));
    checkTouches(game);
    EXPECT_EQ(game.cash, 0);
    EXPECT_EQ(game.room.coins.at(1).state, STATE_PRESENT);
}

}  // namespace
