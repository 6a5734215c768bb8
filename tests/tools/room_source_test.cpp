// Room and level sources: what each line becomes, and mistakes reported with the file and line.
#include <gtest/gtest.h>

#include "tools/room_source.h"
#include "sources_helpers.h"
#include "tools_helpers.h"

// Feeds room and level sources through the readers and checks both the data they return and the
// text written from it. Sources are written to a temporary directory first, because the readers
// take a path and their errors quote the file name. roomSource supplies a complete map of 20 rows,
// so a test need give just the lines above it and the last row. Faulty sources go through
// sourceError, which turns the exception into a string to search.
TEST(RoomSource, MapCellsBecomeObjectsAndEverySectionIsWritten) {
    TempDir dir;
    dir.write("r.room", roomSource("backdrop dusk\nmusic dusk 30\ntile # brick\ntile = plank\ncoin $ coin 25 1 1\n"
                                 "energy + potion 40 0 -2\nback , grass 2 7\n"
                                 "bad bat at=10,20 move=6 value=4 killable=yes box=1,2,3,4 type=0 delay=5 speed=1\n"
                                 "bad slime at=30,40 move=8 value=5 killable=no box=5,6,7,8 type=2 delay=6 speed=2\n"
                                 "edge left 120 168\nedge down 140 170\n",
                                 "#=$+," + std::string(26, '.') + "#"));
    // The second argument gives the number of frames in each baddie sheet, from which the slots
    // are worked out.
    RoomData room = readRoomSource(dir.path / "r.room", {{"bat", 4}, {"slime", 2}});
    ASSERT_EQ(room.blocks.size(), 3u);
    // Cells are 10 pixels square and the last of the 20 rows is at y 190. The '=' in the second
    // column gives x 10, and kind 2 because its tile line is the second.
    EXPECT_EQ(room.blocks[1].x, 10);
    EXPECT_EQ(room.blocks[1].y, 190);
    EXPECT_EQ(room.blocks[1].kind, 2);
    EXPECT_EQ(room.blocks[2].x, 310);
    ASSERT_EQ(room.coins.size(), 1u);
    // The cell's corner plus the offset from the source line: 20 + 1 here, 190 - 2 for the
    // potion's y and 40 + 2 for the grass.
    EXPECT_EQ(room.coins[0].x, 21);
    EXPECT_EQ(room.coins[0].value, 25);
    EXPECT_EQ(room.energies[0].y, 188);
    EXPECT_EQ(room.backs[0].x, 42);
    // The second baddie kind's frames follow the first kind's four.
    ASSERT_EQ(room.baddieImages.size(), 2u);
    EXPECT_EQ(room.baddieImages[1].slot, 5);
    EXPECT_EQ(room.baddies[1].firstFrame, 5);
    // The span is the distance from first to last frame, so slime's two frames give 1.
    EXPECT_EQ(room.baddies[1].frameSpan, 1);
    EXPECT_EQ(room.baddies[0].killable, -1);

    std::string text = roomFileText(room);
    // The edges text also shows that a side without a source line is written with a zero count.
    for (const char* tag : {"\"[backround]\"\r\n\"dusk\"", "\"[midi]\"\r\n\"dusk\",30", "\"[blocks]\"", "\"[coins]\"",
                            "\"[back]\"", "\"[energy]\"", "\"[bad]\"", "\"[edges]\"\r\n\"left\",1\r\n120,168\r\n\"right\",0"})
        EXPECT_NE(text.find(tag), std::string::npos) << tag;

    // A room with nothing still writes every count, so it never inherits the last room's.
    dir.write("empty.room", roomSource("", std::string(32, '.')));
    std::string empty = roomFileText(readRoomSource(dir.path / "empty.room", {}));
    EXPECT_NE(empty.find("\"[blocks]\"\r\n0\r\n0\r\n"), std::string::npos);
    EXPECT_NE(empty.find("\"[bad]\"\r\n0\r\n0\r\n"), std::string::npos);
}

TEST(RoomSource, MistakesNameTheLine) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {roomSource("", "x" + std::string(31, '.')), "r.room:21: map character 'x' has no meaning"},
        {"map\n" + std::string(31, '.') + "\n", "r.room:2: a map row has 32 cells"},
        {"tile # brick\ntile # stone\n", "r.room:2: map character '#' already has a meaning"},
        {"tile # cobblestone\n", "block image names have at most 8 characters"},
        {"bad wolf at=1,2\n", "no baddie sheet 'wolf'"},
        {"bad bat at=1 move=1 value=1 killable=no box=1,2,3,4 type=0 delay=1 speed=1\n", "'bad' needs at= with 2 value(s)"},
        {"edge north 1 2\n", "an edge is left, right, up or down"},
        {"colour red\n", "r.room:1: unknown line 'colour'"},
        {"backdrop dusk\n", "the room has no map"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("r.room", c.text);
        // Bat is the one sheet known here, which is why wolf is refused.
        std::string error = sourceError([&] { readRoomSource(dir.path / "r.room", {{"bat", 2}}); });
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(LevelSource, MapAndStartBecomeTheLevelFile) {
    TempDir dir;
    dir.write("level.txt", "title \"A level\"\nstart 40 167\nenergy 250\nroom 2 1\ndirs gfx\\ sprites\\ music\\ backdrop\\ rooms\\\n"
                         "map\n.X.\nXXX\n");
    LevelData level = readLevelSource(dir.path / "level.txt");
    EXPECT_EQ(level.mapWidth, 3);
    EXPECT_EQ(level.mapHeight, 2);
    // The source gives the start room as column, then row, and the file name keeps that order,
    // while the map size is written height first. An empty string stands between the first two
    // directories, and map cells become 0 or 1.
    EXPECT_EQ(levelFileText(level),
              "\"A level\"\r\n2,3\r\n40,167,250,0\r\n2,1\r\n\"gfx\\\",\"\",\"sprites\\\"\r\n"
              "\"music\\\",\"backdrop\\\",\"rooms\\\"\r\n\"room0201.dat\"\r\n0,1,0\r\n1,1,1\r\n");
    // Both numbers are padded to two digits, column first.
    EXPECT_EQ(roomFileName(10, 7), "room1007.dat");
}
