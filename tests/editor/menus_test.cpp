/*
 * Checks the main, edit and delete menus, the walk through placed objects that deletes them, and
 * the outline drawn around an object. Keys are queued first, then the menu runs until it returns
 * or ends the program by throwing ProgramEnd, and endingStatus turns those two outcomes into a
 * number to compare. A test that queues too few or too many keys would show a different flow, so
 * many also check that none are left. Deleting clears an object's in-use mark and leaves its other
 * fields alone.
 */
#include "editor/menus.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "platform/pc_internal.h"

using namespace editor;

namespace {

// Runs a menu that should end the program; returns the status it ended with, -1 if it
// returned instead.
template <class F>
int endingStatus(F&& menu) {
    // An exception of another type, such as a file error, isn't caught here and fails the test.
    try {
        menu();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return -1;
}

}  // namespace

TEST(DeleteItems, FreesOnYAndMovesOnOnN) {
    struct Case {
        const char* keys;
        bool slot1, slot2;  // in use afterwards
        PlacingEnd end;
    };
    // y or Y frees the object but stays on it, so in yyn the second y changes nothing. n, N, space
    // and Enter move on, and moving past the last object gives FINISHED. Escape stops at once, and
    // x and q do nothing.
    const Case cases[] = {
        {"ynn", false, true, PlacingEnd::FINISHED},  {"yyn ", false, true, PlacingEnd::FINISHED},
        {"nY\r", true, false, PlacingEnd::FINISHED}, {"\x1b", true, true, PlacingEnd::ESCAPED},
        {"xq \x1b", true, true, PlacingEnd::ESCAPED}, {"nyN", true, false, PlacingEnd::FINISHED},
    };
    for (const Case& c : cases) {
        for (bool blocks : {true, false}) {
            EditorFixture f;
            Editor& e = *f.editor;
            f.type(c.keys);
            PlacingEnd end;
            if (blocks) {
                // Slot 2 stays free between the two, so the walk has to skip gaps; the coins below
                // use slots 2 and 4 to show that it needn't start at slot 1.
                e.room.blocks.at(1) = {-1, 10, 10, 1};
                e.room.blocks.at(3) = {-1, 20, 20, 1};
                end = deleteItems(e, e.room.blocks, 20, 20, true);
                EXPECT_EQ(e.room.blocks.at(1).inUse != 0, c.slot1) << c.keys;
                EXPECT_EQ(e.room.blocks.at(3).inUse != 0, c.slot2) << c.keys;
                EXPECT_EQ(e.room.blocks.at(1).x, 10) << c.keys;  // a freed slot keeps its fields
            } else {
                e.room.coins.at(2) = {-1, 10, 10, 1, 5};
                e.room.coins.at(4) = {-1, 20, 20, 1, 5};
                end = deleteItems(e, e.room.coins, 10, 10, false);
                EXPECT_EQ(e.room.coins.at(2).inUse != 0, c.slot1) << c.keys;
                EXPECT_EQ(e.room.coins.at(4).inUse != 0, c.slot2) << c.keys;
            }
            EXPECT_EQ(end, c.end) << c.keys;
            EXPECT_TRUE(f.allTyped()) << c.keys;
        }
    }
}

TEST(DeleteItems, OutlinesTheObjectOnTheScreen) {
    EditorFixture f;
    Editor& e = *f.editor;
    e.room.baddies.at(1).inUse = -1;
    e.room.baddies.at(1).startX = 300;
    e.room.baddies.at(1).startY = 100;
    f.type("\x1b");
    deleteItems(e, e.room.baddies, 32, 32, false);
    EXPECT_EQ(f.screenAt(300, 100), OUTLINE_COLOUR);
    // The 32 x 32 outline spans 300 to 331 across and 100 to 131 down. Its right side lies off the
    // screen, so 319,131 is a point of the bottom line and 310,110 is empty inside.
    EXPECT_EQ(f.screenAt(319, 131), OUTLINE_COLOUR);
    EXPECT_EQ(f.screenAt(300, 131), OUTLINE_COLOUR);
    EXPECT_EQ(f.screenAt(310, 110), 0);
    EXPECT_EQ(f.screenAt(299, 100), 0);
    EXPECT_EQ(f.screenAt(300, 132), 0);
}

TEST(Menus, EndTheProgramOnlyFromTheirQuitKeys) {
    EditorFixture f;
    // In the edit menu 1 ends the program with status 0, while the delete menu ignores it and goes
    // back on 0.
    f.type("1");
    EXPECT_EQ(endingStatus([&] { editMenu(*f.editor); }), 0);
    f.type("x10");
    EXPECT_EQ(endingStatus([&] { deleteMenu(*f.editor); }), -1);  // "1" does nothing there
    EXPECT_TRUE(f.allTyped());
    // 9 opens the delete menu from the edit menu, and the one 0 after it leaves both, so no second
    // 0 is queued.
    f.type("90");
    EXPECT_EQ(endingStatus([&] { editMenu(*f.editor); }), -1);  // the delete menu's "0" leaves both
    f.type("0");
    EXPECT_EQ(endingStatus([&] { mainMenu(*f.editor); }), 0);
}

TEST(Menus, DeleteMenuForgetsTheBackdropAndTheMusicPeriod) {
    EditorFixture f;
    Editor& e = *f.editor;
    e.room.backdropName = "lake";
    e.room.musicIndex = 2;
    e.room.musicPeriod = 70;
    // 7 clears the backdrop and 8 the music period, then 0 leaves. The music index keeps its 2.
    f.type("780");
    deleteMenu(e);
    EXPECT_EQ(e.room.backdropName, "");
    EXPECT_EQ(e.room.musicPeriod, 0);
    EXPECT_EQ(e.room.musicIndex, 2);
}

TEST(Menus, MainMenuSavesAndOpens) {
    EditorFixture f;
    Editor& e = *f.editor;
    // Slot 5 is used on purpose: the file doesn't record slot numbers, so after saving and opening
    // the block sits in slot 1.
    e.room.blocks.at(5) = {-1, 60, 70, 1};
    f.type("2");
    f.type("3");
    f.type("0");
    EXPECT_EQ(endingStatus([&] { mainMenu(e); }), 0);
    EXPECT_EQ(e.room.blocks.at(1), (Block{-1, 60, 70, 1}));  // read back into slot 1
    EXPECT_NE(f.folder.read("test.dat").find("60,70,1"), std::string::npos);
}

TEST(DrawOutline, ClipsToTheScreen) {
    std::array<uint8_t, 64000> screen{};
    drawOutline(screen.data(), -5, 195, 10, 10, 9);
    EXPECT_EQ(screen[195 * 320 + 0], 9);
    EXPECT_EQ(screen[195 * 320 + 4], 9);
    EXPECT_EQ(screen[199 * 320 + 4], 9);
    EXPECT_EQ(screen[196 * 320 + 2], 0);
}

TEST(Menus, AFailedOpenKeepsTheRoomAndGoesBackToTheMainMenuOnAKey) {
    EditorFixture f;
    Editor& e = *f.editor;
    e.room.blocks.at(1) = {-1, 60, 70, 1};
    f.type("3");   // no test.dat
    f.type("q");   // the key that ends the notice
    f.type("0");
    EXPECT_EQ(endingStatus([&] { mainMenu(e); }), 0);
    // The failed open mustn't clear the room first, or the unsaved block would be lost.
    EXPECT_EQ(e.room.blocks.at(1), (Block{-1, 60, 70, 1}));
    EXPECT_TRUE(f.allTyped());
}

TEST(Menus, TheMainMenusOwnEntriesComeBackToIt) {
    EditorFixture f;
    // Edges and back; a level room with no level, said and passed with a key; a try with
    // no level, the same.
    f.type("40");
    f.type("5 ");
    f.type("6 ");
    f.type("0");
    EXPECT_EQ(endingStatus([&] { mainMenu(*f.editor); }), 0);
    EXPECT_TRUE(f.allTyped());
    // Going into the edges and straight back mustn't give the room a section, which would then be
    // saved.
    EXPECT_FALSE(f.editor->room.hasEdges);
}

TEST(DeleteItems, TheTitleLineNamesTheObjectAndWhatAKeyDoes) {
    EditorFixture f;
    Editor& e = *f.editor;
    e.room.coins.at(3) = {-1, 15, 25, 1, 5};
    f.type("\x1b");
    deleteItems(e, e.room.coins, 10, 10, false);
    // The number in the title is the slot, 3, and not the position among the coins in use, which
    // would be 1.
    EXPECT_EQ(f.pc->title.line, "delete cash 3 at 15,25? y frees it, n keeps it");
    // After y the walk stays on the freed coin, so its message is still in the title when Escape
    // ends the call.
    f.type("y\x1b");
    deleteItems(e, e.room.coins, 10, 10, false);
    EXPECT_EQ(f.pc->title.line, "cash 3 at 15,25 freed");
}
