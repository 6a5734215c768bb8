/*
 * Checks how a game starts from the record in temp/tryout and what it hands back in temp/tryback.
 * The tests build a GameFixture, give the game an ordinary start with setLevel, write the record
 * if there is one, and only then call startTryOut, which reads it. The outcome shows in the game's
 * room and player fields, in roomFileOf and loadRoom, and in the files left in the folder.
 */
#include "engine/try_out.h"

#include <gtest/gtest.h>

#include "engine/commands.h"
#include "engine/engine_helpers.h"
#include "engine/game_over.h"
#include "engine/room_loading.h"
#include "platform/kit.h"
#include "platform/pc_internal.h"

using namespace engine;

namespace {

// A level of 3 x 2 rooms starting in room 1,1 ("first.dat") with the player at 40,167.
void setLevel(Game& game) {
    game.level.mapWidth = 3;
    game.level.mapHeight = 2;
    game.level.startRoomX = 1;
    game.level.startRoomY = 1;
    game.level.roomDir = "rooms\\";
    game.level.firstRoomFile = "first.dat";
    // The game's own position and file name repeat the level's start because the tests call
    // startTryOut directly; a refused record then shows as these values left unchanged.
    game.roomX = 1;
    game.roomY = 1;
    game.roomFileName = "first.dat";
    game.player.x = 40;
    game.player.y = 167;
}

}  // namespace

TEST(TryOut, WithoutTheEditorsFileTheGameStartsAsTheLevelSays) {
    GameFixture f;
    setLevel(*f.game);
    startTryOut(*f.game);
    EXPECT_FALSE(f.game->trying);
    EXPECT_EQ(f.game->roomFileName, "first.dat");
    EXPECT_EQ(f.game->player.x, 40);
    EXPECT_EQ(roomFileOf(*f.game), "rooms\\first.dat");
}

TEST(TryOut, StartsInTheTriedRoomWhereTheEditorSaysAndTakesTheFileAway) {
    struct Case {
        const char* what;
        const char* record;
        int column, row;
        const char* roomFileName;  // the name the room's state is kept under
    };
    // A record holds the room's file, its column and row, then the player's x and y. At 1,1 the
    // state is kept under first.dat although the file tried is test.dat; at 3,2 it is kept under
    // room0302.dat, without the folder.
    const Case cases[] = {
        {"the editor's test room as the first room", "\"test.dat\",1,1,100,50", 1, 1, "first.dat"},
        {"a room of the level", "\"rooms\\room0302.dat\",3,2,5,160", 3, 2, "room0302.dat"},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& game = *f.game;
        setLevel(game);
        f.folder.write("temp/tryout", std::string(c.record) + "\r\n");
        startTryOut(game);
        EXPECT_TRUE(game.trying) << c.what;
        EXPECT_EQ(game.roomX, c.column) << c.what;
        EXPECT_EQ(game.roomY, c.row) << c.what;
        EXPECT_EQ(game.roomFileName, c.roomFileName) << c.what;
        EXPECT_EQ(roomFileOf(game), game.tryOut.roomFile) << c.what;
        EXPECT_FALSE(f.folder.has("temp/tryout")) << c.what;
        // Any other room of the level is the level's own.
        game.roomX = 2;
        // roomY keeps the case's row, so the position is now 2,1 or 2,2; neither is the tried
        // room, and the path comes from roomDir and this name.
        game.roomFileName = "room0201.dat";
        EXPECT_EQ(roomFileOf(game), "rooms\\room0201.dat") << c.what;
    }
    GameFixture f;
    setLevel(*f.game);
    f.folder.write("temp/tryout", "\"test.dat\",1,1,100,50\r\n");
    startTryOut(*f.game);
    EXPECT_EQ(f.game->player.x, 100);
    EXPECT_EQ(f.game->player.y, 50);
}

TEST(TryOut, TheTriedRoomIsTheOneLoadedAtItsPosition) {
    GameFixture f;
    Game& game = *f.game;
    setLevel(game);
    // The block counts differ, 1 against 2, so the count tells which of the two files was loaded.
    f.folder.write("test.dat", "\"[blocks]\"\r\n0\r\n1\r\n12,34,1\r\n");
    f.folder.write("rooms/first.dat", "\"[blocks]\"\r\n0\r\n2\r\n1,1,1\r\n2,2,1\r\n");
    f.folder.write("temp/tryout", "\"test.dat\",1,1,40,167\r\n");
    startTryOut(game);
    loadRoom(game);
    ASSERT_EQ(game.room.blockCount, 1);
    EXPECT_EQ(game.room.blocks.at(1).x, 12);
}

TEST(TryOut, AFileThatNamesNoRoomOnTheMapIsTakenAwayAndTheGameIsAnOrdinaryOne) {
    // In order: column 0, row 11 on a map two rows high, an empty file name, missing fields, an x
    // of 99999 where a signed 16-bit number ends at 32767, and an empty file.
    for (const char* text : {"\"test.dat\",0,1,1,1\r\n", "\"test.dat\",1,11,1,1\r\n", "\"\",1,1,1,1\r\n",
                             "\"test.dat\",1\r\n", "\"test.dat\",1,1,99999,1\r\n", ""}) {
        GameFixture f;
        setLevel(*f.game);
        f.folder.write("temp/tryout", text);
        startTryOut(*f.game);
        EXPECT_FALSE(f.game->trying) << text;
        EXPECT_EQ(f.game->roomX, 1) << text;
        EXPECT_EQ(f.game->player.x, 40) << text;
        EXPECT_FALSE(f.folder.has("temp/tryout")) << text;
    }
}

TEST(TryOut, QuittingOrGameOverLeavesWordForTheEditor) {
    struct Case {
        const char* what;
        bool gameOver;
        const char* tryBack;
    };
    // The record handed back holds the outcome, column, row, energy and cash; an energy of -5 is
    // written as it is, not raised to 0.
    const Case cases[] = {
        {"Q and y", false, "\"quit\",3,2,77,1234\r\n"},
        {"game over", true, "\"game over\",3,2,-5,1234\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The script answers the quit question with y; it is written first because the fixture
        // takes its path when constructed.
        dir.write("input.txt", "line y\n");
        GameFixture f((dir.path / "input.txt").string());
        Game& game = *f.game;
        setLevel(game);
        f.folder.write("temp/tryout", "\"rooms\\room0302.dat\",3,2,5,160\r\n");
        startTryOut(game);
        game.energy = c.gameOver ? -5 : 77;
        game.cash = 1234;
        installKeyboard(*f.pc);
        // No editor in this folder: the hand-over cannot start it, and the game ends.
        EXPECT_THROW(c.gameOver ? gameOver(game) : askQuit(game), ProgramEnd) << c.what;
        EXPECT_EQ(f.folder.read("temp/tryback"), c.tryBack) << c.what;
        EXPECT_FALSE(f.folder.has("Hi.Dat")) << c.what << ": a try is no game to score";
    }
}
