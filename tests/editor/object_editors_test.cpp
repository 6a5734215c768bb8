/*
 * Drives the editor's object-placing screens with scripted keys and checks what they leave behind.
 * A test queues its keys on a fresh EditorFixture before it calls the screen, because the screen
 * takes its input from that queue. The results are then read from the baddie, the editor or the
 * room's slot tables, which count from 1 and mark a slot in use with -1 and a free one with 0.
 * Where allTyped() is checked, it shows that the screen consumed the whole script.
 */
#include "editor/object_editors.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/editor_helpers.h"

using namespace editor;

namespace {

// Values for every prompt that are all accepted: move type to speed.
const std::vector<int> ACCEPTED = {1, 0, 0, 0, 3, 0, 0, 300, 200, 0, 0, 5};

std::vector<int> then(std::vector<int> first, const std::vector<int>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Two chosen baddie kinds of 3 and 5 frames.
void chooseTwoKinds(Editor& e) {
    e.choice.baddieKindCount = 2;
    e.choice.baddieKinds.at(1) = {"three", 3, 1};
    // The first frame follows on from the kind before: kind 1 takes frames 1 to 3, so kind 2
    // starts at 1 + 3 = 4.
    e.choice.baddieKinds.at(2) = {"five", 5, 4};
}

}  // namespace

TEST(AskBaddieValues, StartsAgainAtMoveTypeOnAValueOutOfRange) {
    struct Case {
        const char* what;
        std::vector<int> typed;
    };
    const Case cases[] = {
        {"move type 9", then({9}, ACCEPTED)},
        {"move type 0", then({0}, ACCEPTED)},
        {"val 400 after move type 1", then({1, 400}, ACCEPTED)},
        {"val -301", then({1, -301}, ACCEPTED)},
        {"kill 1", then({1, 0, 1}, ACCEPTED)},
        {"left x -33", then({1, 0, 0, 0, 3, -33}, ACCEPTED)},
        {"up y -33", then({1, 0, 0, 0, 3, 0, -33}, ACCEPTED)},
        {"right x 321", then({1, 0, 0, 0, 3, 0, 0, 321}, ACCEPTED)},
        {"down y 201", then({1, 0, 0, 0, 3, 0, 0, 300, 201}, ACCEPTED)},
        {"badtype 3", then({1, 0, 0, 0, 3, 0, 0, 300, 200, 3}, ACCEPTED)},
        {"delay -1", then({1, 0, 0, 0, 3, 0, 0, 300, 200, 0, -1}, ACCEPTED)},
        {"speed 201", then({1, 0, 0, 0, 3, 0, 0, 300, 200, 0, 0, 201}, ACCEPTED)},
        {"speed -1", then({1, 0, 0, 0, 3, 0, 0, 300, 200, 0, 0, -1}, ACCEPTED)},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        Baddie b;
        f.typeLines(c.typed);
        askBaddieValues(*f.editor, b);
        // Tells a full restart from a repeated prompt: if speed 201 led to a second speed prompt
        // alone, the 1 that follows would be taken as the speed and eleven lines would be left
        // over.
        EXPECT_TRUE(f.allTyped()) << c.what;
        EXPECT_EQ(b.inUse, -1) << c.what;
        EXPECT_EQ(b.moveType, 1) << c.what;
        EXPECT_EQ(b.frameSpan, 3) << c.what;
        EXPECT_EQ(b.rightX, 300) << c.what;
        EXPECT_EQ(b.speed, 5) << c.what;
    }
}

TEST(AskBaddieValues, AcceptsTheBoundsAndStoresEveryField) {
    EditorFixture f;
    Baddie b;
    f.typeLines({8, -300, -1, 77, 12, -32, -32, 320, 200, 2, 0, 200});
    askBaddieValues(*f.editor, b);
    EXPECT_TRUE(f.allTyped());
    const std::vector<int> got = {b.moveType, b.value, b.killable, b.shoots, b.frameSpan, b.leftX,
                                  b.upY,      b.rightX, b.downY,  b.badType, b.delay,    b.speed};
    EXPECT_EQ(got, (std::vector<int>{8, -300, -1, 77, 12, -32, -32, 320, 200, 2, 0, 200}));
    EXPECT_EQ(b.inUse, -1);
}

TEST(AskBaddieValues, AnswersANonNumberAndAsksTheSamePromptAgain) {
    EditorFixture f;
    Baddie b;
    f.type("two\r");
    f.typeLines(ACCEPTED);
    askBaddieValues(*f.editor, b);
    EXPECT_TRUE(f.allTyped());
    EXPECT_EQ(b.moveType, 1);
    EXPECT_EQ(b.speed, 5);
}

TEST(PlaceBaddies, StepsTheKindAndProposesItsFramesLessOne) {
    struct Case {
        const char* keys;
        int kind;
        int firstFrame;
        int proposed;
    };
    // Stepping goes round the chosen kinds and does not come back to 0: DDD runs 0, 1, 2, 1, and A
    // from 0 goes to 2. The proposal is the kind's frames less one, 3 - 1 = 2 or 5 - 1 = 4, and -1
    // while no kind is selected.
    const Case cases[] = {
        {"", 0, 1, -1},  {"D", 1, 1, 2},   {"DD", 2, 4, 4}, {"d", 1, 1, 2},
        {"A", 2, 4, 4},  {"aa", 1, 1, 2},  {"DDD", 1, 1, 2}, {"Da", 2, 4, 4},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        chooseTwoKinds(*f.editor);
        f.type(std::string(c.keys) + "\r");
        f.typeLines(ACCEPTED);
        f.type("\x1b");
        placeBaddies(*f.editor);
        EXPECT_TRUE(f.allTyped()) << c.keys;
        EXPECT_EQ(f.editor->baddieKind, c.kind) << c.keys;
        EXPECT_EQ(proposedFrameSpan(*f.editor), c.proposed) << c.keys;
        const Baddie& b = f.editor->room.baddies.at(1);
        EXPECT_EQ(b.inUse, -1) << c.keys;
        EXPECT_EQ(b.firstFrame, c.firstFrame) << c.keys;
    }
}

TEST(PlaceBaddies, CarriesTheKindOverToTheNextBaddieAndTheNextUse) {
    EditorFixture f;
    chooseTwoKinds(*f.editor);
    f.type("DD\r");
    f.typeLines(ACCEPTED);
    f.type("\x1b");
    placeBaddies(*f.editor);
    // The kind is still 2 from the first use, so A steps it to 1; from a kind reset to 0 it would
    // have gone to 2.
    f.type("A\x1b");
    placeBaddies(*f.editor);
    EXPECT_EQ(f.editor->baddieKind, 1);
    // Slot 2 has its first frame although it was never put down: stepping the kind writes to the
    // baddie being positioned, and inUse stays 0 until return.
    EXPECT_EQ(f.editor->room.baddies.at(2).firstFrame, 1);
    EXPECT_EQ(f.editor->room.baddies.at(2).inUse, 0);
}

TEST(PlaceBaddies, LeavesEverythingWithNoKindChosen) {
    EditorFixture f;
    f.type("DDA\x1b");
    placeBaddies(*f.editor);
    EXPECT_EQ(f.editor->baddieKind, 0);
    EXPECT_EQ(f.editor->room.baddies.at(1).firstFrame, 1);
}

TEST(PlaceEnergy, StartsEveryNewItemAtFourFour) {
    EditorFixture f;
    Editor& e = *f.editor;
    e.choice.energyItems.count = 5;
    f.type("66622\r300\r");  // the first item moves away; the second still starts at (4, 4)
    f.type("\r150\r\x1b");
    placeEnergy(e);
    // Each 6 moves the item 5 to the right and each 2 moves it 5 down: 4 + 3 * 5 = 19 and 4 + 2 *
    // 5 = 14.
    EXPECT_EQ(e.room.energyItems.at(1).x, 19);
    EXPECT_EQ(e.room.energyItems.at(1).y, 14);
    EXPECT_EQ(e.room.energyItems.at(1).value, 300);
    EXPECT_EQ(e.room.energyItems.at(2).x, 4);
    EXPECT_EQ(e.room.energyItems.at(2).y, 4);
    EXPECT_EQ(e.room.energyItems.at(2).kind, 4);
    EXPECT_EQ(e.room.energyItems.at(2).value, 150);
    EXPECT_EQ(e.room.energyItems.at(2).inUse, -1);
}

TEST(PlaceEnergy, StartsWithTheLastChosenPictureWhenFewerThanFourWereChosen) {
    struct Case {
        int chosen;
        int kind;
    };
    // The starting picture is the number chosen, held between 1 and 4: 0 gives 1, 3 gives 3 and 5
    // gives 4.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{5, 4}}) {
        EditorFixture f;
        f.editor->choice.energyItems.count = c.chosen;
        f.type("\r1\r\x1b");
        placeEnergy(*f.editor);
        EXPECT_EQ(f.editor->room.energyItems.at(1).kind, c.kind) << c.chosen;
    }
}

TEST(PlaceCoins, StoresTheValueAsTyped) {
    struct Case {
        const char* typed;
        int value;
    };
    // A negative value is stored as it is. A word, or 99999, which is past the 16-bit limit of
    // 32767, is not stored, and the next line typed is taken instead.
    const Case cases[] = {{"250\r", 250}, {"-7\r", -7}, {"lots\r100\r", 100}, {"99999\r5\r", 5}};
    for (const Case& c : cases) {
        EditorFixture f;
        f.editor->choice.coins.count = 1;
        f.type(std::string("\r") + c.typed + "\x1b");
        placeCoins(*f.editor);
        EXPECT_TRUE(f.allTyped()) << c.typed;
        EXPECT_EQ(f.editor->room.coins.at(1).value, c.value) << c.typed;
        EXPECT_EQ(f.editor->room.coins.at(1).inUse, -1) << c.typed;
    }
}

TEST(PlaceBackItems, PlacesWithoutAskingAnything) {
    EditorFixture f;
    f.editor->choice.backItems.count = 2;
    // The d steps from picture 1 to 2 for the first item. The second return places an item with
    // picture 1 again, so the picture is not carried over as a baddie's kind is.
    f.type("d\r\r\x1b");
    placeBackItems(*f.editor);
    EXPECT_TRUE(f.allTyped());
    EXPECT_EQ(f.editor->room.backItems.at(1).kind, 2);
    EXPECT_EQ(f.editor->room.backItems.at(2).kind, 1);
    EXPECT_EQ(f.editor->room.backItems.at(2).inUse, -1);
}
