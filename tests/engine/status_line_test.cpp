/*
 * Checks the status line's cash text and its drawing. The text is compared with a table and then
 * with a second way of working it out; the drawing is judged by single pixels of the work layer.
 * drawStatusLine also writes back to the game, capping energy and dropping the sign of cash, so
 * the tests read those fields after the call.
 */
#include "engine/status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_helpers.h"
#include "platform/kit.h"

using namespace engine;

namespace {

TEST(CashText, TheAmountIsCutToTheLengthOfTheCents) {
    struct Case {
        int32_t cash;
        const char* text;
    };
    const Case cases[] = {{0, "$ 0"},       {5, "$ .0"},          {7, "$ .0"},       {50, "$ .5"},
                          {99, "$ .99"},     {100, "$ 1"},         {150, "$ 1.5"},    {12345, "$ 123.45"},
                          {250, "$ 2.5"},    {100000, "$ 1000"},   {1001, "$ 10.01"},
                          {10, "$ .1"},         {1000, "$ 10"},    {2147483647, "$ 21474836.47"}};
    for (const Case& c : cases) EXPECT_EQ(cashText(c.cash), c.text) << c.cash;
}

// Every amount up to 100.99 and those around each power of ten, against the rule made of
// whole texts: the display form of cash / 100 cut to the display form's length of cash.
TEST(CashText, EveryAmountFollowsTheRuleOfTheTwoTexts) {
    std::vector<int32_t> amounts;
    for (int32_t cash = 0; cash <= 10099; ++cash) amounts.push_back(cash);
    // 64 bits, because the last step takes ten to 10000000000. The lowest amount is 100 - 99 = 1,
    // so none is negative.
    for (int64_t ten = 100; ten <= 1000000000; ten *= 10)
        for (int64_t d = -99; d <= 101; ++d) amounts.push_back(static_cast<int32_t>(ten + d));
    amounts.push_back(INT32_MAX);
    for (const int32_t cash : amounts) {
        // The leading space is where the display form keeps the sign, and it counts towards the
        // length.
        const std::string a = " " + std::to_string(cash);
        const int32_t whole = cash / 100, cents = cash % 100;
        std::string b = " ";
        if (whole != 0 || cents == 0) b += std::to_string(whole);
        if (cents != 0) {
            std::string c = (cents < 10 ? "0" : "") + std::to_string(cents);
            // Drops a trailing zero: 50 becomes "5", while 5 is "05" and stays whole.
            if (c[1] == '0') c.pop_back();
            b += "." + c;
        }
        // The cut shows only for 1 to 9: 5 gives " .05", but " 5" allows 2 + 1 = 3 characters,
        // leaving " .0".
        ASSERT_EQ(cashText(cash), "$" + b.substr(0, a.size() + 1)) << cash;
    }
}

uint8_t workPixel(Pc& pc, int x, int y) { return layerPixels(pc, WORK_LAYER)[y * 320 + x]; }

TEST(StatusLine, TheEnergyBarIsColouredByStretches) {
    struct Case {
        int energy;
        int wantStored;
        std::vector<std::pair<int, int>> pixels;  // (x, colour) on the bottom row
    };
    // The bar has one pixel per unit of energy from x = 1, and its colour changes after 75, 150
    // and 225. The pixel just past its end is erased to 0.
    const Case cases[] = {
        {0, 0, {{1, 9}, {300, 9}}},  // no bar and no erase line
        {60, 60, {{1, 123}, {60, 123}, {61, 0}}},
        {100, 100, {{75, 123}, {76, 110}, {100, 110}, {101, 0}}},
        {200, 200, {{150, 110}, {151, 105}, {200, 105}, {201, 0}}},
        {400, 320, {{225, 105}, {226, 102}, {300, 102}, {319, 102}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        GameFixture f;
        Game& game = *f.game;
        game.energy = static_cast<int16_t>(c.energy);
        // Filled with 9 so that a pixel never drawn differs from one erased to 0.
        clearLayer(*f.pc, WORK_LAYER, 9);
        drawStatusLine(game);
        EXPECT_EQ(game.energy, c.wantStored);
        for (auto [x, colour] : c.pixels) EXPECT_EQ(workPixel(*f.pc, x, 199), colour) << "x=" << x;
    }
}

TEST(StatusLine, BorderAndExitMarks) {
    GameFixture f;
    Game& game = *f.game;
    game.room.edgeOpenings.at(EDGE_UP).count = 1;
    // The range 60 to 120 is marked from 80 to 140, both ends moved by 20.
    game.room.edgeOpenings.at(EDGE_UP).openings.at(1) = {60, 120};
    game.room.edgeOpenings.at(EDGE_LEFT).count = 1;
    game.room.edgeOpenings.at(EDGE_LEFT).openings.at(1) = {50, 90};
    drawStatusLine(game);
    EXPECT_EQ(workPixel(*f.pc, 10, 1), 126);
    EXPECT_EQ(workPixel(*f.pc, 80, 1), 200);   // 20 to the right of the crossing range
    EXPECT_EQ(workPixel(*f.pc, 140, 1), 200);
    EXPECT_EQ(workPixel(*f.pc, 141, 1), 126);
    EXPECT_EQ(workPixel(*f.pc, 1, 70), 200);
    EXPECT_EQ(workPixel(*f.pc, 319, 70), 126);
    EXPECT_EQ(workPixel(*f.pc, 100, 198), 126);
}

TEST(StatusLine, NegativeCashIsKeptAsItsAbsoluteValue) {
    GameFixture f;
    f.game->cash = -250;
    drawStatusLine(*f.game);
    EXPECT_EQ(f.game->cash, 250);
}

}  // namespace
