/*
 * Checks how the room editor moves objects, picks pictures, places blocks and draws the room.
 * stepObject and stepPicture are tested on bare numbers; placeBlocks runs on queued keys, after
 * which the block slots and the screen are checked. Slots count from 1, and inUse is -1 for a
 * placed block and 0 for a free one. composeRoom is checked in the work picture, apart from the
 * screen.
 */
#include "editor/canvas.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "editor/object_editors.h"
#include "platform/pc.h"
#include "platform/pc_internal.h"

using namespace editor;

namespace {

// An editor with three chosen block pictures of 20 x 20 in colours 1, 2 and 3.
struct BlockFixture : EditorFixture {
    BlockFixture() {
        ChosenPictures& blocks = editor->choice.blocks;
        blocks.count = 3;
        // Each picture is one solid colour equal to its number, so a single screen pixel tells
        // which picture was drawn.
        for (int i = 1; i <= 3; ++i)
            blocks.images.at(i) = imageBytes(20, 20, std::vector<uint8_t>(400, uint8_t(i)));
    }
    Block& block(int slot) { return editor->room.blocks.at(slot); }
};

uint8_t workAt(const Editor& e, int x, int y) { return e.workPicture[static_cast<size_t>(y * 320 + x)]; }

}  // namespace

TEST(StepObject, MovesInFivesAndWrapsAtTheEdges) {
    struct Case {
        int x, y;
        char key;
        int wantX, wantY;
    };
    // A step that would end below 1 goes to the far end, 300 or 200, and one beyond the far end
    // goes to 1. So 5 - 5 = 0 becomes 300, and 300 + 5 = 305 becomes 1. An object may start at 0,
    // but no step here leads back there.
    const Case cases[] = {
        {5, 50, '4', 300, 50}, {10, 50, '4', 5, 50},   {300, 50, '6', 1, 50},  {295, 50, '6', 300, 50},
        {50, 200, '2', 50, 1}, {50, 195, '2', 50, 200}, {50, 5, '8', 50, 200}, {50, 10, '8', 50, 5},
        {0, 0, '4', 300, 0},   {0, 0, '8', 0, 200},
    };
    for (const Case& c : cases) {
        int16_t x = static_cast<int16_t>(c.x), y = static_cast<int16_t>(c.y);
        stepObject(x, y, c.key);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y << " " << c.key;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y << " " << c.key;
    }
}

TEST(StepPicture, WrapsEachWayAtItsOwnEnd) {
    struct Case {
        int kind, step, count, want;
    };
    // Stepping up past the count gives 1 and stepping down below 1 gives the count. A kind above
    // the count is not pulled into range on the way down: 7 becomes 6, though only 3 pictures
    // exist. With no pictures the kind stays as it was.
    const Case cases[] = {
        {3, 1, 3, 1}, {1, -1, 3, 3}, {2, 1, 3, 3}, {2, -1, 3, 1},
        // A freed slot of an opened room may hold a kind beyond the pictures chosen now.
        {7, -1, 3, 6}, {7, 1, 3, 1}, {0, 1, 3, 1}, {0, -1, 3, 3},
        {2, 1, 0, 2}, {2, -1, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepPicture(static_cast<int16_t>(c.kind), c.step, c.count), c.want)
            << c.kind << " " << c.step << " of " << c.count;
}

TEST(PlaceBlocks, StartsAtTheCornerAndStepsThroughThePicturesWithWrap) {
    struct Case {
        const char* keys;
        int kind;
        int x, y;
    };
    // a and d step back and on through the pictures in either case, so "aD" goes from 1 to 3 and
    // back to 1. Keys without a meaning, such as x, y and z, change nothing.
    const Case cases[] = {
        {"\r", 1, 0, 0},        {"a\r", 3, 0, 0},     {"A\r", 3, 0, 0},  {"aD\r", 1, 0, 0},
        {"dd\r", 3, 0, 0},      {"ddd\r", 1, 0, 0},   {"4\r", 1, 300, 0}, {"8\r", 1, 0, 200},
        {"662\r", 1, 10, 5},    {"xyz\r", 1, 0, 0},
    };
    for (const Case& c : cases) {
        BlockFixture f;
        // Enter places the block and moves on to the next free slot, so Escape is needed to end
        // the placing.
        f.type(std::string(c.keys) + "\x1b");
        EXPECT_EQ(placeBlocks(*f.editor), PlacingEnd::ESCAPED) << c.keys;
        const Block& b = f.block(1);
        EXPECT_EQ(b.inUse, -1) << c.keys;
        EXPECT_EQ(b.kind, c.kind) << c.keys;
        EXPECT_EQ(b.x, c.x) << c.keys;
        EXPECT_EQ(b.y, c.y) << c.keys;
        EXPECT_EQ(f.block(2).inUse, 0) << c.keys;
    }
}

TEST(PlaceBlocks, StartsTheNextBlockWhereTheLastOneStood) {
    BlockFixture f;
    // Nine steps of 5 give x 45 and twenty give y 100. Slot 2 takes over that place though it is
    // never filled.
    f.type(std::string(9, '6') + std::string(20, '2') + "\r\x1b");
    placeBlocks(*f.editor);
    EXPECT_EQ(f.block(1).x, 45);
    EXPECT_EQ(f.block(1).y, 100);
    EXPECT_EQ(f.block(2).inUse, 0);
    EXPECT_EQ(f.block(2).x, 45);
    EXPECT_EQ(f.block(2).y, 100);
}

TEST(PlaceBlocks, ReusesAFreedSlotAndLeavesTheNextBlockWhereItIs) {
    BlockFixture f;
    // Slot 3 stands at (60, 30), so one step right gives 65. Its place is not handed on
    // afterwards: slot 4 is in use and must not move, and slot 6, the next free one, stays at 0.
    for (int i = 1; i <= 5; ++i) f.block(i) = {-1, int16_t(i * 20), int16_t(i * 10), 1};
    f.block(3).inUse = 0;
    f.type("6\r\x1b");
    placeBlocks(*f.editor);
    EXPECT_EQ(f.block(3).inUse, -1);
    EXPECT_EQ(f.block(3).x, 65);  // a freed slot keeps its place, and starts from there
    EXPECT_EQ(f.block(3).y, 30);
    EXPECT_EQ(f.block(4).x, 80);
    EXPECT_EQ(f.block(4).y, 40);
    EXPECT_EQ(f.block(6).inUse, 0);
    EXPECT_EQ(f.block(6).x, 0);
}

TEST(PlaceBlocks, EndsAfterTheLastSlot) {
    BlockFixture f;
    // Leaves only the last slot free, so a single Enter fills the table and placing ends without
    // Escape.
    for (int i = 1; i < BLOCK_SLOTS; ++i) f.block(i).inUse = -1;
    f.type("\rX");
    EXPECT_EQ(placeBlocks(*f.editor), PlacingEnd::FINISHED);
    EXPECT_EQ(f.block(BLOCK_SLOTS).inUse, -1);
    EXPECT_FALSE(f.allTyped());  // the X is left for the menu
}

TEST(PlaceBlocks, ShowsTheBlockBeingPlacedOnTheScreenAsOneFrame) {
    BlockFixture f;
    f.editor->backdropPicture.fill(7);
    f.type("6d\x1b");
    placeBlocks(*f.editor);
    EXPECT_EQ(frameCount(*f.pc), 3);  // on entering the slot, then after each key
    // One step right puts the 20 x 20 block on x 5 to 24 and y 0 to 19, and d has changed its
    // picture from 1 to 2.
    EXPECT_EQ(f.screenAt(5, 0), 2);
    EXPECT_EQ(f.screenAt(24, 19), 2);
    EXPECT_EQ(f.screenAt(4, 0), 7);
    EXPECT_EQ(f.screenAt(25, 20), 7);
    EXPECT_EQ(f.block(1).inUse, 0);  // left with Escape: still free
}

TEST(ComposeRoom, DrawsTheTablesInOrderOverTheBackdrop) {
    EditorFixture f;
    Editor& e = *f.editor;
    e.backdropPicture.fill(7);
    e.choice.blocks.count = 1;
    // The second pixel is 0, the transparent colour, so the backdrop must show through at x 11.
    e.choice.blocks.images.at(1) = imageBytes(2, 1, {1, 0});
    e.choice.energyItems.count = 1;
    e.choice.energyItems.images.at(1) = imageBytes(1, 1, {3});
    e.choice.coins.count = 1;
    e.choice.coins.images.at(1) = imageBytes(1, 1, {4});
    e.baddieFrameCount = 1;
    e.baddieFrames = imageBytes(1, 1, {5});
    e.baddieFrames.resize(1029 * 2, 0);
    e.room.blocks.at(1) = {-1, 10, 10, 1};
    e.room.baddies.at(1).inUse = -1;
    e.room.baddies.at(1).startX = 10;
    e.room.baddies.at(1).startY = 10;
    // Shares its place with the coin below, so the pixel there shows which table is drawn later.
    e.room.energyItems.at(1) = {-1, 20, 20, 1, 0};
    e.room.coins.at(1) = {-1, 20, 20, 1, 0};
    e.room.blocks.at(2) = {0, 30, 30, 1};          // free: not drawn
    e.room.coins.at(2) = {-1, 40, 40, 2, 0};       // a picture that was not chosen
    e.room.baddies.at(2).inUse = -1;
    e.room.baddies.at(2).firstFrame = 9;           // a frame that does not exist
    composeRoom(e);
    EXPECT_EQ(workAt(e, 10, 10), 5);  // the baddie covers the block
    EXPECT_EQ(workAt(e, 11, 10), 7);  // the block's transparent pixel shows the backdrop
    EXPECT_EQ(workAt(e, 20, 20), 4);  // the coin covers the energy item
    EXPECT_EQ(workAt(e, 30, 30), 7);
    EXPECT_EQ(workAt(e, 40, 40), 7);
    EXPECT_EQ(workAt(e, 0, 0), 7);
    EXPECT_EQ(f.screenAt(10, 10), 0);  // composing leaves the screen alone
}

TEST(PlaceBlocks, TheArrowKeysMoveAsTheDigitsDo) {
    struct Case {
        std::vector<int> scanCodes;
        int x, y;
    };
    const int UP = 72, DOWN = 80, LEFT = 75, RIGHT = 77, HOME = 71;
    // Home does nothing, so Home then Right gives x 5 and y 0. Up from 0 wraps to 200, as the
    // digit 8 does.
    const Case cases[] = {
        {{RIGHT, RIGHT, DOWN}, 10, 5}, {{LEFT}, 300, 0}, {{UP}, 0, 200}, {{HOME, RIGHT}, 5, 0},
    };
    for (const Case& c : cases) {
        BlockFixture f;
        for (int code : c.scanCodes) {
            pressKey(*f.pc, code);
            releaseKey(*f.pc, code);
        }
        f.type("\r\x1b");
        placeBlocks(*f.editor);
        EXPECT_EQ(f.block(1).x, c.x) << c.x << "," << c.y;
        EXPECT_EQ(f.block(1).y, c.y) << c.x << "," << c.y;
    }
}

TEST(PlaceBlocks, ShowsTheRoomAndTheNewBlockAtOnceOnEnteringASlot) {
    BlockFixture f;
    f.editor->backdropPicture.fill(7);
    f.block(1) = {-1, 100, 100, 3};
    // A free slot keeps its old place and picture, and the new block starts from both, here as
    // picture 2 at (40, 60).
    f.block(2) = {0, 40, 60, 2};
    f.type("\x1b");
    placeBlocks(*f.editor);
    EXPECT_EQ(frameCount(*f.pc), 1);
    EXPECT_EQ(f.screenAt(100, 100), 3);  // the room
    EXPECT_EQ(f.screenAt(40, 60), 2);    // the block of the free slot, where it starts
    EXPECT_EQ(f.screenAt(0, 0), 7);
}
