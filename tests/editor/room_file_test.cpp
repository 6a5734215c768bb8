#include "editor/room_file.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "platform/error.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "shared/record_file.h"

using namespace editor;

namespace {

void choosePictures(Editor& e, ChosenPictures& pictures, std::initializer_list<const char*> names) {
    (void)e;
    for (const char* name : names) {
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
    for (const char* r : records) text += std::string(r) + "\r\n";
    return text;
}

}  // namespace

TEST(SaveRoom, WritesAnEmptyRoomWithItsPictureLists) {
    EditorFixture f;
    chooseOneOfEach(*f.editor);
    saveRoom(*f.editor);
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
    e.room.coins.at(7) = {-1, 5, 6, 1, 250};
    e.room.baddies.at(2) = baddieAt(100, 50, 1);
    saveRoom(e);
    const std::string text = f.folder.read("test.dat");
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
    EXPECT_NE(f.folder.read("test.dat").find("\"[bad]\"\r\n2\r\n\"three\",1\r\n\"four\",4\r\n0\r\n"),
              std::string::npos);
}

TEST(SaveRoom, WritesTheBackdropAndTheMusicChosen) {
    struct Case {
        int musicIndex;
        const char* midi;
    };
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
    const std::string blockEnergyCoinBad = lines({"0", "1", "5,5,1", "0", "1", "6,6,1,300", "0", "2", "7,7,1,10",
                                                  "8,8,1,20", "0", "1", "9,9,1,0,0,0,1,0,0,0,0,0,0,0,0"});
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
        EXPECT_EQ(f.editor->room.baddies.at(1).inUse, 0) << text;
    }
}
