#include "engine/shots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <vector>

#include "engine/engine_helpers.h"
#include "engine/player.h"
#include "engine/trace.h"

using namespace engine;

namespace {

TEST(Shots, HeldFireShootsEverySixFramesUntilAllSlotsFly) {
    GameFixture f;
    Game& game = *f.game;
    game.energy = 300;
    game.player.x = 100;
    game.player.y = 50;
    game.player.facingRight = 1;
    std::vector<int> firedOn;
    for (int frame = 1; frame <= 60; ++frame) {
        countFireCooldown(game);
        const int before = activeShotCount(game);
        // Slots that fly stay active: nothing here moves them.
        fireShot(game);  // Enter
        fireShot(game);  // Space in the same frame fires nothing more
        if (activeShotCount(game) > before) firedOn.push_back(frame);
    }
    EXPECT_EQ(firedOn, (std::vector<int>{1, 7, 13, 19, 25, 31, 37}));
    EXPECT_EQ(game.energy, 300 - 7 * 3);
}

TEST(Shots, AShotStartsBesideThePlayerAndEndsPastTheEdge) {
    GameFixture f;
    Game& game = *f.game;
    game.energy = 10;
    game.player.x = 285;
    game.player.y = 50;
    game.player.facingRight = 1;
    fireShot(game);
    const Shot& s = game.shots.at(1);
    EXPECT_EQ(s.x, 305);
    EXPECT_EQ(s.y, 70);
    updateShots(game);
    EXPECT_EQ(s.active, 0);

    game.player.facingRight = 0;
    game.player.x = 20;
    game.fireCooldown = 0;
    fireShot(game);
    const Shot& left = game.shots.at(1);
    EXPECT_EQ(left.x, 20);
    updateShots(game);
    EXPECT_EQ(left.x, 4);
    EXPECT_EQ(left.active, -1);
    updateShots(game);
    EXPECT_EQ(left.active, 0);
}

TEST(Shots, AShotKillsEveryKillableBaddieItMeetsAndStops) {
    GameFixture f;
    Game& game = *f.game;
    game.energy = 100;
    RoomContent& room = game.room;
    room.baddieCount = 3;
    room.baddies.at(1) = Baddie{.killable = -1, .x = 120, .y = 40, .state = STATE_PRESENT};
    room.baddies.at(2) = Baddie{.killable = 0, .x = 125, .y = 40, .state = STATE_PRESENT};
    room.baddies.at(3) = Baddie{.killable = -1, .x = 110, .y = 40, .state = STATE_PRESENT};
    game.shots.at(1) = {.x = 100, .y = 50, .active = -1, .rightward = 1, .frame = 8};
    updateShots(game);
    EXPECT_EQ(game.shots.at(1).active, 0);
    EXPECT_EQ(room.baddies.at(1).state, STATE_FALLING);
    EXPECT_EQ(room.baddies.at(2).state, STATE_PRESENT);
    EXPECT_EQ(room.baddies.at(3).state, STATE_FALLING);
    EXPECT_EQ(game.energy, 112);
    EXPECT_EQ(game.shots.at(1).frame, 8);  // only flying shots animate
}

// In a full table the baddies the shot meets are found in every group of the scan,
// the short last one too, and each killable one falls; the others are left alone.
TEST(Shots, AShotKillsTheBaddiesItMeetsAnywhereInAFullTable) {
    const int meeting[] = {1, 4, 5, 48, 49, 50};
    GameFixture f;
    Game& game = *f.game;
    game.energy = 100;
    RoomContent& room = game.room;
    room.baddieCount = MAX_BADDIES;
    for (int i = 1; i <= MAX_BADDIES; ++i)
        room.baddies.at(i) = Baddie{.killable = -1, .x = static_cast<int16_t>(5 * i), .y = 150, .state = STATE_PRESENT};
    for (const int i : meeting) room.baddies.at(i).x = 120, room.baddies.at(i).y = 45;
    game.shots.at(1) = {.x = 100, .y = 50, .active = -1, .rightward = 1};
    updateShots(game);
    EXPECT_EQ(game.shots.at(1).active, 0);
    for (int i = 1; i <= MAX_BADDIES; ++i) {
        const bool met = std::find(std::begin(meeting), std::end(meeting), i) != std::end(meeting);
        EXPECT_EQ(room.baddies.at(i).state, met ? STATE_FALLING : STATE_PRESENT) << i;
    }
    EXPECT_EQ(game.energy, 100 + 6 * 6);
}

// A shot meets a baddie whose 32 x 32 box its 10 x 10 one overlaps, strictly: the shot's
// place after its move at each edge of that, with the baddie among others far away.
TEST(Shots, BaddiesStopShotsExactlyAtTheEdgesOfTheirBoxes) {
    struct Case {
        int x, y;  // where the shot stands after its move
        bool stopped;
    } cases[] = {
        {141, 50, true},  {140, 50, false},  // s.x + 10 > 150
        {181, 50, true},  {182, 50, false},  // s.x < 182
        {150, 41, true},  {150, 40, false},  // s.y + 10 > 50
        {150, 81, true},  {150, 82, false},  // s.y < 82
        {141, 41, true},  {181, 81, true},   {140, 81, false}, {181, 82, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        GameFixture f;
        Game& game = *f.game;
        game.energy = 50;
        RoomContent& room = game.room;
        room.baddieCount = 12;
        for (int i = 1; i <= 12; ++i)
            room.baddies.at(i) = Baddie{.killable = -1, .x = static_cast<int16_t>(20 * i), .y = 190, .state = STATE_PRESENT};
        room.baddies.at(10) = Baddie{.killable = -1, .x = 150, .y = 50, .state = STATE_PRESENT};
        game.shots.at(1) = {.x = static_cast<int16_t>(c.x - 16), .y = static_cast<int16_t>(c.y), .active = -1, .rightward = 1};
        updateShots(game);
        EXPECT_EQ(game.shots.at(1).active == 0, c.stopped);
        EXPECT_EQ(room.baddies.at(10).state, c.stopped ? STATE_FALLING : STATE_PRESENT);
        EXPECT_EQ(game.energy, c.stopped ? 56 : 50);
    }
}

TEST(Shots, BlocksStopShotsAndFlyingShotsCycleTheirImages) {
    GameFixture f;
    Game& game = *f.game;
    game.room.blockCount = 1;
    game.room.blocks.at(1) = {150, 50, 1};
    game.shots.at(2) = {.x = 100, .y = 50, .active = -1, .rightward = 1, .frame = 8};
    updateShots(game);
    EXPECT_EQ(game.shots.at(2).x, 116);
    EXPECT_EQ(game.shots.at(2).frame, 1);
    updateShots(game);
    updateShots(game);  // 148: meets the block
    EXPECT_EQ(game.shots.at(2).active, 0);
}

// A block stops a shot whose 10 x 10 box overlaps the block's 20 x 20, strictly: the
// shot's place after its move at each edge of that, with the block last of several.
TEST(Shots, BlocksStopShotsExactlyAtTheEdgesOfTheirBoxes) {
    struct Case {
        int x, y;  // where the shot stands after its move
        bool stopped;
    } cases[] = {
        {141, 50, true},  {140, 50, false},  // s.x + 10 > 150
        {169, 50, true},  {170, 50, false},  // s.x < 170
        {150, 41, true},  {150, 40, false},  // s.y + 10 > 50
        {150, 69, true},  {150, 70, false},  // s.y < 70
        {141, 41, true},  {169, 69, true},   {140, 69, false}, {169, 70, false},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& game = *f.game;
        game.room.blockCount = 3;
        game.room.blocks.at(1) = {10, 150, 1};
        game.room.blocks.at(2) = {280, 10, 1};
        game.room.blocks.at(3) = {150, 50, 1};
        game.shots.at(1) = {.x = static_cast<int16_t>(c.x - 16), .y = static_cast<int16_t>(c.y), .active = -1, .rightward = 1};
        updateShots(game);
        EXPECT_EQ(game.shots.at(1).active != 0, !c.stopped) << c.x << "," << c.y;
    }
}

// The blocks are tested against all flying shots at once; a shot or a block at the far
// ends of the 16-bit range is met, or missed, as its strict box says, with no wrapping
// round from one end to the other.
TEST(Shots, ShotsAndBlocksAtTheEndsOfTheNumberRangeMeetOnlyWhenTheyOverlap) {
    struct Case {
        int shotY, blockY;
        bool stopped;
    } cases[] = {
        {32767, -32768, false}, {-32768, 32767, false}, {32767, 32760, true},   {32767, 32748, true},
        {32767, 32747, false},  {-32768, -32767, true}, {-32768, -32758, false}, {32759, -32768, false},
        {-32750, 32767, false}, {32758, -32768, false}, {-32749, 32767, false},  {32750, 32740, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shotY << " against " << c.blockY);
        GameFixture f;
        Game& game = *f.game;
        game.room.blockCount = 2;
        game.room.blocks.at(1) = {116, static_cast<int16_t>(c.blockY), 1};
        game.room.blocks.at(2) = {10, 10, 1};
        // Two shots flying side by side, only the first one near the block.
        game.shots.at(3) = {.x = 100, .y = static_cast<int16_t>(c.shotY), .active = -1, .rightward = 1};
        game.shots.at(5) = {.x = 200, .y = static_cast<int16_t>(c.shotY), .active = -1, .rightward = 1};
        updateShots(game);
        EXPECT_EQ(game.shots.at(3).active == 0, c.stopped);
        EXPECT_EQ(game.shots.at(5).active, -1);
    }
}

// With every slot flying, spread over the room, a block at each edge of one shot's box
// stops that shot alone: each of the slots in turn, low and high in the lanes, the shots
// apart by more than a box so none but the one is met.
TEST(Shots, ABlockAmongManyFlyingShotsStopsOnlyTheShotItMeets) {
    const int edges[][2] = {{-9, 0}, {-10, 0}, {19, 0}, {20, 0}, {0, -9}, {0, -10}, {0, 19}, {0, 20}, {19, 19}, {20, -10}};
    for (int target = 1; target <= SHOT_SLOTS; ++target)
        for (const auto& e : edges) {
            GameFixture f;
            Game& game = *f.game;
            auto movedX = [](int slot) { return 10 + 38 * slot + 16; };  // the last within 300
            auto placeY = [](int slot) { return 15 + 23 * slot; };
            for (int slot = 1; slot <= SHOT_SLOTS; ++slot)
                game.shots.at(slot) = {.x = static_cast<int16_t>(movedX(slot) - 16), .y = static_cast<int16_t>(placeY(slot)),
                                       .active = -1, .rightward = 1};
            const int bx = movedX(target) + e[0], by = placeY(target) + e[1];
            game.room.blockCount = 2;
            game.room.blocks.at(1) = {5, 190, 1};
            game.room.blocks.at(2) = {static_cast<int16_t>(bx), static_cast<int16_t>(by), 1};
            updateShots(game);
            for (int slot = 1; slot <= SHOT_SLOTS; ++slot) {
                const int sx = movedX(slot), sy = placeY(slot);
                const bool meets = sx + 10 > bx && sx < bx + 20 && sy + 10 > by && sy < by + 20;
                EXPECT_EQ(game.shots.at(slot).active == 0, meets)
                    << "slot " << slot << " block at " << bx << "," << by << " beside slot " << target;
            }
        }
}

TEST(Shots, FiringWithTwoEnergyLeavesMinusOne) {
    GameFixture f;
    f.game->energy = 2;
    fireShot(*f.game);
    EXPECT_EQ(f.game->energy, -1);
}

}  // namespace
