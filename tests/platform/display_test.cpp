/*
 * Tests the palette, the display ports and the screenshots of a headless machine. Colours are held
 * as components from 0 to 63 and can be changed in two ways that meet in currentPalette: bytes
 * sent to the DAC ports, and packed values given to setPaletteEntry. The screenshot test goes the
 * whole way, from a layer through the copy to the screen to a PNG file read back as RGBA.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/kit.h"
#include "platform/png/png_file.h"
#include "platform_helpers.h"

namespace {

struct DisplayFixture : testing::Test {
    // Declared before pc because members are initialised in order and pc is made from it; it is
    // also destroyed after pc.
    TempDir dir;
    PcPtr pc = headlessPc(dir);
};

TEST(StandardPalette, HasTheColoursGreysRampsAndBlackTail) {
    const Palette& p = standardPalette();
    EXPECT_EQ(p[0], (Rgb6{0, 0, 0}));
    EXPECT_EQ(p[1], (Rgb6{0, 0, 42}));
    EXPECT_EQ(p[6], (Rgb6{42, 21, 0}));  // brown, not dark yellow
    EXPECT_EQ(p[15], (Rgb6{63, 63, 63}));
    for (int i = 17; i < 32; ++i) {
        EXPECT_EQ(p[i].r, p[i].g);
        EXPECT_GT(p[i].r, p[i - 1].r);
    }
    EXPECT_EQ(p[31], (Rgb6{63, 63, 63}));
    EXPECT_EQ(p[32], (Rgb6{0, 0, 63}));   // the first ramp starts at blue
    EXPECT_EQ(p[40], (Rgb6{63, 0, 0}));   // red a third of the way round
    EXPECT_EQ(p[48], (Rgb6{0, 63, 0}));   // green two thirds round
    EXPECT_EQ(p[104], (Rgb6{0, 0, 28}));  // the medium intensity starts at 104
    EXPECT_EQ(p[176], (Rgb6{0, 0, 16}));  // and the low one at 176
    for (int i = 248; i < 256; ++i) EXPECT_EQ(p[i], (Rgb6{0, 0, 0}));
}

TEST_F(DisplayFixture, DacWritesAdvanceTheIndexAfterThreeComponents) {
    outPort(*pc, 0x3C8, 254);
    // Three writes fill one entry in the order red, green, blue, so nine fill entries 254, 255 and
    // 0.
    for (uint8_t v : {1, 2, 3, 4, 5, 6, 7, 8, 9}) outPort(*pc, 0x3C9, v);
    EXPECT_EQ(currentPalette(*pc)[254], (Rgb6{1, 2, 3}));
    EXPECT_EQ(currentPalette(*pc)[255], (Rgb6{4, 5, 6}));
    EXPECT_EQ(currentPalette(*pc)[0], (Rgb6{7, 8, 9}));  // the index wraps
}

TEST_F(DisplayFixture, DacKeepsOnlyTheLowSixBitsAndRestartsOnANewIndex) {
    outPort(*pc, 0x3C8, 10);
    outPort(*pc, 0x3C9, 0xFF);
    outPort(*pc, 0x3C9, 64 + 5);
    outPort(*pc, 0x3C8, 11);  // a new index drops the half-written entry's position
    outPort(*pc, 0x3C9, 1);
    outPort(*pc, 0x3C9, 2);
    outPort(*pc, 0x3C9, 3);
    EXPECT_EQ(currentPalette(*pc)[10].r, 63);
    EXPECT_EQ(currentPalette(*pc)[10].g, 5);
    // Blue was not written before the index changed, so it keeps its standard value.
    EXPECT_EQ(currentPalette(*pc)[10].b, standardPalette()[10].b);
    EXPECT_EQ(currentPalette(*pc)[11], (Rgb6{1, 2, 3}));
}

TEST_F(DisplayFixture, PaletteServiceTakesPackedComponentsKeepsOnMinusOneAndRefusesLargeOnes) {
    // Red is in the lowest byte, green in the next and blue in the third.
    setPaletteEntry(*pc, 7, 1 + 256 * 2 + 65536 * 63);
    EXPECT_EQ(currentPalette(*pc)[7], (Rgb6{1, 2, 63}));
    setPaletteEntry(*pc, 7, -1);
    EXPECT_EQ(currentPalette(*pc)[7], (Rgb6{1, 2, 63}));  // -1 keeps the entry
    // The first three put 64, one too many, in red, green and blue in turn; -2 and -65536 are
    // negative but not the -1 that keeps an entry.
    for (int32_t bad : {64, 64 * 256, 64 * 65536, -2, -65536, 255 * 65536 + 1}) {
        try {
            setPaletteEntry(*pc, 8, bad);
            ADD_FAILURE() << bad;
        } catch (const BasicError& e) {
            EXPECT_STREQ(e.what(), "Illegal function call");
        }
    }
    EXPECT_EQ(currentPalette(*pc)[8], standardPalette()[8]);  // a refused value changes nothing
    EXPECT_THROW(setPaletteEntry(*pc, 256, 0), BasicError);
}

TEST_F(DisplayFixture, EnteringTheModeClearsTheScreenAndRestoresThePalette) {
    setPaletteEntry(*pc, 3, 0);
    screenPixels(*pc)[1234] = 9;
    setGraphicsMode(*pc);
    EXPECT_EQ(currentPalette(*pc), standardPalette());
    EXPECT_EQ(screenPixels(*pc)[1234], 0);
}

TEST_F(DisplayFixture, RetraceComesAndGoesSoWaitingLoopsEnd) {
    int changes = 0, polls = 0;
    // Bit 3 of this port is the vertical retrace. Polling it moves the virtual clock on by itself,
    // or a program waiting for the retrace would never get past its loop.
    bool last = inPort(*pc, 0x3DA) & 8;
    // Four changes make two full on-and-off cycles; the bound on polls ends the test if the bit
    // sticks.
    while (changes < 4 && polls < 100000) {
        bool now = inPort(*pc, 0x3DA) & 8;
        changes += now != last;
        last = now;
        ++polls;
    }
    EXPECT_EQ(changes, 4);
    // About two refreshes of the 70 Hz display went by.
    EXPECT_NEAR(clockSeconds(*pc), 2.0 / 70, 1.5 / 70);
}

TEST_F(DisplayFixture, ScreenshotsShowThePaletteOfTheMoment) {
    TempDir shots;
    PcPtr shooting = headlessPc(dir, "", {{"BRANNOCH_SHOTS", shots.path.string()}, {"BRANNOCH_SHOT_AT", "1,last"}});
    kitInit(*shooting, 1, 0);
    setPaletteEntry(*shooting, 200, 63 + 256 * 32 + 65536 * 1);
    clearLayer(*shooting, WORK_LAYER, 200);
    layerPixels(*shooting, WORK_LAYER)[0] = 15;
    copyLayer(*shooting, WORK_LAYER, SCREEN_LAYER);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngAsRgba((shots.path / "1-engine-1.png").string(), rgba, w, h));
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 200);
    EXPECT_EQ(rgba[0], 255);  // 63 is full brightness
    // Four bytes a pixel make this pixel 100 of the top row, which has colour 200.
    EXPECT_EQ(rgba[4 * 100 + 0], 255);
    EXPECT_EQ(rgba[4 * 100 + 1], 130);  // 32 << 2 | 32 >> 4
    EXPECT_EQ(rgba[4 * 100 + 2], 4);
    // No frame is copied after this, so the pixels still hold 200 and only the palette can turn
    // the last picture black.
    setPaletteEntry(*shooting, 200, 0);
    // The empty program is run for its end, which is when the "last" picture is written.
    runProgram(*shooting, [] {});
    ASSERT_TRUE(readPngAsRgba((shots.path / "1-engine-last.png").string(), rgba, w, h));
    EXPECT_EQ(rgba[4 * 100 + 0], 0);
}

}  // namespace
