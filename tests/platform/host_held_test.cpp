// What the host holds before any binding, as the settings program reads it to bind a key
// or a pad control by pressing it.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/kit.h"
#include "platform_helpers.h"

namespace {

TEST(HostHeld, AKeyIsHeldByItsHostName) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    hostKeyDown(*pc, 30, false);  // A
    EXPECT_TRUE(hostKeyHeld(*pc, 30));
    EXPECT_FALSE(hostKeyHeld(*pc, 75));
    hostKeyUp(*pc, 30);
    EXPECT_FALSE(hostKeyHeld(*pc, 30));
    // A pad that holds a key is no key of the keyboard.
    hostPadButton(*pc, 1, PadControl::LEFT, true);
    EXPECT_EQ(keyDown(*pc, 75), -1);
    EXPECT_FALSE(hostKeyHeld(*pc, 75));
    for (int outside : {0, -1, 128, 1000}) EXPECT_FALSE(hostKeyHeld(*pc, outside));
}

TEST(HostHeld, AScriptedPressHoldsTheKeyToo) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "@0 press A\n");
    EXPECT_TRUE(hostKeyHeld(*pc, 30));
}

TEST(HostHeld, PadControlsOnAnyPadAndTheDirectionPointedIn) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    hostPadButton(*pc, 2, PadControl::X, true);
    EXPECT_TRUE(padControlHeld(*pc, PadControl::X));
    EXPECT_FALSE(padControlHeld(*pc, PadControl::A));
    // Two d-pad buttons point in one diagonal, which is the control held.
    hostPadButton(*pc, 1, PadControl::UP, true);
    hostPadButton(*pc, 1, PadControl::LEFT, true);
    EXPECT_TRUE(padControlHeld(*pc, PadControl::UP_LEFT));
    EXPECT_FALSE(padControlHeld(*pc, PadControl::UP));
    EXPECT_FALSE(padControlHeld(*pc, PadControl::LEFT));
    hostPadButton(*pc, 1, PadControl::LEFT, false);
    EXPECT_TRUE(padControlHeld(*pc, PadControl::UP));
    hostPadGone(*pc, 2);
    EXPECT_FALSE(padControlHeld(*pc, PadControl::X));
    EXPECT_FALSE(padControlHeld(*pc, PadControl::COUNT));
}

}  // namespace
