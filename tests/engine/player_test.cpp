/*
 * Drives the player through single steps and whole frames and checks position, image and room.
 * playFrame applies gravity and then the held keys, so expected heights include a fall of 1 before
 * the key's own step. Tests that call a move handler directly skip that fall and set up the state
 * the handler reads themselves. A room crossing leaves the frame as a RoomSwitched exception,
 * which the exit tests catch or expect.
 */
#include "engine/player.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_helpers.h"

using namespace engine;

namespace {

// Keys are held together before a single frame is played; the want fields are the state after both
// the fall and the keys.
struct FrameCase {
    const char* name;
    std::vector<int> keys;
    int startX, startY, facingRight;
    int wantX, wantY, wantFrame;
};

// One frame of play as the main loop runs it: the fall, then the held keys.
void playFrame(Game& game) {
    // The order matters: the key steps start from the fallen position. From y 100 the fall gives
    // 101, and Up's 3 then gives 98.
    applyGravity(game);
    handleKeys(game);
}

TEST(PlayerFrame, HeldKeysMoveByTheirStepsAfterTheFall) {
    // A step is longer when another has already been taken in the same frame. Right alone moves 2,
    // but Left after it moves 6, so the two together go from 100 to 96. Page Up likewise rises 9
    // rather than 3: 100 falls to 101 and ends at 92.
    const FrameCase cases[] = {
        {"up alone rises 2", {KEY_UP}, 100, 100, 0, 100, 98, 9},
        {"down alone sinks 3", {KEY_DOWN}, 100, 100, 0, 100, 103, 11},
        {"pgup: 2 right and 9 up", {KEY_PGUP}, 100, 100, 0, 102, 92, 10},
        {"right then left: net 4 left", {KEY_RIGHT, KEY_LEFT}, 100, 100, 0, 96, 101, 3},
        {"home: 2 left and 9 up", {KEY_HOME}, 100, 100, 1, 98, 92, 9},
        {"up and left: 3 up, 6 left", {KEY_UP, KEY_LEFT}, 100, 100, 0, 94, 98, 3},
        {"end: 2 left, 5 down", {KEY_END}, 100, 100, 0, 98, 106, 11},
        {"no key facing left", {}, 100, 100, 0, 100, 101, 11},
        {"no key facing right", {}, 100, 100, 1, 100, 101, 12},
        {"gravity at 167 stays at 167", {}, 100, 167, 0, 100, 167, 11},
        {"right edge clamps at 295", {KEY_RIGHT}, 294, 100, 0, 295, 101, 5},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        Game& game = *f.game;
        game.player.x = static_cast<int16_t>(c.startX);
        game.player.y = static_cast<int16_t>(c.startY);
        game.player.facingRight = static_cast<int16_t>(c.facingRight);
        for (int key : c.keys) holdKey(*f.pc, key);
        playFrame(game);
        EXPECT_EQ(game.player.x, c.wantX);
        EXPECT_EQ(game.player.y, c.wantY);
        EXPECT_EQ(game.player.frame, c.wantFrame);
    }
}

TEST(PlayerFrame, StandingOnABlockUndoesTheFall) {
    GameFixture f;
    Game& game = *f.game;
    game.room.blockCount = 1;
    game.room.blocks.at(1) = {100, 126, 1};
    game.player.x = 100;
    game.player.y = 100;
    game.player.facingRight = 1;
    // The block's top at 126 is 26 below the player's y, so each fall to 101 hits it and is taken
    // back. Three frames show that nothing adds up over time.
    for (int i = 0; i < 3; ++i) playFrame(game);
    EXPECT_EQ(game.player.y, 100);
    EXPECT_EQ(game.player.frame, 12);
}

TEST(PlayerFrame, ABlockIsHitWhateverItsKindAndSoAreZeroedOnes) {
    // Blocks counted but zeroed (a room without "[blocks]") sit at (0, 0) and still block.
    GameFixture f;
    Game& game = *f.game;
    game.room.blockCount = 12;
    game.player.x = 10;
    game.player.y = 5;
    // Marks the step as the first of its frame, which makes it 2 pixels long; a later step would
    // be 6 and reach another place.
    game.firstStepPending = -1;
    moveLeft(game);  // 10 -> 8 overlaps the box 0..8 x 0..8
    EXPECT_EQ(game.player.x, 10);
}

// The handler is called on its own, without gravity, so startY is exactly where the step begins.
struct StepCase {
    const char* name;
    void (*handler)(Game&);
    int startY;
    int wantY;
};

TEST(PlayerStep, VerticalClampsAfterTheStep) {
    // The limits are tested after the step, and the value set is not the limit itself. Down from
    // 166 reaches 168, past 167, and is put back to 160; up from 1 reaches -2 and becomes 0, while
    // -1 is still let through.
    const StepCase cases[] = {
        {"down from 166 ends at 168 and is set to 160", moveDown, 166, 160},
        {"down from 165 ends at 167 and stays", moveDown, 165, 167},
        {"up from 2 ends at -1 and stays", moveUp, 2, -1},
        {"up from 1 ends at -2 and becomes 0", moveUp, 1, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        Game& game = *f.game;
        game.player.x = 100;
        game.player.y = static_cast<int16_t>(c.startY);
        game.firstStepPending = -1;
        c.handler(game);
        EXPECT_EQ(game.player.y, c.wantY);
    }
}

TEST(PlayerStep, WalkingCyclesItsFourImagesEachWay) {
    GameFixture f;
    Game& game = *f.game;
    game.player.x = 100;
    game.player.y = 100;
    // Five steps for a cycle of four images, so the fifth shows the wrap. Left uses images 1 to 4
    // and right 5 to 8, each with its own step counter.
    std::vector<int> left, right;
    for (int i = 0; i < 5; ++i) {
        moveLeft(game);
        left.push_back(game.player.frame);
    }
    for (int i = 0; i < 5; ++i) {
        moveRight(game);
        right.push_back(game.player.frame);
    }
    EXPECT_EQ(left, (std::vector<int>{3, 4, 1, 2, 3}));   // leftStep starts at 1
    EXPECT_EQ(right, (std::vector<int>{5, 6, 7, 8, 5}));  // rightStep starts at 4 and wraps
    EXPECT_EQ(game.player.facingRight, 1);
}

// A start beside one edge of a room in row 1, with a single opening from..to on that edge. A key
// of 0 means that none is held.
struct EdgeCase {
    const char* name;
    int key;
    int startX, startY;
    int roomColumn, mapWidth;
    int edge, from, to;
    bool wantSwitch;
    int wantX, wantY, wantRoomX, wantRoomY;
};

TEST(RoomExit, CrossesOnlyThroughAnOpeningTowardsARoom) {
    // The opening's ends are exclusive and are compared after the fall: from y 49 the player drops
    // to 50, which equals from and does not match. A crossing puts the player near the opposite
    // side, as 293 + 2 = 295 at the right edge becomes x 4 in the next column.
    const EdgeCase cases[] = {
        {"left edge in column 1: clamped to 1", KEY_LEFT, 1, 100, 1, 2, EDGE_LEFT, 50, 150, false, 1, 101, 1, 1},
        {"left edge with a room beside", KEY_LEFT, 1, 100, 2, 2, EDGE_LEFT, 50, 150, true, 285, 101, 1, 1},
        {"up inside a left opening moves up", KEY_UP, 1, 100, 2, 2, EDGE_LEFT, 50, 150, false, 1, 98, 2, 1},
        {"y equal to from does not match", KEY_LEFT, 1, 49, 2, 2, EDGE_LEFT, 50, 150, false, 1, 50, 2, 1},
        {"y equal to to does not match", KEY_LEFT, 1, 149, 2, 2, EDGE_LEFT, 50, 150, false, 1, 150, 2, 1},
        {"right edge into the next column", KEY_RIGHT, 293, 100, 1, 2, EDGE_RIGHT, 50, 150, true, 4, 101, 2, 1},
        {"right edge of the last column", KEY_RIGHT, 293, 100, 2, 2, EDGE_RIGHT, 50, 150, false, 295, 101, 2, 1},
        {"down edge into the row below", KEY_DOWN, 100, 165, 1, 1, EDGE_DOWN, 50, 150, true, 100, 7, 1, 2},
        {"gravity alone never crosses", 0, 100, 165, 1, 1, EDGE_DOWN, 50, 150, false, 100, 166, 1, 1},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        Game& game = *f.game;
        game.level.mapWidth = static_cast<int16_t>(c.mapWidth);
        game.level.mapHeight = 2;
        // All four rooms exist, so a refused crossing comes from the key, the opening or the map's
        // limits and not from a gap in the map.
        for (int x = 1; x <= 2; ++x)
            for (int y = 1; y <= 2; ++y) game.roomMap.at(x).at(y) = -1;
        game.level.roomDir = "";
        game.roomFileName = "left.dat";
        game.roomX = static_cast<int16_t>(c.roomColumn);
        game.roomY = 1;
        EdgeOpenings& edge = game.room.edgeOpenings.at(c.edge);
        edge.count = 1;
        edge.openings.at(1) = {static_cast<int16_t>(c.from), static_cast<int16_t>(c.to)};
        game.player.x = static_cast<int16_t>(c.startX);
        game.player.y = static_cast<int16_t>(c.startY);
        if (c.key) holdKey(*f.pc, c.key);
        bool switched = false;
        // The exception only reports the crossing; position and room are already changed when it
        // arrives, so they can be checked the same way in both outcomes.
        try {
            playFrame(game);
        } catch (const RoomSwitched&) {
            switched = true;
        }
        EXPECT_EQ(switched, c.wantSwitch);
        EXPECT_EQ(game.player.x, c.wantX);
        EXPECT_EQ(game.player.y, c.wantY);
        EXPECT_EQ(game.roomX, c.wantRoomX);
        EXPECT_EQ(game.roomY, c.wantRoomY);
    }
}

TEST(RoomExit, ACrossingAbandonsTheRestOfThePass) {
    // Right crosses; Left, queried later, must not act in the new room.
    GameFixture f;
    Game& game = *f.game;
    game.level.mapHeight = 1;
    game.level.mapWidth = 2;
    game.level.roomDir = "";
    game.roomMap.at(1).at(1) = -1;
    game.roomMap.at(2).at(1) = -1;
    game.roomFileName = "first.dat";
    game.roomX = 1;
    game.roomY = 1;
    game.room.edgeOpenings.at(EDGE_RIGHT).count = 1;
    // Wide enough to hold the player's y of 101 after the fall, so Right's step from 293 to 295 is
    // certain to cross.
    game.room.edgeOpenings.at(EDGE_RIGHT).openings.at(1) = {0, 199};
    game.player.x = 293;
    game.player.y = 100;
    holdKey(*f.pc, KEY_RIGHT);
    holdKey(*f.pc, KEY_LEFT);
    EXPECT_THROW(playFrame(game), RoomSwitched);
    // Still the entry position: had Left run after the crossing, x would have moved on from 4. The
    // new file name holds column 02 and then row 01.
    EXPECT_EQ(game.player.x, 4);
    EXPECT_EQ(game.roomFileName, "room0201.dat");
    EXPECT_EQ(game.previousRoomX, 1);
    EXPECT_EQ(game.player.frame, 11);  // the handler's frame update was skipped too
}

}  // namespace
