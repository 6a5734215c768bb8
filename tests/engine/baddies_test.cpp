/*
 * Checks how baddies move, animate, fall and act on the player. Each case builds a fresh game,
 * puts baddies into the room with addBaddie, calls the engine step under test and then reads the
 * baddie, the player, the energy or the cash. The numbers are worked out from the box that mover
 * sets and from the distances between player and baddie.
 */
#include "engine/baddies.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/engine_helpers.h"
#include "engine/pickups.h"
#include "engine/player.h"

using namespace engine;

namespace {

// Slots count from 1, so the raised count is also the new baddie's index. The state is overwritten
// with present; a test that wants another state sets it through the returned reference, which
// points into the room's own table and so shows later changes.
Baddie& addBaddie(Game& game, Baddie b) {
    int i = ++game.room.baddieCount;
    b.state = STATE_PRESENT;
    game.room.baddies.at(i) = b;
    return game.room.baddies.at(i);
}

// Gives each moving baddie the same box, x 10 to 100 and y 20 to 150, which the expected paths
// rely on. Fields not set here keep Baddie's defaults, so damage, kind and animation are left for
// the caller to fill in.
Baddie mover(int moveType, int speed, int x, int y, int dir) {
    Baddie b;
    b.moveType = static_cast<int16_t>(moveType);
    b.speed = static_cast<int16_t>(speed);
    b.x = static_cast<int16_t>(x);
    b.y = static_cast<int16_t>(y);
    b.dir = static_cast<int16_t>(dir);
    b.leftX = 10;
    b.upY = 20;
    b.rightX = 100;
    b.downY = 150;
    return b;
}

struct PathCase {
    const char* name;
    Baddie start;
    // Its length also decides how many frames are run; wantDir is compared only after the last of
    // them.
    std::vector<std::pair<int, int>> path;  // (x, y) after each frame
    int wantDir;
};

TEST(BaddieMovement, EachPatternKeepsToItsBox) {
    // Patterns 1 to 4 jump to the opposite side when a step would leave the box: 22 - 4 = 18 is
    // above 20, so y becomes 150. Patterns 6 to 8 turn instead, and the turn uses up the frame: 22
    // - 5 = 17 leaves y at 22 with the direction reversed, and 27 follows a frame later.
    const PathCase cases[] = {
        {"up wraps to the bottom", mover(1, 4, 50, 22, 1), {{50, 150}, {50, 146}}, 1},
        {"down wraps to the top", mover(2, 4, 50, 148, 2), {{50, 20}}, 2},
        {"left wraps to the right", mover(3, 4, 12, 50, 3), {{100, 50}}, 3},
        {"right wraps to the left", mover(4, 4, 98, 50, 4), {{10, 50}}, 4},
        {"standing stays", mover(5, 4, 50, 50, 5), {{50, 50}}, 5},
        {"up and down turns at the top", mover(7, 5, 50, 22, 1), {{50, 22}, {50, 27}, {50, 32}}, 2},
        {"left and right turns at the right", mover(8, 5, 97, 50, 2), {{97, 50}, {92, 50}}, 1},
        // Into the corner (10, 20) from (12, 22): the x test turns it first, then the y test.
        {"diagonal turns a corner in two frames", mover(6, 4, 12, 22, 6), {{12, 22}, {12, 22}, {16, 26}}, 8},
        {"an unknown pattern does nothing", mover(9, 4, 50, 50, 0), {{50, 50}}, 0},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        Game& game = *f.game;
        // A reference, not a copy, so that the loop reads the position moveBaddies has just
        // written.
        Baddie& b = addBaddie(game, c.start);
        std::vector<std::pair<int, int>> path;
        for (size_t i = 0; i < c.path.size(); ++i) {
            moveBaddies(game);
            path.emplace_back(b.x, b.y);
        }
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(b.dir, c.wantDir);
    }
}

TEST(BaddieMovement, TheImageAdvancesOnceEveryDelayFrames) {
    struct Case {
        int delay;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {3, {4, 5, 5, 5, 6, 6, 6, 4}},  // run 4..6; the count is 2 on frames 2, 5, 8
        {0, {4, 4, 4, 4}},
        {1, {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        GameFixture f;
        Baddie start = mover(5, 0, 50, 50, 5);
        // The run goes from firstFrame to firstFrame + frameSpan inclusive, here 4, 5, 6, and then
        // back to 4. With a delay of 0 or 1 the image must not change at all.
        start.firstFrame = 4;
        start.frameSpan = 2;
        start.frame = 4;
        start.delay = static_cast<int16_t>(c.delay);
        Baddie& b = addBaddie(*f.game, start);
        std::vector<int> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            moveBaddies(*f.game);
            frames.push_back(b.frame);
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(BaddieMovement, AFallingBaddieDropsOutOfTheRoom) {
    GameFixture f;
    Baddie& b = addBaddie(*f.game, mover(5, 0, 50, 195, 5));
    // Set after adding, because addBaddie makes the baddie present. One call drops it by 8, from
    // 195 to 203, which is already out of the room.
    b.state = STATE_FALLING;
    dropFallingBaddies(*f.game);
    EXPECT_EQ(b.y, 203);
    EXPECT_EQ(b.state, STATE_GONE);
}

TEST(BaddieContact, AStandingPlayerLosesThirtyAFrameToANormalBaddie) {
    GameFixture f;
    Game& game = *f.game;
    Baddie b = mover(5, 0, 100, 100, 5);
    // Taken three times in the frame, twice inside applyGravity and once in checkTouches: 100 - 3
    // * 10 = 70.
    b.value = 10;
    addBaddie(game, b);
    game.energy = 100;
    game.player.x = 100;
    game.player.y = 100;
    applyGravity(game);  // the fall step's wide test and the close test after it
    checkTouches(game);  // the close test at the end of the frame
    EXPECT_EQ(game.energy, 70);
}

TEST(BaddieContact, EachKindActsOnTheRightValue) {
    struct Case {
        const char* name;
        int badType, value, killable;
        int wantEnergy, wantCash, wantX, wantState;
    };
    // The value is subtracted, so -10 raises the energy from 100 to 110 and a cash value of 250
    // leaves cash at -250. A final x of 100 instead of 104 shows that the player was put back to
    // the previous position.
    const Case cases[] = {
        {"normal takes energy", 0, 10, 0, 90, 0, 104, STATE_PRESENT},
        {"a negative value is a gift", 0, -10, 0, 110, 0, 104, STATE_PRESENT},
        {"cash takes cash", 1, 250, 0, 100, -250, 104, STATE_PRESENT},
        {"block puts the player back", 2, 10, 0, 100, 0, 100, STATE_PRESENT},
        {"a killable block stops once and falls", 2, 10, -1, 100, 0, 100, STATE_FALLING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        Game& game = *f.game;
        Baddie b = mover(5, 0, 100, 100, 5);
        b.badType = static_cast<int16_t>(c.badType);
        b.value = static_cast<int16_t>(c.value);
        b.killable = static_cast<int16_t>(c.killable);
        Baddie& added = addBaddie(game, b);
        game.energy = 100;
        game.player = {.x = 104, .y = 100, .prevX = 100, .prevY = 100};
        checkBaddieTouches(game);
        EXPECT_EQ(game.energy, c.wantEnergy);
        EXPECT_EQ(game.cash, c.wantCash);
        EXPECT_EQ(game.player.x, c.wantX);
        EXPECT_EQ(added.state, c.wantState);
    }
}

// A blocking baddie sends the player back before the next baddie in the list is tested,
// so that one is met, or missed, where the player then stands.
TEST(BaddieContact, EachBaddieIsTestedWhereThePlayerStandsAfterTheOnesBefore) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide" : "close");
        GameFixture f;
        Game& game = *f.game;
        Baddie blocker = mover(5, 0, 100, 100, 5);
        blocker.badType = BAD_BLOCKS;
        addBaddie(game, blocker);
        // From x 100 this one is 60 away, outside both boxes. The blocker, added first, returns
        // the player to x 40, right on top of it, and 50 - 7 = 43. Added in the other order, it
        // would be missed.
        Baddie atTheOldPlace = mover(5, 0, 40, 100, 5);  // only near the place the player came from
        atTheOldPlace.value = 7;
        addBaddie(game, atTheOldPlace);
        game.energy = 50;
        game.player = {.x = 100, .y = 100, .prevX = 40, .prevY = 100};
        if (wide) checkBaddieContact(game);
        else checkBaddieTouches(game);
        EXPECT_EQ(game.player.x, 40);
        EXPECT_EQ(game.energy, 43);
    }
}

TEST(BaddieContact, TheTwoTestsUseTheirOwnBoxes) {
    struct Case {
        int playerX, playerY;
        bool wide, close;
    };
    // Baddie at (100, 100): wide box x 71..127, y 71..129; close box x 91..104, y 84..109.
    const Case cases[] = {
        {100, 100, true, true},  {91, 100, true, true},   {90, 100, true, false},  {104, 100, true, true},
        {105, 100, true, false}, {71, 100, true, false},  {70, 100, false, false}, {127, 100, true, false},
        {128, 100, false, false}, {100, 84, true, true},  {100, 83, true, false},  {100, 109, true, true},
        {100, 110, true, false}, {100, 71, true, false},  {100, 70, false, false}, {100, 129, true, false},
        {100, 130, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.playerX << "," << c.playerY);
        for (bool wide : {true, false}) {
            // A new game for each test, so that a hit by the wide test cannot lower the energy the
            // close test starts from.
            GameFixture f;
            Game& game = *f.game;
            Baddie b = mover(5, 0, 100, 100, 5);
            b.value = 1;
            addBaddie(game, b);
            game.energy = 10;
            game.player.x = static_cast<int16_t>(c.playerX);
            game.player.y = static_cast<int16_t>(c.playerY);
            if (wide) checkBaddieContact(game);
            else checkBaddieTouches(game);
            // Exactly 9 means one hit of value 1; a double hit would give 8 and count as a failure
            // where contact is expected.
            EXPECT_EQ(game.energy == 9, wide ? c.wide : c.close);
        }
    }
}

}  // namespace
