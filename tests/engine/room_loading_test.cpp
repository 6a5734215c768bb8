/*
 * Checks how a room's text becomes tables, images and a background. Most tests pass text straight
 * to readRoomSections through readRoom; those about what survives a change of room write files and
 * call loadRoom, which also clears old entries. A section generally gives an image count with its
 * image lines, then an item count with its items, while edges and backdrop have their own forms.
 * Tables count from 1, and what a section does not set stays as it was.
 */
#include "engine/room_loading.h"

#include <gtest/gtest.h>

#include "engine/engine_helpers.h"
#include "platform/display.h"
#include "platform/kit.h"
#include "shared/images.h"

using namespace engine;

namespace {

// Reads a room's sections from text, the way loadRoom reads its file.
void readRoom(Game& game, const std::string& text) {
    // Nothing is cleared before reading, unlike in loadRoom, so values set earlier in the game or
    // by an earlier section remain visible to the test.
    RecordFile file = recordText(text);
    readRoomSections(game, file);
}

TEST(RoomSections, ABadSectionWithNothingInItLoadsNothing) {
    GameFixture f;
    // The quoted tag is read like the bare one used elsewhere. The two zeros are the image count
    // and the baddie count.
    readRoom(*f.game, "\"[bad]\"\r\n0\r\n0\r\n");
    EXPECT_EQ(f.game->room.baddieCount, 0);
}

TEST(RoomSections, UnknownWordsAndCapitalisedTagsAreSkippedItemByItem) {
    GameFixture f;
    Game& game = *f.game;
    // "[Blocks]" is no tag: its count and numbers are skipped one by one, so the "[coins]"
    // after them is still found.
    readRoom(game,
             "hello\r\n"
             "[Blocks]\r\n0\r\n1\r\n10,20,1\r\n"
             "[coins]\r\n0\r\n2\r\n5,6,1,100\r\n7,8,2,250\r\n");
    EXPECT_EQ(game.room.blockCount, 0);
    ASSERT_EQ(game.room.coinCount, 2);
    EXPECT_EQ(game.room.coins.at(2).x, 7);
    EXPECT_EQ(game.room.coins.at(2).value, 250);
    EXPECT_EQ(game.room.coins.at(1).state, STATE_PRESENT);
}

TEST(RoomSections, BaddiesArePlacedAtTheirStartWithTheirDirection) {
    struct Case {
        int moveType, wantDir;
    };
    // Move types 1 and 6 serve directly as the starting direction, while 7 starts in direction 1,
    // 8 in direction 2 and 9 in none.
    const Case cases[] = {{1, 1}, {6, 6}, {7, 1}, {8, 2}, {9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveType);
        GameFixture f;
        Game& game = *f.game;
        // The record has fifteen numbers: start x and y, move type and value come first, the
        // seventh gives the first frame (3 here) and the last is the speed.
        readRoom(game, "[bad]\r\n0\r\n1\r\n40,50," + std::to_string(c.moveType) +
                           ",10,0,0,3,2,10,20,200,150,0,4,2\r\n");
        ASSERT_EQ(game.room.baddieCount, 1);
        const Baddie& b = game.room.baddies.at(1);
        EXPECT_EQ(b.x, 40);
        EXPECT_EQ(b.y, 50);
        EXPECT_EQ(b.state, STATE_PRESENT);
        EXPECT_EQ(b.frame, 3);
        EXPECT_EQ(b.dir, c.wantDir);
        EXPECT_EQ(b.speed, 2);
        EXPECT_EQ(b.killable, 0);
    }
}

TEST(RoomSections, AllKillableMakesEveryBaddieOfTheRoomKillable) {
    GameFixture f;
    // The record's own numbers would leave killable at 0, as in the test before, so the -1 can
    // only come from this flag.
    f.game->allKillable = -1;
    readRoom(*f.game, "[bad]\r\n0\r\n1\r\n40,50,5,10,0,0,1,0,10,20,200,150,0,4,2\r\n");
    EXPECT_EQ(f.game->room.baddies.at(1).killable, -1);
}

TEST(RoomSections, EdgeGroupsFillTheirEdgesAndAnUnknownNameIsOnlyItsName) {
    GameFixture f;
    Game& game = *f.game;
    // The section is four groups, each a name, a count and that many pairs. Edges with no opening
    // still need their group with a 0, or the following text would be taken as a group.
    readRoom(game, "[edges]\r\nup\r\n1\r\n60,120\r\ndown\r\n0\r\nleft\r\n0\r\nright\r\n2\r\n10,40\r\n90,130\r\n");
    const auto& edges = game.room.edgeOpenings;
    EXPECT_EQ(edges.at(EDGE_UP).count, 1);
    EXPECT_EQ(edges.at(EDGE_UP).openings.at(1).from, 60);
    EXPECT_EQ(edges.at(EDGE_UP).openings.at(1).to, 120);
    EXPECT_EQ(edges.at(EDGE_DOWN).count, 0);
    EXPECT_EQ(edges.at(EDGE_LEFT).count, 0);
    EXPECT_EQ(edges.at(EDGE_RIGHT).count, 2);
    EXPECT_EQ(edges.at(EDGE_RIGHT).openings.at(2).to, 130);

    // "side" is a group by itself; its count 1 is then read as the next group's name,
    // "left" as the third, whose count and pair follow.
    GameFixture g;
    readRoom(*g.game, "[edges]\r\nside\r\n1\r\nleft\r\n1\r\n5,80\r\nup\r\n0\r\n");
    EXPECT_EQ(g.game->room.edgeOpenings.at(EDGE_LEFT).count, 1);
    EXPECT_EQ(g.game->room.edgeOpenings.at(EDGE_LEFT).openings.at(1).to, 80);
    EXPECT_EQ(g.game->room.edgeOpenings.at(EDGE_UP).count, 0);
}

// A record that fails part way sets the fields it read; the rest keep what the entry held
// (here from the same section met before), as an abandoned read leaves them.
TEST(RoomSections, ARecordThatFailsLeavesTheFieldsItHadNotReadAsTheyWere) {
    GameFixture f;
    Game& game = *f.game;
    // 99999 does not fit in 16 bits, so the second baddie record stops at its third number: 21 and
    // 22 are stored, and the rest stay 3 to 15 from the first record. The reader then skips the
    // leftover numbers and still finds the edges tag.
    readRoom(game,
             "[bad]\r\n0\r\n1\r\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\r\n"
             "[bad]\r\n0\r\n1\r\n21,22,99999,24,25,26,27,28,29,30,31,32,33,34,35\r\n"
             "[edges]\r\nleft\r\n1\r\n5,80\r\nup\r\n0\r\ndown\r\n0\r\nright\r\n0\r\n"
             "[edges]\r\nleft\r\n1\r\n7,");
    const Baddie& b = game.room.baddies.at(1);
    EXPECT_EQ(b.startX, 21);
    EXPECT_EQ(b.startY, 22);
    EXPECT_EQ(b.moveType, 3) << "the field that failed";
    EXPECT_EQ(b.value, 4);
    EXPECT_EQ(b.speed, 15);
    const EdgeOpening& opening = game.room.edgeOpenings.at(EDGE_LEFT).openings.at(1);
    EXPECT_EQ(opening.from, 7);
    EXPECT_EQ(opening.to, 80) << "the opening's far end was never read";
}

TEST(RoomSections, CountsAboveTheTablesAreReadAndDroppedSoTheFileStaysInStep) {
    GameFixture f;
    Game& game = *f.game;
    std::string text = "[edges]\r\nleft\r\n7\r\n";
    // Each entry carries its own index, k to k + 100 here and i as x below, so a kept entry read
    // from the wrong place would show: the fifth opening must end at 105.
    for (int k = 1; k <= 7; ++k) text += std::to_string(k) + "," + std::to_string(k + 100) + "\r\n";
    text += "up\r\n0\r\ndown\r\n0\r\nright\r\n0\r\n[back]\r\n0\r\n25\r\n";
    for (int i = 1; i <= 25; ++i) text += std::to_string(i) + ",1,1\r\n";
    // A last section after the oversized ones: its single coin comes out right only if the surplus
    // entries before it were consumed.
    text += "[coins]\r\n0\r\n1\r\n9,9,1,5\r\n";
    readRoom(game, text);
    EXPECT_EQ(game.room.edgeOpenings.at(EDGE_LEFT).count, MAX_OPENINGS);
    EXPECT_EQ(game.room.edgeOpenings.at(EDGE_LEFT).openings.at(5).to, 105);
    EXPECT_EQ(game.room.backCount, MAX_BACK_ITEMS);
    EXPECT_EQ(game.room.backItems.at(20).x, 20);
    EXPECT_EQ(game.room.coinCount, 1);
    EXPECT_EQ(game.room.coins.at(1).value, 5);
}

TEST(RoomSections, GarbageAndTruncatedFilesEnd) {
    const char* texts[] = {
        "[blocks]\r\n0\r\n32000\r\n1,2,3\r\n",        // a huge count, then the end
        "[bad]\r\n30000\r\nx\r\n",                    // a huge image list
        "[coins]\r\n-5\r\n",                          // a negative image count
        "[edges]\r\nleft\r\n",                        // a missing end
        "\"unterminated",                             // a quote that never closes
        "[midi]\r\n",                                 // a section with no body
        ",,,,\r\n\r\n\r\n",                           // empty items
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        GameFixture f;
        RecordFile file = recordText(text);
        readRoomSections(*f.game, file);
        // Returning at all shows that a huge or negative count cannot keep the reader going once
        // the text has run out; being at the end shows that it did not give up early either.
        EXPECT_TRUE(atEnd(file));
    }
}

TEST(RoomLoading, ARoomFileThatCannotBeOpenedGivesAnEmptyRoom) {
    GameFixture f;
    Game& game = *f.game;
    game.level.roomDir = "";
    game.roomFileName = "missing.dat";
    // An entry left from an earlier room. It must be cleared even though there is no file to read,
    // and the load must return normally.
    game.room.coins.at(1) = {1, 2, 3, 4, STATE_PRESENT};
    loadRoom(game);
    EXPECT_EQ(game.room.coins.at(1).x, 0);
}

TEST(RoomLoading, ASectionMissingFromTheNextRoomKeepsItsCountOverZeroedEntries) {
    GameFixture f;
    std::string blocks = "[blocks]\r\n0\r\n12\r\n";
    for (int i = 1; i <= 12; ++i) blocks += std::to_string(i * 20) + ",100,1\r\n";
    f.folder.write("a.dat", blocks);
    f.folder.write("b.dat", "[coins]\r\n0\r\n0\r\n");
    Game& game = *f.game;
    game.level.roomDir = "";
    game.roomFileName = "a.dat";
    loadRoom(game);
    // The second file has no blocks section, so nothing replaces this 12 while the entries are
    // zeroed. The player then still collides with twelve blocks at (0, 0), so clearing the count
    // as well would change play.
    ASSERT_EQ(game.room.blockCount, 12);
    EXPECT_EQ(game.room.blocks.at(3).x, 60);
    game.roomFileName = "b.dat";
    loadRoom(game);
    EXPECT_EQ(game.room.blockCount, 12);
    EXPECT_EQ(game.room.blocks.at(3).x, 0);
    EXPECT_EQ(game.room.blocks.at(3).y, 0);
}

TEST(RoomLoading, ABaddieKeepsTheDelayCountOfItsListPositionAndShotsEnd) {
    GameFixture f;
    f.folder.write("r.dat", "[bad]\r\n0\r\n1\r\n40,50,5,10,0,0,1,0,10,20,200,150,0,4,2\r\n");
    Game& game = *f.game;
    game.level.roomDir = "";
    game.roomFileName = "r.dat";
    // Two marks in the same entry: the delay count must outlast the load, while x must be replaced
    // by the record's 40. Zeroing whole baddie entries would lose the first.
    game.room.baddies.at(1).delayCount = 3;
    game.room.baddies.at(1).x = 99;
    // A shot in flight in the old room; loading puts it back to inactive with frame 1 rather than
    // letting it fly on.
    game.shots.at(2) = {.x = 5, .y = 6, .active = -1, .rightward = 1, .frame = 7};
    game.fireCooldown = -1;
    loadRoom(game);
    EXPECT_EQ(game.room.baddies.at(1).delayCount, 3);
    EXPECT_EQ(game.room.baddies.at(1).x, 40);
    EXPECT_EQ(game.shots.at(2).active, 0);
    EXPECT_EQ(game.shots.at(2).frame, 1);
    EXPECT_EQ(game.fireCooldown, -1);  // the cool-down is not the room's
}

TEST(RoomLoading, ImageListsLoadByTheirSectionsNamingRules) {
    GameFixture f;
    Game& game = *f.game;
    game.level.tileDir = "tiles\\";
    game.level.spriteDir = "sprites\\";
    f.folder.write("tiles/brick", imageFile({solidImage(9, 9, 11)}, SLOT_WORDS_TILE));
    f.folder.write("tiles/stone.bin", imageFile({solidImage(9, 9, 12)}, SLOT_WORDS_TILE));
    f.folder.write("tiles/gold", imageFile({solidImage(4, 4, 13)}, SLOT_WORDS_SMALL));
    f.folder.write("sprites/bat", imageFile({solidImage(8, 8, 21), solidImage(8, 8, 22), solidImage(8, 8, 23)},
                                       SLOT_WORDS_SPRITE));
    // Each image line is a file name and the slot it goes to. A block or coin line fills one slot,
    // while a baddie line fills consecutive slots with all the images of its file: bat has three,
    // so slot 4 leads to 4, 5 and 6.
    readRoom(game,
             "[blocks]\r\n3\r\nbrick,2\r\nstone.bin,3\r\nbrick,0\r\n0\r\n"
             "[coins]\r\n1\r\ngold,1\r\n0\r\n"
             "[bad]\r\n1\r\nbat,4\r\n0\r\n");
    // Reads the first pixel, in the low byte after the image's two leading words. An empty slot
    // has 0 in its first word instead, which is what the checks on slots 0 and 7 look at.
    auto colourOf = [](const SlotTable& table, int slot) { return slotImage(table, slot)[2] & 0xFF; };
    EXPECT_EQ(colourOf(game.room.blockImages, 2), 11);
    EXPECT_EQ(colourOf(game.room.blockImages, 3), 12);
    EXPECT_EQ(slotImage(game.room.blockImages, 0)[0], 0);  // slot 0 is never loaded
    EXPECT_EQ(colourOf(game.room.coinImages, 1), 13);
    EXPECT_EQ(colourOf(game.room.baddieImages, 4), 21);
    EXPECT_EQ(colourOf(game.room.baddieImages, 5), 22);
    EXPECT_EQ(colourOf(game.room.baddieImages, 6), 23);
    EXPECT_EQ(slotImage(game.room.baddieImages, 7)[0], 0);
}

TEST(RoomLoading, BlockNamesOfNineCharactersOrMoreGetNoPoint) {
    GameFixture f;
    f.game->level.tileDir = "t\\";
    // A name of five or eight characters gets a closing point, while the nine of brick.bin are
    // used as they are. Slot 0 gives an empty name, which is why the list in the test above loads
    // nothing there.
    EXPECT_EQ(blockImageFile(*f.game, "brick", 2), "t\\brick.");
    EXPECT_EQ(blockImageFile(*f.game, "brick.bin", 2), "t\\brick.bin");
    EXPECT_EQ(blockImageFile(*f.game, "12345678", 1), "t\\12345678.");
    EXPECT_EQ(blockImageFile(*f.game, "brick", 0), "");
}

TEST(RoomLoading, TheBackgroundHoldsBlocksThenBackItemsButNoKindZeroBlock) {
    GameFixture f;
    Game& game = *f.game;
    RoomContent& room = game.room;
    std::vector<uint16_t> block = solidImage(9, 9, 40);
    std::vector<uint16_t> back = solidImage(4, 4, 50);
    // Slot 0 takes up the first slot's worth of words, so slot 1 begins one slot size in. The
    // images are placed by hand here, and no file is needed.
    std::copy(block.begin(), block.end(), room.blockImages.words.begin() + SLOT_WORDS_TILE);
    std::copy(back.begin(), back.end(), room.backImages.words.begin() + SLOT_WORDS_BACK);
    room.blockCount = 2;
    room.blocks.at(1) = {10, 10, 1};
    room.blocks.at(2) = {100, 100, 0};
    room.backCount = 1;
    // Lies inside the first block, which covers 10 to 18 each way. Pixel (12, 12) therefore
    // belongs to both, and 50 there proves that the back item is drawn later.
    room.backItems.at(1) = {12, 12, 1};
    buildBackgroundLayer(game);
    const uint8_t* bg = layerPixels(*f.pc, BACKGROUND_LAYER);
    // The layer is 320 pixels wide, so pixel (x, y) is at y * 320 + x.
    EXPECT_EQ(bg[10 * 320 + 10], 40);
    EXPECT_EQ(bg[12 * 320 + 12], 50);
    EXPECT_EQ(bg[100 * 320 + 100], 0);
}

TEST(RoomLoading, TheBackdropSectionClearsTheBackgroundAndTakesPaletteAndPicture) {
    // The background and the screen start filled with marks, so what each case leaves
    // behind shows where it came from.
    struct Case {
        const char* name;
        const char* room;
        bool palFile, binFile;
        uint8_t wantBackground, wantScreen;
        bool wantNewPalette;
    };
    // The section first clears the background, which is why an empty name leaves 0 and not the
    // mark 5. With a name, the background ends up as a copy of the screen: 7 when the picture was
    // read onto it, or the screen's mark 9 when there was no picture. The palette is handled
    // separately, so either file may be missing without stopping the other.
    const Case cases[] = {
        {"picture and palette", "[backround]\r\nsky\r\n", true, true, 7, 7, true},
        {"an empty name leaves it black", "[backround]\r\n\"\"\r\n", true, true, 0, 9, false},
        {"a missing picture copies the screen", "[backround]\r\nsky\r\n", true, false, 9, 9, true},
        {"a missing palette keeps the colours", "[backround]\r\nsky\r\n", false, true, 7, 7, false},
        {"no section keeps the background", "[coins]\r\n0\r\n0\r\n", true, true, 5, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        Game& game = *f.game;
        game.level.backdropDir = "backs\\";
        std::string pal;
        // One number holds a colour as red + 256 * green + 65536 * blue: 1 + 512 + 196608 = 197121
        // stands for {1, 2, 3}. The 83 lines fill entries 0 to 82.
        for (int entry = 0; entry <= 82; ++entry) pal += std::to_string(1 + 256 * 2 + 65536 * 3) + "\r\n";
        if (c.palFile) f.folder.write("backs/sky.pal", pal);
        if (c.binFile) {
            // Seven header bytes stand before the pixels, the last two giving the picture's length
            // with the low byte first. Everything after them is colour 7.
            std::string bin(7 + PICTURE_BYTES, static_cast<char>(7));
            bin[0] = static_cast<char>(0xFD);
            bin[1] = bin[2] = bin[3] = bin[4] = 0;
            bin[5] = static_cast<char>(PICTURE_BYTES & 0xFF);
            bin[6] = static_cast<char>(PICTURE_BYTES >> 8);
            f.folder.write("backs/sky.bin", bin);
        }
        clearLayer(*f.pc, BACKGROUND_LAYER, 5);
        clearLayer(*f.pc, SCREEN_LAYER, 9);
        // A copy and not a reference, so the palette change made by readRoom cannot alter what is
        // compared later.
        const Palette before = currentPalette(*f.pc);
        readRoom(game, c.room);
        // The background's last pixel is checked, so a clear or copy that stopped short would
        // show.
        EXPECT_EQ(layerPixels(*f.pc, BACKGROUND_LAYER)[64000 - 1], c.wantBackground);
        EXPECT_EQ(layerPixels(*f.pc, SCREEN_LAYER)[0], c.wantScreen);
        const Palette& after = currentPalette(*f.pc);
        const Rgb6 mark{1, 2, 3};
        // Both ends of the replaced range are tested, since a palette read only in part would
        // leave entry 82 unchanged.
        EXPECT_EQ(after[0] == mark && after[82] == mark, c.wantNewPalette);
        // Not being the mark is too weak a test for a palette that must stay, as some other colour
        // would pass too, so it is compared with the copy.
        if (!c.wantNewPalette) {
            EXPECT_EQ(after[0], before[0]);
        }
        EXPECT_EQ(after[83], before[83]);  // the game's own colours stay
    }
}

}  // namespace
