/*
 * Drives the kit's sound calls on a headless PC and judges them by the samples that come out of
 * the mix. A typical test installs the sound, loads wave files of known values into slots, plays a
 * slot on a voice and pulls frames. Each pull moves the mix on, so the order of plays and pulls
 * matters. Files of one constant value make the expected peak that value, and silence is exactly
 * 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_fixtures.h"
#include "platform/kit.h"
#include "platform/pc_state.h"

namespace {

// A tenth of a second of one constant value.
std::string constantWav(int16_t value, int frames = 4410) {
    return wavFile({}, pcm16(std::vector<int16_t>(static_cast<size_t>(frames), value)));
}

class KitSound : public testing::Test {
protected:
    // Clearing BLASTER keeps the host's own setting out of the tests, and four slots are what the
    // slot numbers below count on.
    void SetUp() override {
        ::unsetenv("BLASTER");
        initSoundSlots(*pc, 4);
    }
    TempDir dir;
    // Declared after dir because it is built from it; it is also destroyed before the folder goes.
    std::unique_ptr<Pc, void (*)(Pc*)> pc = audioPc(dir);
};

TEST_F(KitSound, ASoundInASlotIsHeardFromThePlayOn) {
    ASSERT_EQ(installSound(*pc, 1, -1, -1, -1), 0);
    ASSERT_EQ(loadSound(*pc, 1, dir.put("cash.wav", constantWav(10000))), 0);
    // Loading alone must not sound.
    EXPECT_EQ(peak(render(*pc, 1000), 0, 1000), 0);
    playSound(*pc, 1, 1, false);
    // Twice the sound's 4410 frames, so the second half shows whether it ended.
    std::vector<int16_t> out = render(*pc, 8820);
    EXPECT_NEAR(out[0], 10000, 2);
    EXPECT_NEAR(out[1], 10000, 2);
    EXPECT_NEAR(peak(out, 0, 4410), 10000, 2);
    EXPECT_EQ(peak(out, 4410, 8820), 0);  // a sound played once ends
}

TEST_F(KitSound, ASecondSoundReplacesTheFirstFromItsBeginning) {
    installSound(*pc, 1, -1, -1, -1);
    loadSound(*pc, 1, dir.put("bad.wav", constantWav(10000)));
    std::vector<int16_t> ramp;
    // Each frame has its own value, from -100 at frame 0 to -10000 at frame 99, so a sample tells
    // which frame is playing.
    for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<int16_t>(-100 * (i + 1)));
    loadSound(*pc, 2, dir.put("energy.wav", wavFile({}, pcm16(ramp))));
    playSound(*pc, 1, 1, false);
    // Only 50 of the first sound's 4410 frames are used up, so it is still sounding when the
    // second starts on the same voice. Mixed instead of replaced, the next frame would be near
    // 9900.
    render(*pc, 50);
    playSound(*pc, 2, 1, false);
    std::vector<int16_t> out = render(*pc, 200);
    EXPECT_NEAR(out[0], -100, 2);  // the first frame of the second sound, alone
    EXPECT_NEAR(out[198], -10000, 2);
    EXPECT_EQ(peak(out, 100, 200), 0);
}

// A sound that is there but cannot be played leaves its slot silent and is named once;
// a missing one is only the kit's status.
TEST_F(KitSound, AnUnplayableSoundIsNamedAndItsSlotStaysSilent) {
    installSound(*pc, 1, -1, -1, -1);
    WavFormat oneHertz;
    oneHertz.rate = 1;
    // A good sound goes in first, so the silence at the end shows that the failed load emptied the
    // slot.
    ASSERT_EQ(loadSound(*pc, 1, dir.put("bad.wav", constantWav(10000))), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadSound(*pc, 1, dir.put("bad.wav", wavFile(oneHertz, pcm16(std::vector<int16_t>(300, 9000))))), 3);
    // The status is the same 3 as for the unplayable file, but no line is added to the captured
    // text.
    EXPECT_EQ(loadSound(*pc, 2, "missing.wav"), 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "bad.wav: not played: a sample rate of 1 Hz (4000 to 192000 Hz are played)\n");
    playSound(*pc, 1, 1, false);
    EXPECT_EQ(peak(render(*pc, 1000), 0, 1000), 0);
}

TEST_F(KitSound, RepeatingSoundsStartAgain) {
    installSound(*pc, 1, -1, -1, -1);
    loadSound(*pc, 1, dir.put("loop.wav", constantWav(3000, 100)));
    playSound(*pc, 1, 1, true);
    std::vector<int16_t> out = render(*pc, 1000);
    // Frame 999 falls in the tenth pass of the 100-frame sound; played once, it would be silent
    // from frame 100.
    EXPECT_NEAR(out[999 * 2], 3000, 2);
}

TEST_F(KitSound, VoicesMixAndClip) {
    installSound(*pc, 2, -1, -1, -1);
    loadSound(*pc, 1, dir.put("a.wav", constantWav(20000)));
    loadSound(*pc, 2, dir.put("b.wav", constantWav(20000)));
    playSound(*pc, 1, 1, false);
    playSound(*pc, 2, 2, false);
    // The sum of 40000 must stop at the largest 16-bit value; wrapped round, it would come out as
    // -25536.
    EXPECT_EQ(render(*pc, 10)[0], 32767);
}

TEST_F(KitSound, RequestsBeyondWhatIsSetUpAreIgnored) {
    installSound(*pc, 1, -1, -1, -1);
    loadSound(*pc, 1, dir.put("a.wav", constantWav(10000)));
    EXPECT_NE(loadSound(*pc, 5, dir.put("b.wav", constantWav(10000))), 0);
    EXPECT_NE(loadSound(*pc, 0, dir.put("c.wav", constantWav(10000))), 0);
    struct Case {
        int slot, voice;
    };
    // Slots 5, 0 and -1 are outside the four set up and slot 2 is empty; voices 2, 0 and 100 are
    // outside the one installed.
    const Case cases[] = {{5, 1}, {0, 1}, {-1, 1}, {2, 1}, {1, 2}, {1, 0}, {1, 100}};
    for (const Case& c : cases) {
        playSound(*pc, c.slot, c.voice, false);
        EXPECT_EQ(peak(render(*pc, 100), 0, 100), 0) << c.slot << "," << c.voice;
    }
}

TEST_F(KitSound, MissingOrRefusedFilesLeaveTheSlotSilent) {
    installSound(*pc, 1, -1, -1, -1);
    loadSound(*pc, 1, dir.put("a.wav", constantWav(10000)));
    EXPECT_NE(loadSound(*pc, 1, dir.put("none.wav", "") + "x"), 0);  // missing: the old sound goes too
    playSound(*pc, 1, 1, false);
    EXPECT_EQ(peak(render(*pc, 100), 0, 100), 0);
    WavFormat adpcm{2, 1, 44100, 4};
    EXPECT_NE(loadSound(*pc, 2, dir.put("odd.wav", wavFile(adpcm, std::string(400, '\x5A')))), 0);
    playSound(*pc, 2, 1, false);
    EXPECT_EQ(peak(render(*pc, 100), 0, 100), 0);
}

TEST_F(KitSound, RemovedOrClosedSoundFallsSilent) {
    installSound(*pc, 1, -1, -1, -1);
    loadSound(*pc, 1, dir.put("a.wav", constantWav(10000)));
    playSound(*pc, 1, 1, true);
    removeSound(*pc);
    EXPECT_EQ(peak(render(*pc, 100), 0, 100), 0);
    // Once removed, the sound cannot be started by a new play either.
    playSound(*pc, 1, 1, true);
    EXPECT_EQ(peak(render(*pc, 100), 0, 100), 0);

    installSound(*pc, 1, -1, -1, -1);
    // No load comes before this play: the slot kept its sound through the removal, and installing
    // again is enough to hear it.
    playSound(*pc, 1, 1, true);
    EXPECT_GT(peak(render(*pc, 100), 0, 100), 0);
    // Setting up no slots must also silence the repeating sound that is still playing.
    initSoundSlots(*pc, 0);
    EXPECT_EQ(peak(render(*pc, 100), 0, 100), 0);
}

TEST_F(KitSound, TheBlasterTextDecidesWhetherACardIsThere) {
    struct Case {
        const char* blaster;  // nullptr: none on the host, so the default
        int port;
        bool heard;
    };
    const Case cases[] = {
        {nullptr, -1, true}, {"A240 I5 D3", -1, true}, {"", -1, false}, {"A220 I7", -1, false},
        {"I7 D1", -1, false}, {"", 0x220, false},  // the IRQ and DMA are still asked of the text
        {"A220 I D1", -1, true},                    // every letter there is enough
    };
    for (const Case& c : cases) {
        if (c.blaster) ::setenv("BLASTER", c.blaster, 1);
        else ::unsetenv("BLASTER");
        // Takes away the card of the case before, so that each status and peak comes from this
        // case's own text and port.
        removeSound(*pc);
        // A -1 leaves the value to the text, so with 0x220 given and an empty text the install
        // still fails.
        int16_t status = installSound(*pc, 1, c.port, -1, -1);
        EXPECT_EQ(status == 0, c.heard) << (c.blaster ? c.blaster : "(none)");
        loadSound(*pc, 1, dir.put("a.wav", constantWav(10000)));
        playSound(*pc, 1, 1, false);
        EXPECT_EQ(peak(render(*pc, 100), 0, 100) > 0, c.heard) << (c.blaster ? c.blaster : "(none)");
    }
    ::setenv("BLASTER", "", 1);
    EXPECT_EQ(installSound(*pc, 1, 0x220, 7, 1), 0);  // nothing to take from the text
}

}  // namespace
