// A player with a pad alone reaches the title screen's readme and settings: the pad's X
// and Y type the menu's R and C.
#include <gtest/gtest.h>

#include "intro/intro.h"
#include "intro/launch.h"
#include "intro_helpers.h"
#include "platform/input.h"
#include "platform/keyboard.h"

namespace {

using namespace intro;

TEST(PadMenu, XAndYChooseTheReadmeAndTheSettings) {
    TempDir folder;
    PcPtr pc = makeHeadlessPc(folder);
    const std::pair<PadControl, float> buttons[] = {{PadControl::X, MENU_README}, {PadControl::Y, MENU_CONFIG}};
    for (const auto& [button, menu] : buttons) {
        hostPadButton(*pc, 1, button, true);
        hostPadButton(*pc, 1, button, false);
        float choice = MENU_QUIT;
        EXPECT_TRUE(menuChoiceForKey(inkey(*pc), choice));
        EXPECT_EQ(choice, menu);
    }
}

}  // namespace
