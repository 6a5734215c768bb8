#include "engine/drawing.h"

#include <gtest/gtest.h>

#include "engine/engine_helpers.h"
#include "platform/kit.h"
#include "platform/pc_state.h"

using namespace engine;

namespace {

void fillSlot(SlotTable& table, int slot, int width, int height, uint8_t colour) {
    std::vector<uint16_t> image = solidImage(width, height, colour);
    std::copy(image.begin(), image.end(), table.words.begin() + slot * table.slotWords);
}

uint8_t screenPixel(Pc& pc, int x, int y) { return layerPixels(pc, SCREEN_LAYER)[y * 320 + x]; }

TEST(DrawFrame, LaterObjectsCoverEarlierOnes) {
    GameFixture f;
    Game& game = *f.game;
    RoomContent& room = game.room;
    clearLayer(*f.pc, BACKGROUND_LAYER, 7);
    fillSlot(room.energyImages, 1, 30, 30, 20);
    fillSlot(room.coinImages, 1, 25, 25, 21);
    fillSlot(game.playerImages, 12, 20, 20, 22);
    fillSlot(room.baddieImages, 3, 15, 15, 23);
    fillSlot(game.shotImages, 2, 10, 10, 24);
    fillSlot(game.sparkleImages, 3, 4, 4, 25);
    room.energyCount = 2;
    room.energyItems.at(1) = {100, 100, 1, 0, STATE_PRESENT};
    room.energyItems.at(2) = {200, 100, 1, 0, 4};  // vanishing: sparkle 3, 5 right and 5 down
    room.coinCount = 2;
    room.coins.at(1) = {100, 100, 1, 0, STATE_PRESENT};
    room.coins.at(2) = {250, 100, 1, 0, 4};  // vanishing: sparkle 3 at its own place
    game.player = {.x = 100, .y = 100, .frame = 13};
    room.baddieCount = 2;
    room.baddies.at(1) = Baddie{.x = 100, .y = 100, .state = STATE_FALLING, .frame = 3};
    room.baddies.at(2) = Baddie{.x = 50, .y = 50, .state = STATE_GONE, .frame = 3};
    game.shots.at(1) = {.x = 100, .y = 100, .active = -1, .frame = 2};
    game.shots.at(2) = {.x = 60, .y = 60, .active = 0, .frame = 2};

    drawFrame(game);
    Pc& pc = *f.pc;
    EXPECT_EQ(screenPixel(pc, 128, 128), 20);  // energy item only
    EXPECT_EQ(screenPixel(pc, 123, 123), 21);  // coin over the energy item
    EXPECT_EQ(screenPixel(pc, 118, 118), 22);  // the player over both
    EXPECT_EQ(screenPixel(pc, 113, 113), 23);  // a falling baddie over the player
    EXPECT_EQ(screenPixel(pc, 105, 105), 24);  // the shot over everything
    EXPECT_EQ(screenPixel(pc, 205, 105), 25);
    EXPECT_EQ(screenPixel(pc, 204, 104), 7);
    EXPECT_EQ(screenPixel(pc, 250, 100), 25);
    EXPECT_EQ(screenPixel(pc, 55, 55), 7);  // a gone baddie and a free shot slot draw nothing
    EXPECT_EQ(screenPixel(pc, 65, 65), 7);
    EXPECT_EQ(game.player.frame, 12);  // drawn as 12 and kept
}

// The work layer is left as it is after a frame; the next frame starts from the
// background all the same, so nothing of an object that has gone or moved stays behind.
TEST(DrawFrame, NothingOfOneFrameShowsInTheNext) {
    GameFixture f;
    Game& game = *f.game;
    clearLayer(*f.pc, BACKGROUND_LAYER, 7);
    fillSlot(game.room.baddieImages, 1, 20, 20, 30);
    game.room.baddieCount = 1;
    game.room.baddies.at(1) = Baddie{.x = 100, .y = 100, .state = STATE_PRESENT, .frame = 1};
    game.player.y = -100;
    drawFrame(game);
    EXPECT_EQ(screenPixel(*f.pc, 110, 110), 30);
    game.room.baddies.at(1).x = 150;
    drawFrame(game);
    EXPECT_EQ(screenPixel(*f.pc, 110, 110), 7);
    EXPECT_EQ(screenPixel(*f.pc, 160, 110), 30);
    game.room.baddies.at(1).state = STATE_GONE;
    drawFrame(game);
    EXPECT_EQ(screenPixel(*f.pc, 160, 110), 7);
}

TEST(DrawFrame, ObjectsOffTheScreenAreClipped) {
    GameFixture f;
    Game& game = *f.game;
    fillSlot(game.room.baddieImages, 1, 20, 20, 30);
    game.room.baddieCount = 1;
    game.room.baddies.at(1) = Baddie{.x = 310, .y = 195, .state = STATE_FALLING, .frame = 1};
    game.player.y = -100;
    drawFrame(game);
    EXPECT_EQ(screenPixel(*f.pc, 315, 197), 30);
    EXPECT_EQ(screenPixel(*f.pc, 315, 0), 0);  // clipped, not wrapped to the top
    EXPECT_EQ(screenPixel(*f.pc, 5, 196), 0);  // nor to the row's start
}


// An object whose image slot lies outside its table fails alone ("Subscript out of
// range", told once for it) and the objects after it are drawn; slots within the table
// draw what they hold, in a table made larger than the game's too.
TEST(DrawFrame, AnObjectWithoutAnImageSlotIsLeftOutAndTheOthersAreDrawn) {
    struct Case {
        int lastSlot, frame;
        bool fails, drawn;
    };
    const Case cases[] = {
        {LAST_BADDIE_SLOT, -1, true, false},    {LAST_BADDIE_SLOT, 0, false, false},
        {LAST_BADDIE_SLOT, 1, false, true},     {LAST_BADDIE_SLOT, LAST_BADDIE_SLOT, false, true},
        {LAST_BADDIE_SLOT, LAST_BADDIE_SLOT + 1, true, false}, {LAST_BADDIE_SLOT, 32767, true, false},
        {30, LAST_BADDIE_SLOT + 1, false, true}, {30, 30, false, true}, {30, 31, true, false},
        {0, 0, false, false},                   {0, 1, true, false},
    };
    for (const Case& c : cases) {
        GameFixture f;
        Game& game = *f.game;
        std::vector<std::string> failures;
        const FailureReport report = [&](const BasicError& e) { failures.push_back(e.what()); };
        game.policy.report = &report;
        RoomContent& room = game.room;
        room.baddieImages = makeSlotTable(SLOT_WORDS_SPRITE, c.lastSlot);
        for (int slot = 1; slot <= c.lastSlot; ++slot) fillSlot(room.baddieImages, slot, 10, 10, static_cast<uint8_t>(slot));
        fillSlot(game.shotImages, 1, 10, 10, 99);
        room.baddieCount = 1;
        room.baddies.at(1) = Baddie{.x = 100, .y = 100, .state = STATE_PRESENT, .frame = static_cast<int16_t>(c.frame)};
        game.shots.at(1) = {.x = 150, .y = 100, .active = -1, .frame = 1};
        game.player.y = -100;
        drawFrame(game);
        const std::string label = "last slot " + std::to_string(c.lastSlot) + ", frame " + std::to_string(c.frame);
        EXPECT_EQ(failures, c.fails ? std::vector<std::string>{ERR_SUBSCRIPT} : std::vector<std::string>{}) << label;
        EXPECT_EQ(screenPixel(*f.pc, 105, 105), c.drawn ? c.frame : 0) << label;
        EXPECT_EQ(screenPixel(*f.pc, 155, 105), 99) << label;
    }
}

// A count beyond its table fails once the table's own objects are taken, as reading on
// would: the frame is abandoned and not shown.
TEST(DrawFrame, ACountBeyondItsTableAbandonsTheFrame) {
    for (int kind = 0; kind < 3; ++kind) {
        GameFixture f;
        Game& game = *f.game;
        RoomContent& room = game.room;
        fillSlot(room.baddieImages, 1, 10, 10, 30);
        room.baddieCount = 1;
        room.baddies.at(1) = Baddie{.x = 100, .y = 100, .state = STATE_PRESENT, .frame = 1};
        if (kind == 0) room.energyCount = MAX_ENERGY_ITEMS + 1;
        if (kind == 1) room.coinCount = MAX_COINS + 1;
        if (kind == 2) room.baddieCount = MAX_BADDIES + 1;
        const int shown = game.pc.frames;
        EXPECT_FALSE(skipOnFailure(game, [&] { drawFrame(game); })) << kind;
        EXPECT_EQ(game.pc.frames, shown) << kind;
        EXPECT_EQ(screenPixel(*f.pc, 105, 105), 0) << kind;
    }
}

}  // namespace
