/*
 * Checks that a room remembers what happened in it once the player has left. Saving writes the
 * states of its items and baddies to a file in "temp\" with the room file's name; loading reads
 * the room file and then lays those states over it, provided the visited grid says the room has
 * been left. The tests change states in the loaded room, save, load again and compare. The room
 * being left has to be set as the previous room before each save.
 */
#include "engine/room_state.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine_helpers.h"
#include "engine/room_loading.h"
#include "platform/dos_path.h"

using namespace engine;

namespace {

TEST(StateSections, StatesOverwriteEntriesOneToN) {
    GameFixture f;
    Game& game = *f.game;
    // Each section gives a count and then that many states, so coins 1 to 3 get -1, 0 and 5. The
    // junk line lies beyond the count and must not upset the search for the next section.
    RecordFile file = recordText("[coins]\r\n3\r\n-1\r\n0\r\n5\r\njunk\r\n[bad]\r\n1\r\n0\r\n");
    readStateSections(game, file);
    EXPECT_EQ(game.room.coins.at(1).state, STATE_PRESENT);
    EXPECT_EQ(game.room.coins.at(2).state, STATE_GONE);
    EXPECT_EQ(game.room.coins.at(3).state, 5);
    EXPECT_EQ(game.room.baddies.at(1).state, STATE_GONE);
}

// A room with one coin, one energy item and two baddies, in the game folder beside its
// "temp\" folder for the state files.
struct Rooms {
    // The fixture comes first because members are built in this order and game refers into it.
    GameFixture f;
    Game& game = *f.game;
    std::string name = "room0101.dat";

    Rooms() {
        makeDosDirectory(f.folder.folder(), "temp");
        // The 0 after each heading means no image files are named, so this room loads without any;
        // the next number counts the entries.
        f.folder.write(name,
                       "[coins]\r\n0\r\n1\r\n50,50,1,100\r\n"
                       "[energy]\r\n0\r\n1\r\n80,80,1,30\r\n"
                       "[bad]\r\n0\r\n2\r\n"
                       "10,20,4,5,-1,0,1,0,0,0,300,200,0,2,3\r\n"
                       "30,40,4,5,-1,0,1,0,0,0,300,200,0,2,3\r\n");
        game.level.mapWidth = 2;
        game.level.mapHeight = 1;
        game.roomX = 1;
        game.roomY = 1;
        game.roomFileName = name;
        loadRoom(game);
    }
    std::string stateFile() const { return f.folder.read("temp/" + name); }

    void leaveAndReturn() {
        game.previousRoomX = 1;
        game.previousRoomY = 1;
        saveRoomState(game);
        loadRoom(game);  // as the map would bring the player back
    }
};

TEST(RoomState, ACollectedItemIsGoneOnReturn) {
    Rooms r;
    r.game.room.coins.at(1).state = STATE_GONE;
    r.leaveAndReturn();
    EXPECT_EQ(r.game.visited.at(1).at(1), -1);
    EXPECT_EQ(r.game.room.coins.at(1).state, STATE_GONE);
    EXPECT_EQ(r.game.room.energyItems.at(1).state, STATE_PRESENT);
}

TEST(RoomState, AVanishingItemResumesAtItsFrame) {
    Rooms r;
    r.game.room.energyItems.at(1).state = 5;
    r.leaveAndReturn();
    EXPECT_EQ(r.game.room.energyItems.at(1).state, 5);
}

TEST(RoomState, AKilledBaddieStaysGoneAndALiveOneRestartsAtItsStart) {
    Rooms r;
    // A reference into the room's table, which loadRoom fills again; the checks after the return
    // therefore look the entries up afresh.
    Baddie& killed = r.game.room.baddies.at(1);
    killed.state = STATE_GONE;
    Baddie& alive = r.game.room.baddies.at(2);
    // The position is not part of the state file, so the return puts this baddie back at the 30,40
    // of its room record.
    alive.x = 200;
    alive.y = 150;
    r.leaveAndReturn();
    EXPECT_EQ(r.game.room.baddies.at(1).state, STATE_GONE);
    EXPECT_EQ(r.game.room.baddies.at(2).state, STATE_PRESENT);
    EXPECT_EQ(r.game.room.baddies.at(2).x, 30);
    EXPECT_EQ(r.game.room.baddies.at(2).y, 40);
}

TEST(RoomState, ARoomNotYetLeftIgnoresAStateFileFromAnEarlierGame) {
    Rooms r;
    r.game.room.coins.at(1).state = STATE_GONE;
    r.game.previousRoomX = 1;
    r.game.previousRoomY = 1;
    saveRoomState(r.game);
    // The state file with the collected coin still lies in "temp\"; clearing the grid alone must
    // make loadRoom pass over it.
    r.game.visited = MapGrid{};  // a new game
    loadRoom(r.game);
    EXPECT_EQ(r.game.room.coins.at(1).state, STATE_PRESENT);
}

TEST(RoomState, TheStateFileHoldsOneItemPerRecord) {
    Rooms r;
    r.game.room.coins.at(1).state = 3;
    r.game.room.baddies.at(2).state = STATE_FALLING;
    r.game.previousRoomX = 1;
    r.game.previousRoomY = 1;
    saveRoomState(r.game);
    // The headings are written in quotes, while the first test reads bare ones; the reader takes
    // both. Each section holds its count and then one state per entry, here 3 for the coin, and -1
    // and 2 for the baddies.
    EXPECT_EQ(r.stateFile(),
              "\"[energy]\"\r\n1\r\n-1\r\n"
              "\"[coins]\"\r\n1\r\n3\r\n"
              "\"[bad]\"\r\n2\r\n-1\r\n2\r\n");
}

// Two rooms of the map whose files lie in folders of their own: a room change, once both
// rooms have been left (their state files made), lists each folder it reads once.
TEST(RoomState, ARoomChangeListsEachFolderOnce) {
    GameFixture f;
    Game& game = *f.game;
    const std::string room =
        "[blocks]\r\n1\r\nbrick,1\r\n1\r\n10,10,1\r\n"
        "[coins]\r\n1\r\ngold,1\r\n1\r\n50,50,1,100\r\n"
        "[bad]\r\n1\r\nbat,1\r\n1\r\n10,20,4,5,-1,0,1,0,0,0,300,200,0,2,3\r\n"
        "[backround]\r\nsky\r\n";
    // The folders and files have capitals where the level and the room use lower case, so finding
    // them must ignore case.
    f.folder.write("Rooms/room0101.dat", room);
    f.folder.write("Rooms/room0201.dat", room);
    f.folder.write("Tiles/Brick", imageFile({solidImage(9, 9, 11)}, SLOT_WORDS_TILE));
    f.folder.write("Tiles/Gold", imageFile({solidImage(4, 4, 13)}, SLOT_WORDS_SMALL));
    f.folder.write("Sprites/Bat", imageFile({solidImage(8, 8, 21)}, SLOT_WORDS_SPRITE));
    f.folder.write("Backs/Sky.pal", "0\r\n");
    f.folder.write("Backs/Sky.bin", imageFile({solidImage(8, 8, 3)}, 40));
    makeDosDirectory(f.folder.folder(), "temp");
    game.level.mapWidth = 2;
    game.level.mapHeight = 1;
    game.level.tileDir = "tiles\\";
    game.level.spriteDir = "sprites\\";
    game.level.backdropDir = "backs\\";
    game.level.roomDir = "rooms\\";
    game.roomMap.at(1).at(1) = game.roomMap.at(2).at(1) = -1;
    game.roomX = game.roomY = 1;
    game.roomFileName = "room0101.dat";
    loadRoom(game);
    auto change = [&] {
        game.previousRoomX = game.roomX;
        game.previousRoomY = game.roomY;
        // Swaps the two rooms: 3 - 1 = 2 and 3 - 2 = 1.
        game.roomX = static_cast<int16_t>(3 - game.roomX);
        // The counter keeps running, so the cost of one change is the difference across
        // switchRoom.
        const long long before = directoriesListed(gameFolder(*f.pc));
        switchRoom(game);
        return directoriesListed(gameFolder(*f.pc)) - before;
    };
    // The first change saves room 1 and the second room 2, so the third, from 1 to 2, finds both
    // state files in place.
    change();
    change();
    // The game folder, Rooms, Tiles, Sprites, Backs and temp.
    EXPECT_EQ(change(), 6);
    EXPECT_EQ(game.room.coinCount, 1);
    EXPECT_EQ(slotImage(game.room.baddieImages, 1)[2] & 0xFF, 21);
    EXPECT_TRUE(f.folder.has("temp/room0201.dat"));
}

}  // namespace
