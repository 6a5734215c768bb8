/*
 * Checks how a room is written to and read from its text file of tagged sections. The saving tests
 * compare the written text; the opening tests feed handmade or saved files to openRoom or
 * openRoomFile and look at the editor afterwards. Slot numbers are not stored, so a round trip has
 * to fill its slots from 1 without gaps. Opening does not take over the file's picture lists, so
 * an editor that is to write them back must choose the same pictures itself. A failed open leaves
 * the room as it was and waits for a key, which must be queued beforehand.
 */
#include "editor/room_file.h"

#include <gtest/gtest.h>

#include "editor/browsers.h"
#include "editor/canvas.h"
#include "editor/catalogue.h"
#include "editor/editor_helpers.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "shared/record_file.h"

using namespace editor;

namespace {

void choosePictures(Editor& e, ChosenPictures& pictures, std::initializer_list<const char*> names) {
    (void)e;
    for (const char* name : names) {
        // Counts first and then writes at the new count, so the first name lands in slot 1 and a
        // second call would append.
        pictures.count += 1;
        pictures.names.at(pictures.count) = name;
    }
}

// One chosen picture of each kind, one baddie kind of 3 frames.
void chooseOneOfEach(Editor& e) {
    choosePictures(e, e.choice.backItems, {"bush"});
    choosePictures(e, e.choice.blocks, {"brick"});
    choosePictures(e, e.choice.energyItems, {"heart"});
    choosePictures(e, e.choice.coins, {"coin"});
    e.choice.baddieKindCount = 1;
    e.choice.baddieKinds.at(1) = {"bat", 3, 1};
}

// Position and first frame are the caller's, the rest is fixed. A saved record holds the fields in
// this order without inUse: baddieAt(100, 50, 1) becomes
// 100,50,2,-40,-1,1,1,2,-32,10,320,200,1,3,200.
Baddie baddieAt(int x, int y, int firstFrame) {
    Baddie b;
    b.inUse = -1;
    b.startX = int16_t(x);
    b.startY = int16_t(y);
    b.moveType = 2;
    b.value = -40;
    b.killable = -1;
    b.shoots = 1;
    b.firstFrame = int16_t(firstFrame);
    b.frameSpan = 2;
    b.leftX = -32;
    b.upY = 10;
    b.rightX = 320;
    b.downY = 200;
    b.badType = 1;
    b.delay = 3;
    b.speed = 200;
    return b;
}

std::string lines(std::initializer_list<const char*> records) {
    std::string text;
    // The last record ends in CR LF too, as in a saved file, so results can be joined with + and
    // compared whole.
    for (const char* r : records) text += std::string(r) + "\r\n";
    return text;
}

}  // namespace

TEST(SaveRoom, WritesAnEmptyRoomWithItsPictureLists) {
    EditorFixture f;
    chooseOneOfEach(*f.editor);
    saveRoom(*f.editor);
    // An object section holds its tag, the number of pictures, a record for each picture and then
    // the number of objects, here 0. These sections are written even when nothing is placed, but
    // [edges] is left out of a room that has none.
    EXPECT_EQ(f.folder.read("test.dat"),
              lines({"\"[backround]\"", "\"\"", "\"[midi]\"", "\"\",0", "\"[back]\"", "1", "\"bush\",1", "0",
                     "\"[blocks]\"", "1", "\"brick\",1", "0", "\"[energy]\"", "1", "\"heart\",1", "0", "\"[coins]\"",
                     "1", "\"coin\",1", "0", "\"[bad]\"", "1", "\"bat\",1", "0"}));
}

TEST(SaveRoom, WritesTheSlotsInUseInSlotOrderUnderTheirCount) {
    EditorFixture f;
    Editor& e = *f.editor;
    chooseOneOfEach(e);
    e.room.blocks.at(1) = {-1, 10, 20, 1};
    e.room.blocks.at(2) = {-1, 30, 40, 1};
    e.room.blocks.at(3) = {0, 50, 60, 1};  // freed
    e.room.blocks.at(4) = {-1, 70, 80, 1};
    // Slot 7 becomes the first and only coin record: the file keeps the order of the slots, not
    // their numbers.
    e.room.coins.at(7) = {-1, 5, 6, 1, 250};
    e.room.baddies.at(2) = baddieAt(100, 50, 1);
    saveRoom(e);
    const std::string text = f.folder.read("test.dat");
    // The count is 3 because the freed slot 3 is skipped, and the record of slot 4 directly
    // follows that of slot 2.
    EXPECT_NE(text.find("\"[blocks]\"\r\n1\r\n\"brick\",1\r\n3\r\n10,20,1\r\n30,40,1\r\n70,80,1\r\n\"[energy]\""),
              std::string::npos);
    EXPECT_NE(text.find("\"[coins]\"\r\n1\r\n\"coin\",1\r\n1\r\n5,6,1,250\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"[bad]\"\r\n1\r\n\"bat\",1\r\n1\r\n100,50,2,-40,-1,1,1,2,-32,10,320,200,1,3,200\r\n"),
              std::string::npos);
}

TEST(SaveRoom, WritesEachBaddieKindWithItsFirstFrame) {
    EditorFixture f;
    Editor& e = *f.editor;
    e.choice.baddieKindCount = 2;
    e.choice.baddieKinds.at(1) = {"three", 3, 1};
    e.choice.baddieKinds.at(2) = {"four", 4, 4};
    saveRoom(e);
    // The number after a kind is its first frame, 1 and then 1 + 3 = 4, not a running number.
    EXPECT_NE(f.folder.read("test.dat").find("\"[bad]\"\r\n2\r\n\"three\",1\r\n\"four\",4\r\n0\r\n"),
              std::string::npos);
}

TEST(SaveRoom, WritesTheBackdropAndTheMusicChosen) {
    struct Case {
        int musicIndex;
        const char* midi;
    };
    // Index 0 means no song and 3 lies past the two in the catalogue. Both give an empty name,
    // while the period 62 is written in each case.
    for (const Case c : {Case{0, "\"\",62"}, Case{2, "\"dusk\",62"}, Case{3, "\"\",62"}}) {
        EditorFixture f;
        Editor& e = *f.editor;
        e.catalogue.musicNames.count = 2;
        e.catalogue.musicNames.names.at(1) = "caves";
        e.catalogue.musicNames.names.at(2) = "dusk";
        e.room.musicIndex = int16_t(c.musicIndex);
        e.room.musicPeriod = 62;
        e.room.backdropName = "lake";
        saveRoom(e);
        const std::string expected = lines({"\"[backround]\"", "\"lake\"", "\"[midi]\"", c.midi, "\"[back]\""});
        EXPECT_EQ(f.folder.read("test.dat").substr(0, expected.size()), expected) << c.musicIndex;
    }
}

TEST(OpenRoom, ReadsASavedRoomBackToTheSameRoom) {
    EditorFixture f;
    Editor& e = *f.editor;
    chooseOneOfEach(e);
    for (int i = 1; i <= 3; ++i) e.room.blocks.at(i) = {-1, int16_t(i * 20), int16_t(i * 5), 1};
    // Fills the back item table to its last slot, and takes negative y values through the file as
    // well.
    for (int i = 1; i <= BACK_SLOTS; ++i) e.room.backItems.at(i) = {-1, int16_t(i), int16_t(-i), 2};
    e.room.energyItems.at(1) = {-1, 4, 4, 4, 300};
    e.room.coins.at(1) = {-1, 150, 190, 1, -5};
    e.room.coins.at(2) = {-1, 155, 190, 1, 100};
    e.room.baddies.at(1) = baddieAt(100, 50, 1);
    e.room.baddies.at(2) = baddieAt(-32, 200, 4);
    e.room.musicPeriod = 55;
    saveRoom(e);
    const EditorRoom saved = e.room;

    EditorFixture g;
    std::filesystem::copy_file(f.folder.path / "test.dat", g.folder.path / "test.dat");
    openRoom(*g.editor);
    const EditorRoom& read = g.editor->room;
    EXPECT_EQ(read.blocks.items, saved.blocks.items);
    EXPECT_EQ(read.backItems.items, saved.backItems.items);
    EXPECT_EQ(read.energyItems.items, saved.energyItems.items);
    EXPECT_EQ(read.coins.items, saved.coins.items);
    EXPECT_EQ(read.baddies.items, saved.baddies.items);
    EXPECT_EQ(read.musicPeriod, 55);
    EXPECT_EQ(g.editor->choice.blocks.count, 0);  // picture lists are read over
}

TEST(OpenRoom, OverwritesOnlyTheSlotsTheFileHolds) {
    EditorFixture f;
    Editor& e = *f.editor;
    for (int i = 1; i <= 5; ++i) e.room.baddies.at(i) = baddieAt(i, i, 1);
    // The section announces no kinds and two baddies, so slots 1 and 2 are replaced and 3 to 5
    // keep theirs; opening does not clear the table first.
    f.folder.write("test.dat", lines({"\"[midi]\"", "\"\",70", "\"[bad]\"", "0", "2", "90,0,1,0,0,0,1,0,0,0,0,0,0,0,0",
                                      "91,0,1,0,0,0,1,0,0,0,0,0,0,0,0"}));
    openRoom(e);
    EXPECT_EQ(e.room.baddies.at(1).startX, 90);
    EXPECT_EQ(e.room.baddies.at(2).startX, 91);
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(e.room.baddies.at(i), baddieAt(i, i, 1)) << i;
    EXPECT_EQ(e.room.musicPeriod, 70);
}

TEST(OpenRoom, ReadsSectionsRunningOnWithoutTags) {
    struct Case {
        const char* what;
        std::string text;
        int blocks, energy, coins, baddies;
    };
    // Without tags the sections follow in the order blocks, energy items, coins, baddies, each
    // with a picture count, an object count and its objects. Here 0, 1 and 5,5,1 make one block,
    // and 0, 2 and the next two records make the coins.
    const std::string blockEnergyCoinBad = lines({"0", "1", "5,5,1", "0", "1", "6,6,1,300", "0", "2", "7,7,1,10",
                                                  "8,8,1,20", "0", "1", "9,9,1,0,0,0,1,0,0,0,0,0,0,0,0"});
    // In the last row the count promises three pictures, but the first record already carries the
    // number 3 and ends the list. The 1 after it is then the number of blocks, not another
    // picture.
    const Case cases[] = {
        {"[block] runs on to the baddies", "\"[block]\"\r\n" + blockEnergyCoinBad, 1, 1, 2, 1},
        {"[back] runs on to the baddies", "\"[back]\"\r\n0\r\n0\r\n" + blockEnergyCoinBad, 1, 1, 2, 1},
        {"[cash] reads coins and baddies",
         lines({"\"[cash]\"", "0", "1", "7,7,1,10", "0", "1", "9,9,1,0,0,0,1,0,0,0,0,0,0,0,0"}), 0, 0, 1, 1},
        {"[energy] then a tag", lines({"\"[energy]\"", "0", "1", "6,6,1,300", "\"[coins]\"", "0", "1", "7,7,1,10"}), 0,
         1, 1, 0},
        {"[edges] and unknown tags are passed over", lines({"\"[edges]\"", "\"[stuff]\"", "\"[coins]\"", "0", "0"}), 0,
         0, 0, 0},
        {"a picture record numbered 3 of 3 ends the list", lines({"\"[blocks]\"", "3", "\"a\",3", "1", "5,5,1"}), 1, 0,
         0, 0},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        f.folder.write("test.dat", c.text);
        openRoom(*f.editor);
        const EditorRoom& r = f.editor->room;
        EXPECT_EQ(r.blocks.at(1).inUse != 0, c.blocks > 0) << c.what;
        EXPECT_EQ(r.energyItems.at(1).inUse != 0, c.energy > 0) << c.what;
        // The expected count serves as the slot to look at: with 2 the second coin must be in use,
        // and with 0 slot 1 is checked to be free.
        EXPECT_EQ(r.coins.at(c.coins > 0 ? c.coins : 1).inUse != 0, c.coins > 0) << c.what;
        EXPECT_EQ(r.baddies.at(1).inUse != 0, c.baddies > 0) << c.what;
        if (c.coins == 2) {
            EXPECT_EQ(r.coins.at(2).value, 20) << c.what;
        }
    }
}

TEST(OpenRoom, ReadsAndDropsObjectsBeyondATable) {
    EditorFixture f;
    std::string text = "\"[back]\"\r\n0\r\n25\r\n";
    // The x of each item is its number, so the last slot must hold an x of BACK_SLOTS. The records
    // beyond it still have to be consumed, or the [blocks] section behind them would be read out
    // of step.
    for (int i = 1; i <= 25; ++i) text += std::to_string(i) + ",1,1\r\n";
    text += lines({"\"[blocks]\"", "0", "1", "99,98,1"});
    f.folder.write("test.dat", text);
    openRoom(*f.editor);
    EXPECT_EQ(f.editor->room.backItems.at(BACK_SLOTS).x, BACK_SLOTS);
    EXPECT_EQ(f.editor->room.blocks.at(1).x, 99);
}

TEST(OpenRoom, AFileThatCannotBeReadLeavesTheRoomAndSaysWhyUntilAKey) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
        const char* message;
    };
    // The second row announces two blocks and gives one, the third has 40000, above the 16-bit
    // limit of 32767, and the fourth announces two openings and gives one pair. That last file has
    // already delivered the block 7,7,1 by then, which must not reach the room either.
    const Case cases[] = {
        {"no test.dat", nullptr, "File not found"},
        {"a file ending inside a section", "\"[blocks]\"\r\n0\r\n2\r\n1,1,1\r\n", "Input past end of file"},
        {"a number beyond 16 bits", "\"[blocks]\"\r\n0\r\n1\r\n1,40000,1\r\n", "Overflow"},
        {"edges ending in a group", "\"[blocks]\"\r\n0\r\n1\r\n7,7,1\r\n\"[edges]\"\r\n\"left\",2\r\n1,2\r\n",
         "Input past end of file"},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        Editor& e = *f.editor;
        e.room.blocks.at(1) = {-1, 60, 70, 2};
        e.room.backdropName = "lake";
        if (c.text) f.folder.write("test.dat", c.text);
        try {
            // Opening belongs inside the try, because a missing file throws here, before anything
            // is read. The scratch room takes what is read ahead of the failure, so the editor's
            // own room is unchanged for the second half.
            RecordFile file = openRecordFile(gameFolder(*f.pc), "test.dat", RecordMode::READ);
            EditorRoom scratch;
            bool backdrop = false;
            readRoomInto(e, file, scratch, backdrop);
            ADD_FAILURE() << c.what;
        } catch (const BasicError& failure) {
            EXPECT_STREQ(failure.what(), c.message) << c.what;
        }

        f.type("x1");
        EXPECT_FALSE(openRoomFile(e, "test.dat")) << c.what;
        EXPECT_EQ(e.room.blocks.at(1), (Block{-1, 60, 70, 2})) << c.what;
        EXPECT_EQ(e.room.blocks.at(2).inUse, 0) << c.what;
        EXPECT_EQ(e.room.backdropName, "lake") << c.what;
        EXPECT_EQ(f.pc->title.line, std::string("cannot open test.dat: ") + c.message) << c.what;
        EXPECT_EQ(f.pc->script.untimed.size(), 1u) << c.what << ": one key ends the notice";
        EXPECT_GT(f.textPixelsInRow(1), 0) << c.what << ": the file's name at the top";
        EXPECT_GT(f.textPixelsInRow(2), 0) << c.what << ": the message under it";
    }
}

TEST(OpenRoom, EndsOnFilesOfStrayCharacters) {
    for (const char* text : {"", "   ", "\n\n\n", ",,,,", "\r\n\r\n", "\"[bad]\"\r\n-5\r\n-5\r\n", "\"", "x,y,z"}) {
        EditorFixture f;
        f.folder.write("test.dat", text);
        f.type("x");  // ends a notice, should there be one
        openRoom(*f.editor);
        // The rows may differ in whether a notice appears, so the test asks just that the open
        // returns and places no baddie; a count of -5 gives none.
        EXPECT_EQ(f.editor->room.baddies.at(1).inUse, 0) << text;
    }
}

namespace {

// A catalogue of two backdrops "a" and "b" (pictures of colours 1 and 2, palettes giving
// entry 0 a red of 11 and 12) and two songs "caves" and "dusk".
struct CatalogueFixture : EditorFixture {
    CatalogueFixture() {
        Catalogue& c = editor->catalogue;
        c.backdropDir = "bd\\";
        c.backdropNames.count = 2;
        for (int i = 1; i <= 2; ++i) {
            const std::string name(1, char('a' + i - 1));
            c.backdropNames.names.at(i) = name;
            // Built from a list of chars, because a string literal would be cut at its first zero
            // byte. The 64000 bytes after this header are 320 * 200 pixels of one colour, i.
            std::string picture = {char(0xFD), 0, 0, 0, 0, char(0x00), char(0xFA)};
            folder.write("bd/" + name + ".bin", picture + std::string(64000, char(i)));
            std::string palette = std::to_string(10 + i) + "\r\n";
            for (int e = 1; e <= 82; ++e) palette += "-1\r\n";
            folder.write("bd/" + name + ".pal", palette);
        }
        c.musicNames.count = 2;
        c.musicNames.names.at(1) = "caves";
        c.musicNames.numbers.at(1) = 55;
        c.musicNames.names.at(2) = "dusk";
        c.musicNames.numbers.at(2) = 70;
    }
    // The "[backround]" and "[midi]" records of the room as saved now.
    std::string savedHead() {
        // Saving overwrites test.dat, so a test calls this once it is done with the file it
        // opened.
        saveRoom(*editor);
        const std::string text = folder.read("test.dat");
        // The bracket right after "back" keeps this from matching "[backround]".
        return text.substr(0, text.find("\"[back]\""));
    }
};

}  // namespace

TEST(OpenRoom, TakesTheRoomsBackdropAndMusicAndSavesThemBack) {
    struct Case {
        const char* what;
        std::string text;
        const char* backdrop;
        uint8_t picture;  // backdropPicture after the open
        int red;          // palette entry 0
        int musicIndex;
        std::string saved;
    };
    const std::string before = lines({"\"[backround]\"", "\"a\"", "\"[midi]\"", "\"caves\",55"});
    // The rows show what a second file replaces and what it leaves. An empty backdrop name clears
    // the picture to 0 but keeps the red of 11 from a's palette. The unlisted storm gives index 0,
    // yet its name and its 30 are saved again.
    const Case cases[] = {
        {"a listed backdrop and song", lines({"\"[backround]\"", "\"b\"", "\"[midi]\"", "\"dusk\",3"}), "b", 2, 12, 2,
         lines({"\"[backround]\"", "\"b\"", "\"[midi]\"", "\"dusk\",3"})},
        {"no backdrop, no song", lines({"\"[backround]\"", "\"\"", "\"[midi]\"", "\"\",0"}), "", 0, 11, 0,
         lines({"\"[backround]\"", "\"\"", "\"[midi]\"", "\"\",0"})},
        {"a song the catalogue does not list is written back", lines({"\"[midi]\"", "\"storm\",30"}), "a", 1, 11, 0,
         lines({"\"[backround]\"", "\"a\"", "\"[midi]\"", "\"storm\",30"})},
        {"a room without the sections keeps them", lines({"\"[bad]\"", "0", "0"}), "a", 1, 11, 1, before},
    };
    for (const Case& c : cases) {
        CatalogueFixture f;
        Editor& e = *f.editor;
        f.folder.write("test.dat", before);
        openRoom(e);  // the room had backdrop "a" and "caves"
        f.folder.write("test.dat", c.text);
        openRoom(e);
        EXPECT_EQ(e.room.backdropName, c.backdrop) << c.what;
        EXPECT_EQ(e.backdropPicture[32000], c.picture) << c.what;
        EXPECT_EQ(currentPalette(*f.pc)[0].r, c.red) << c.what;
        EXPECT_EQ(e.room.musicIndex, c.musicIndex) << c.what;
        EXPECT_EQ(f.savedHead(), c.saved) << c.what;
        EXPECT_TRUE(f.allTyped()) << c.what;
    }
}

TEST(OpenRoom, ShowsTheOpenedRoomOnItsBackdropInTheEditors) {
    CatalogueFixture f;
    f.folder.write("test.dat", lines({"\"[backround]\"", "\"b\""}));
    openRoom(*f.editor);
    composeRoom(*f.editor);
    // Nothing is placed in this room, so the pixel at row 100, column 100 shows the bare backdrop
    // b, which is filled with 2.
    EXPECT_EQ(f.editor->workPicture[100 * 320 + 100], 2);
}

TEST(OpenRoom, ABackdropThatCannotBeLoadedLeavesTheRoomOpenOnBlack) {
    CatalogueFixture f;
    std::filesystem::remove(f.folder.path / "bd" / "b.bin");
    f.folder.write("test.dat", lines({"\"[backround]\"", "\"b\"", "\"[blocks]\"", "0", "1", "5,6,1"}));
    f.type(" ");
    // True although a notice appears: the room itself was read and just its picture is missing.
    // The queued space ends that notice.
    EXPECT_TRUE(openRoomFile(*f.editor, "test.dat"));
    EXPECT_EQ(f.editor->room.backdropName, "b");  // kept, so a save writes it back
    EXPECT_EQ(f.editor->room.blocks.at(1).x, 5);
    EXPECT_EQ(f.editor->backdropPicture[32000], 0);
    EXPECT_EQ(f.pc->title.line, "backdrop b cannot be shown: File not found");
    EXPECT_TRUE(f.allTyped());
}

TEST(OpenRoom, TheMusicBrowserForgetsASongTheCatalogueDoesNotList) {
    CatalogueFixture f;
    f.folder.write("test.dat", lines({"\"[midi]\"", "\"storm\",30"}));
    openRoom(*f.editor);
    f.type(" ");
    chooseMusic(*f.editor);
    // One space settles on the first song listed. Its name replaces storm, while the period stays
    // at the file's 30 and does not become the 55 beside caves in the catalogue.
    EXPECT_EQ(f.savedHead(), lines({"\"[backround]\"", "\"\"", "\"[midi]\"", "\"caves\",30"}));
}

TEST(OpenRoom, KeepsTheEdgesAndSavesThemBackAfterTheBaddies) {
    struct Case {
        const char* what;
        std::string edges;
    };
    // A group gives an edge and its number of openings, then a pair for each: "up",2 is followed
    // by 10,40 and 200,230. The order of the groups and an unknown name have to come through a
    // save unchanged.
    const Case cases[] = {
        {"four groups", lines({"\"[edges]\"", "\"left\",1", "120,168", "\"right\",0", "\"up\",2", "10,40", "200,230",
                               "\"down\",0"})},
        {"groups in another order", lines({"\"[edges]\"", "\"down\",1", "5,50", "\"up\",0", "\"left\",0", "\"right\",0"})},
        {"a group of no edge's name", lines({"\"[edges]\"", "\"left\",0", "\"north\"", "\"up\",0", "\"down\",0"})},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        chooseOneOfEach(*f.editor);
        saveRoom(*f.editor);
        const std::string plain = f.folder.read("test.dat");
        // The editor's own room with the section first: it comes back at the end.
        EditorFixture g;
        chooseOneOfEach(*g.editor);
        g.folder.write("test.dat", c.edges + plain);
        openRoom(*g.editor);
        saveRoom(*g.editor);
        EXPECT_EQ(g.folder.read("test.dat"), plain + c.edges) << c.what;
    }
}

TEST(ChooseGraphics, ABaddieKindWithoutFramesCannotBeTaken) {
    EditorFixture f;
    Editor& e = *f.editor;
    e.catalogue.spriteDir = "spr\\";
    e.catalogue.baddieNames.count = 2;
    e.catalogue.baddieNames.names.at(1) = "none";
    e.catalogue.baddieNames.names.at(2) = "bat";
    f.folder.write("spr/none", "0,0\r\n" + textImage(4, 4, 1, 605));
    f.folder.write("spr/bat", baddieFile(3, 40));
    f.type(" 6 \r");  // space on the kind without frames, then on the bat
    chooseGraphics(e, ObjectKind::BADDIE);
    ASSERT_EQ(e.choice.baddieKindCount, 1);
    EXPECT_EQ(e.choice.baddieKinds.at(1).name, "bat");

    // And what it saves reads back.
    loadChosenGraphics(e);
    e.room.baddies.at(1).inUse = -1;
    saveRoom(e);
    EditorFixture g;
    std::filesystem::copy_file(f.folder.path / "test.dat", g.folder.path / "test.dat");
    EXPECT_TRUE(openRoomFile(*g.editor, "test.dat"));
    EXPECT_EQ(g.editor->room.baddies.at(1).inUse, -1);
}

namespace {

// The chosen pictures a room's image lists name, in their order, as many as the editor
// lets an author choose; true when it could choose them all.
bool chooseAsTheRoomLists(Editor& e, const RoomFile& room) {
    bool all = true;
    // Stops at the first picture past the limit, keeps those already taken, and clears all so that
    // the caller learns of it.
    auto choose = [&](ChosenPictures& pictures, const std::vector<GfxEntry>& images, int most) {
        for (const GfxEntry& image : images) {
            if (pictures.count == most) {
                all = false;
                return;
            }
            pictures.count += 1;
            pictures.names.at(pictures.count) = image.name;
        }
    };
    // get_if gives null for a section of another type, so at most one of these branches runs for
    // each section.
    for (const RoomSection& section : room.sections) {
        if (auto* s = std::get_if<BlockSection>(&section)) choose(e.choice.blocks, s->images, MAX_BLOCK_IMAGES);
        if (auto* s = std::get_if<BackSection>(&section)) choose(e.choice.backItems, s->images, MAX_BACK_IMAGES);
        if (auto* s = std::get_if<CoinSection>(&section)) choose(e.choice.coins, s->images, MAX_COIN_IMAGES);
        if (auto* s = std::get_if<EnergySection>(&section)) choose(e.choice.energyItems, s->images, MAX_ENERGY_IMAGES);
        if (auto* s = std::get_if<BaddieSection>(&section))
            for (const GfxEntry& image : s->images) {
                if (e.choice.baddieKindCount == MAX_BADDIE_KINDS) {
                    all = false;
                    break;
                }
                e.choice.baddieKindCount += 1;
                // Just the name is taken from the room's list; the test calls loadChosenGraphics
                // after this and before it saves.
                e.choice.baddieKinds.at(e.choice.baddieKindCount).name = image.name;
            }
    }
    return all;
}

}  // namespace

// Every demo room uses no more pictures of a kind than an author can choose, so it can be
// opened and saved in the editor and comes back byte for byte.
TEST(OpenRoom, EveryDemoRoomOpenedAndSavedComesBack) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(BRANNOCH_BINARY_DIR) / "game";
    if (!fs::exists(game / "rooms")) GTEST_SKIP() << "no demo game built in " << game;
    int rooms = 0;
    for (const auto& entry : fs::directory_iterator(game / "rooms")) {
        const std::string file = entry.path().filename().string();
        const std::string name = "rooms\\" + file;
        EditorFixture f;
        Editor& e = *f.editor;
        // The game is copied into the fixture's own folder, so the save below does not write into
        // the build.
        fs::copy(game, f.folder.path, fs::copy_options::recursive | fs::copy_options::skip_symlinks);
        e.catalogue = readCatalogue(e);
        RecordFile original = openRecordFile(gameFolder(*f.pc), name, RecordMode::READ);
        // Read once as a RoomFile for its picture lists, which openRoomFile passes over. They have
        // to be chosen before the save, or the lists written would not match the original.
        const RoomFile read = readRoomFile(original, FailurePolicy::STOP);
        EXPECT_TRUE(chooseAsTheRoomLists(e, read)) << name << " has more pictures of a kind than an author can choose";
        loadChosenGraphics(e);
        ASSERT_TRUE(openRoomFile(e, name)) << name;
        saveRoomFile(e, "temp\\again.dat");
        EXPECT_FALSE(e.shownBackdrop.empty()) << name << " is shown on its backdrop";
        EXPECT_EQ(f.folder.read("temp/again.dat"), f.folder.read("rooms/" + file)) << name;
        rooms += 1;
    }
    // With an empty rooms folder the loop would pass without comparing anything.
    EXPECT_GT(rooms, 0);
}
