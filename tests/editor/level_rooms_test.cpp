/*
 * Checks opening and saving a room by its place on a level's map instead of by the fixed name
 * test.dat. A small level is written into the temporary folder, and levelRoom then asks for a
 * column, a row and a final key, 1 to open or 2 to save. The tests follow the outcome in three
 * places: the room in memory, the editor's place (file name, column and row) and the title line.
 * On failure the room and the place must be as they were before.
 */
#include "editor/level_rooms.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "platform/pc_state.h"
#include "shared/record_file.h"

using namespace editor;

namespace {

// A level of 2 x 2 rooms in "rooms\", the first one "first.dat" at column 1, row 1.
void writeLevel(const TempDir& folder, const std::string& name = "level.dat") {
    LevelFile level;
    level.levelText = "two by two";
    level.info.mapHeight = 2;
    level.info.mapWidth = 2;
    level.info.playerStartX = 40;
    level.info.playerStartY = 167;
    level.info.startEnergy = 100;
    level.info.startRoomX = 1;
    level.info.startRoomY = 1;
    level.info.roomDir = "rooms\\";
    level.info.firstRoomFile = "first.dat";
    level.map = {1, 1, 0, 1};
    // The level goes through the program's own writer into memory first, so the test holds no
    // second copy of the file format.
    RecordFile file = recordFileInMemory();
    writeLevelFile(file, level);
    folder.write(name, file.data);
}

}  // namespace

TEST(LevelRoomFile, IsTheNameTheGameGivesTheRoomAtThatPosition) {
    LevelInfo level;
    level.roomDir = "rooms\\";
    level.firstRoomFile = "first.dat";
    level.startRoomX = 2;
    level.startRoomY = 3;
    // The start room has a name of its own. Other rooms are named by column, then row, two digits
    // each: column 3, row 2 gives room0302.
    EXPECT_EQ(levelRoomFile(level, 2, 3), "rooms\\first.dat");
    EXPECT_EQ(levelRoomFile(level, 3, 2), "rooms\\room0302.dat");
    EXPECT_EQ(levelRoomFile(level, 10, 7), "rooms\\room1007.dat");
}

TEST(PlayedLevelName, IsTheOneTheIntroHandedOverOrLevelDat) {
    struct Case {
        const char* handOver;  // nullptr: no "temp\null."
        const char* name;
    };
    // A missing file, a quoted empty name and an empty file all fall back to level.dat; a name
    // that was handed over is returned as it is spelled.
    for (const Case c : {Case{nullptr, "level.dat"}, Case{"\"\"\r\n", "level.dat"}, Case{"", "level.dat"},
                         Case{"\"CASTLE.DAT\"\r\n", "CASTLE.DAT"}}) {
        EditorFixture f;
        if (c.handOver) f.folder.write("temp/null", c.handOver);
        EXPECT_EQ(playedLevelName(*f.editor), c.name);
    }
}

TEST(LevelRoom, OpensAndSavesARoomByItsMapPosition) {
    struct Case {
        const char* what;
        const char* keys;
        const char* file;  // the room's file afterwards
        int column, row;
    };
    // The map is 2 x 2. Column 3 is refused as soon as it is entered, and the next line is the
    // column again. With column 1 and row 0 both are asked anew, so the following 2 and 1 mean
    // column 2, row 1. In the last case x does nothing and Escape leaves the place at test.dat
    // with column and row 0.
    const Case cases[] = {
        {"open room 2,1", "2\r1\r1", "rooms\\room0201.dat", 2, 1},
        {"save the first room", "1\r1\r2", "rooms\\first.dat", 1, 1},
        {"a column off the map is asked again", "3\r2\r2\r2", "rooms\\room0202.dat", 2, 2},
        {"a row off the map is asked again", "1\r0\r2\r1\r2", "rooms\\room0201.dat", 2, 1},
        {"back without either", "2\r2\rx\x1b", "test.dat", 0, 0},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        Editor& e = *f.editor;
        writeLevel(f.folder);
        // The block at 77,88 exists in this file alone, and the coin set next exists in memory
        // alone, so the checks can tell an open from a save.
        f.folder.write("rooms/room0201.dat", "\"[blocks]\"\r\n0\r\n1\r\n77,88,1\r\n");
        e.room.coins.at(1) = {-1, 5, 6, 1, 100};
        f.type(c.keys);
        levelRoom(e);
        EXPECT_TRUE(f.allTyped()) << c.what;
        EXPECT_EQ(e.place.fileName, c.file) << c.what;
        EXPECT_EQ(e.place.column, c.column) << c.what;
        EXPECT_EQ(e.place.row, c.row) << c.what;
        const std::string opened = std::string("opened ") + c.file, saved = std::string("saved ") + c.file;
        // The last key decides what to check: 1 means the room was opened, otherwise it was saved.
        // The case that did neither is left out by its column 0.
        if (c.keys[std::string(c.keys).size() - 1] == '1') {
            EXPECT_EQ(e.room.blocks.at(1), (Block{-1, 77, 88, 1})) << c.what;
            EXPECT_EQ(f.pc->title.line, opened) << c.what;
        } else if (c.column != 0) {
            // The editor's name has backslashes, while the test folder is read with forward
            // slashes.
            std::string dos = c.file;
            for (char& ch : dos)
                if (ch == '\\') ch = '/';
            EXPECT_NE(f.folder.read(dos).find("5,6,1,100"), std::string::npos) << c.what;
            EXPECT_EQ(f.pc->title.line, saved) << c.what;
        }
    }
}

TEST(LevelRoom, TakesTheLevelTheIntroHandedOver) {
    EditorFixture f;
    // The level is stored in lower case and handed over in capitals, so this also needs file names
    // to be found without regard to case. There is no level.dat to fall back on.
    writeLevel(f.folder, "castle.dat");
    f.folder.write("temp/null", "\"CASTLE.DAT\"\r\n");
    f.folder.write("rooms/first.dat", "\"[blocks]\"\r\n0\r\n1\r\n3,4,1\r\n");
    f.type("1\r1\r1");
    levelRoom(*f.editor);
    EXPECT_EQ(f.editor->room.blocks.at(1).x, 3);
}

TEST(LevelRoom, SaysWhatIsWrongAndKeepsTheRoom) {
    struct Case {
        const char* what;
        bool level;
        const char* keys;
        const char* title;
    };
    // The space at the end of the keys passes the notice. Without a level the notice comes before
    // a column is asked for, so one key is enough.
    const Case cases[] = {
        {"no level", false, " ", "cannot read the level level.dat: File not found"},
        {"a room not there yet", true, "2\r2\r1 ", "cannot open rooms\\room0202.dat: File not found"},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        if (c.level) {
            writeLevel(f.folder);
            // An empty first room makes the rooms folder exist, so the error is about the missing
            // file and not about the path.
            f.folder.write("rooms/first.dat", "");
        }
        f.editor->room.blocks.at(1) = {-1, 1, 2, 1};
        f.type(c.keys);
        levelRoom(*f.editor);
        EXPECT_TRUE(f.allTyped()) << c.what;
        EXPECT_EQ(f.pc->title.line, c.title) << c.what;
        EXPECT_EQ(f.editor->room.blocks.at(1), (Block{-1, 1, 2, 1})) << c.what;
        EXPECT_EQ(f.editor->place.fileName, "test.dat") << c.what;
    }
}

TEST(LevelRoom, ASaveIntoAMissingRoomFolderSaysSo) {
    EditorFixture f;
    // The level names the folder rooms, but nothing creates it here, so the save fails on the path
    // and the place keeps its old file name.
    writeLevel(f.folder);
    f.type("1\r1\r2 ");
    levelRoom(*f.editor);
    EXPECT_EQ(f.pc->title.line, "cannot save rooms\\first.dat: Path not found");
    EXPECT_EQ(f.editor->place.fileName, "test.dat");
}
