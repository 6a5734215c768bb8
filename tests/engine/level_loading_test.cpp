/*
 * Feeds loadLevel small level files from a temporary folder and checks the state it leaves in the
 * game. Each test builds a fresh GameFixture, because the load changes the game in place. The map
 * is checked through roomExists, so its flags and its limits are tested together.
 */
#include "engine/level_loading.h"

#include <gtest/gtest.h>

#include "engine/engine_helpers.h"
#include "shared/images.h"

using namespace engine;

namespace {

// Height comes before width: 2,3 is two rows of three columns. Start, energy, first room,
// directories and room file follow, then one line per map row. The 5 in the second row shows that
// a nonzero flag other than 1 also makes a room.
const char* LEVEL =
    "\"a level\"\r\n2,3\r\n40,160\r\n250,7\r\n2,1\r\n"
    "tiles\\,\"spare\",sprites\\\r\nmusic\\,backs\\,rooms\\\r\nfirst.dat\r\n"
    "1,0,1\r\n"
    "0,5,0\r\n";

TEST(LoadLevel, ReadsTheStartTheMapAndTheFixedImages) {
    GameFixture f;
    f.folder.write("level.dat", LEVEL);
    Game& game = *f.game;
    game.visited.at(1).at(1) = -1;  // from an earlier level
    game.roomMap.at(9).at(9) = -1;
    loadLevel(game, "level.dat");
    EXPECT_EQ(game.level.mapHeight, 2);
    EXPECT_EQ(game.level.mapWidth, 3);
    EXPECT_EQ(game.player.x, 40);
    EXPECT_EQ(game.player.y, 160);
    EXPECT_EQ(game.energy, 250);
    EXPECT_EQ(game.roomX, 2);
    EXPECT_EQ(game.roomY, 1);
    EXPECT_EQ(game.level.tileDir, "tiles\\");
    EXPECT_EQ(game.level.spriteDir, "sprites\\");
    EXPECT_EQ(game.level.roomDir, "rooms\\");
    EXPECT_EQ(game.roomFileName, "first.dat");
    // Row after row: (1,1) and (3,1) in the first row, (2,2) in the second.
    EXPECT_TRUE(roomExists(game, 1, 1));
    EXPECT_FALSE(roomExists(game, 2, 1));
    EXPECT_TRUE(roomExists(game, 3, 1));
    EXPECT_TRUE(roomExists(game, 2, 2));
    EXPECT_FALSE(roomExists(game, 0, 1));
    EXPECT_FALSE(roomExists(game, 4, 1));
    EXPECT_FALSE(roomExists(game, 9, 9));
    EXPECT_EQ(game.visited.at(1).at(1), 0);
}

TEST(LoadLevel, TheFixedFramesFillTheirTablesFromSlotOne) {
    GameFixture f;
    f.folder.write("level.dat", LEVEL);
    f.folder.write("sprites/char", imageFile({solidImage(16, 26, 1), solidImage(16, 26, 2)}, SLOT_WORDS_SPRITE));
    f.folder.write("sprites/shot", imageFile({solidImage(4, 2, 3)}, SLOT_WORDS_SMALL));
    Game& game = *f.game;
    loadLevel(game, "level.dat");
    // An image's pixels begin after two leading words, so the low byte of word 2 is the first
    // pixel and gives the colour passed to solidImage.
    EXPECT_EQ(slotImage(game.playerImages, 2)[2] & 0xFF, 2);
    EXPECT_EQ(slotImage(game.shotImages, 1)[2] & 0xFF, 3);
    EXPECT_EQ(slotImage(game.sparkleImages, 1)[0], 0);  // "shiny." is missing: empty
}

TEST(LoadLevel, AShortOrMissingFileKeepsWhatWasNotRead) {
    GameFixture f;
    f.folder.write("short.dat", "\"a level\"\r\n2,3\r\n40\r\n");
    Game& game = *f.game;
    // The file ends after start x 40, so no start y can be read and this 99 must survive.
    game.player.y = 99;
    loadLevel(game, "short.dat");
    EXPECT_EQ(game.level.mapWidth, 3);
    EXPECT_EQ(game.level.playerStartX, 40);
    EXPECT_EQ(game.player.y, 99);  // the start is set only once the directories are read

    GameFixture g;
    loadLevel(*g.game, "missing.dat");
    EXPECT_EQ(g.game->level.mapWidth, 0);
    EXPECT_FALSE(roomExists(*g.game, 1, 1));
}

TEST(LoadLevel, AMapLargerThanTheGridIsReadAndDropped) {
    // One row of twelve columns, all flagged as rooms: column 10 is kept, while column 11 is
    // refused although its flag is 1.
    std::string level = "\"big\"\r\n1,12\r\n0,0\r\n1,0\r\n1,1\r\n\"\",\"\",\"\"\r\n\"\",\"\",\"\"\r\nfirst.dat\r\n";
    for (int x = 1; x <= 12; ++x) level += "1\r\n";
    GameFixture f;
    f.folder.write("big.dat", level);
    loadLevel(*f.game, "big.dat");
    EXPECT_TRUE(roomExists(*f.game, 10, 1));
    EXPECT_FALSE(roomExists(*f.game, 11, 1));
}

}  // namespace
