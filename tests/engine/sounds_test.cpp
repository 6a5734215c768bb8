/*
 * Checks which sound effect is heard after an event in the game. Sounding installs the sound card,
 * loads four effect files into slots 1 to 4 and switches sound on; a test then sets up a touch or
 * a shot and asks playing() for the slot on voice 1. That works by comparing the voice's samples
 * with those of each slot, so the sound data itself is never examined.
 */
#include "engine/sounds.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/baddies.h"
#include "engine/engine_helpers.h"
#include "engine/pickups.h"
#include "engine/shots.h"
#include "platform/audio/audio_state.h"
#include "platform/kit.h"
#include "platform/pc_state.h"
#include "support/sound_files.h"

using namespace engine;

namespace {

// A mono 16-bit WAV of the given number of samples.
std::string monoWav(int samples) {
    std::vector<int16_t> ramp;
    for (int i = 0; i < samples; ++i) ramp.push_back(static_cast<int16_t>(i * 100));
    return wavFile({}, pcm16(ramp));
}

// A game with the four effect files loaded, sound on.
struct Sounding {
    GameFixture f;
    Game& game = *f.game;

    Sounding() {
        installSound(*f.pc, 1, -1, -1, -1);
        // The order counts: a file's place here gives its slot, which the tests compare with the
        // SOUND_ constants.
        const char* names[] = {"bad.wav", "energy.wav", "cash.wav", "bang.wav"};
        for (int slot = 1; slot <= 4; ++slot) {
            f.folder.write(names[slot - 1], monoWav(100 * slot));
            loadSound(*f.pc, slot, names[slot - 1]);
        }
        game.soundOn = -1;
        game.energy = 100;
    }
    // The slot voice 1 plays, 0 for none.
    int playing() {
        Audio& audio = *f.pc->audio;
        // The first test keeps a silent voice from matching an empty slot, as two null pointers
        // would be equal.
        for (int slot = 1; slot <= 4; ++slot)
            if (audio.voices.at(1).samples && audio.voices.at(1).samples == audio.slots.at(slot)) return slot;
        return 0;
    }
    void addBaddie(int value) {
        game.room.baddieCount = 1;
        game.room.baddies.at(1) = Baddie{.value = static_cast<int16_t>(value), .x = 0, .y = 0, .state = STATE_PRESENT};
    }
};

TEST(SoundEffects, TheLaterOfTwoEventsInATestIsHeard) {
    Sounding s;
    // Stops here if loading failed, since playing() would then give 0 for a reason unrelated to
    // the touches.
    ASSERT_NE(s.f.pc->audio->slots.at(SOUND_CASH), nullptr);
    s.game.room.coinCount = 1;
    s.game.room.coins.at(1) = {0, 0, 1, 10, STATE_PRESENT};
    s.game.room.energyCount = 1;
    s.game.room.energyItems.at(1) = {0, 0, 1, 10, STATE_PRESENT};
    checkTouches(s.game);
    EXPECT_EQ(s.playing(), SOUND_ENERGY);
}

TEST(SoundEffects, OnlyAHurtfulCloseContactSoundsHurt) {
    struct Case {
        int value;
        bool close;
        int want;
    };
    // Just a value above 0 sounds, and then only on close contact; the same 5 in the wide check
    // stays silent.
    const Case cases[] = {{5, true, SOUND_HURT}, {0, true, 0}, {-5, true, 0}, {5, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << (c.close ? " close" : " wide"));
        Sounding s;
        s.addBaddie(c.value);
        if (c.close) checkBaddieTouches(s.game);
        else checkBaddieContact(s.game);
        EXPECT_EQ(s.playing(), c.want);
    }
}

TEST(SoundEffects, AShotBangsAndNothingSoundsWithSoundOff) {
    Sounding on;
    fireShot(on.game);
    EXPECT_EQ(on.playing(), SOUND_SHOT);

    Sounding off;
    // The effects stay loaded, so the silence can come from this flag alone.
    off.game.soundOn = 0;
    fireShot(off.game);
    off.addBaddie(5);
    checkBaddieTouches(off.game);
    EXPECT_EQ(off.playing(), 0);
}

}  // namespace
