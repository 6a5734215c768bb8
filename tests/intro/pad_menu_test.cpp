// A player with a pad alone reaches every choice of the title screen: X and Y type the
// menu's R and C, Start and A play, Back quits; a control bound in the settings keeps it.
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

TEST(PadMenu, StartAndAPlayAndBackQuitsOnTheTitleScreen) {
    TempDir folder;
    PcPtr pc = makeHeadlessPc(folder);
    preferTitlePadKeys(*pc);
    const std::pair<PadControl, float> buttons[] = {
        {PadControl::START, MENU_PLAY}, {PadControl::A, MENU_PLAY}, {PadControl::BACK, MENU_QUIT}};
    for (const auto& [button, menu] : buttons) {
        hostPadButton(*pc, 1, button, true);
        hostPadButton(*pc, 1, button, false);
        float choice = MENU_README;
        EXPECT_TRUE(menuChoiceForKey(inkey(*pc), choice)) << padControlName(button);
        EXPECT_EQ(choice, menu) << padControlName(button);
    }
}

TEST(PadMenu, AControlThePlayerBoundKeepsItsBinding) {
    TempDir folder;
    folder.write("brannoch.cfg", "pad.Start = C\n");
    PcPtr pc = makeHeadlessPc(folder);
    preferTitlePadKeys(*pc);
    hostPadButton(*pc, 1, PadControl::START, true);
    hostPadButton(*pc, 1, PadControl::START, false);
    float choice = MENU_PLAY;
    EXPECT_TRUE(menuChoiceForKey(inkey(*pc), choice));
    EXPECT_EQ(choice, MENU_CONFIG);
}

}  // namespace
