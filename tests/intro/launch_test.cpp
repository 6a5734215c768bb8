/*
 * Checks two plain conversions made when the title screen is left: a key string into a menu
 * choice, and a line of arguments into the text handed over. Both run without a PC.
 */
#include <gtest/gtest.h>

#include "intro/intro.h"
#include "intro/launch.h"

using namespace intro;

namespace {

TEST(MenuKeys, FourLettersInEitherCaseChooseAndNothingElseDoes) {
    struct Case {
        std::string key;
        bool chosen;
        float choice;
    };
    const Case cases[] = {
        {"Q", true, MENU_QUIT},   {"q", true, MENU_QUIT},     {"P", true, MENU_PLAY},
        {"p", true, MENU_PLAY},   {"R", true, MENU_README},   {"r", true, MENU_README},
        {"C", true, MENU_CONFIG}, {"c", true, MENU_CONFIG},   {"", false, 0},
        {"x", false, 0},          {"\x1b", false, 0},         {" ", false, 0},
        {std::string("\0P", 2), false, 0},  // an extended key whose scan code is a letter's code
    };
    for (const Case& c : cases) {
        // The 99 must survive a key that chooses nothing, so a rejected key may not write to the
        // choice.
        float choice = 99;
        EXPECT_EQ(menuChoiceForKey(c.key, choice), c.chosen) << c.key;
        EXPECT_EQ(choice, c.chosen ? c.choice : 99) << c.key;
    }
}

TEST(HandOverText, DropsLeadingSpacesAndCapitalisesOnlyAToZ) {
    struct Case {
        std::string arguments, text;
    };
    // Trailing spaces stay, and the byte E9 passes unchanged between the raised m and z.
    const Case cases[] = {
        {"castle.dat", "CASTLE.DAT"},
        {"", ""},
        {"   ", ""},
        {"  levels\\Deep Cave.dat ", "LEVELS\\DEEP CAVE.DAT "},
        {"m\xe9z", "M\xe9Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(handOverText(c.arguments), c.text) << c.arguments;
}

}  // namespace
