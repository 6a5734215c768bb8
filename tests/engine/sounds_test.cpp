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

namespace {

void putLe(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A mono 16-bit WAV of the given number of samples.
std::string wavFile(int samples) {
    std::string data;
    for (int i = 0; i < samples; ++i) putLe(data, static_cast<uint32_t>(i * 100), 2);
    std::string w = "RIFF";
    putLe(w, static_cast<uint32_t>(36 + data.size()), 4);
    w += "WAVEfmt ";
    putLe(w, 16, 4);
    putLe(w, 1, 2);
    putLe(w, 1, 2);
    putLe(w, 44100, 4);
    putLe(w, 88200, 4);
    putLe(w, 2, 2);
    putLe(w, 16, 2);
    w += "data";
    putLe(w, static_cast<uint32_t>(data.size()), 4);
    return w + data;
}

// A game with the four effect files loaded, sound on.
struct Sounding {
    GameFixture f;
    Game& game = *f.game;

    Sounding() {
        installSound(*f.pc, 1, -1, -1, -1);
        const char* names[] = {"bad.wav", "energy.wav", "cash.wav", "bang.wav"};
        for (int slot = 1; slot <= 4; ++slot) {
            f.folder.write(names[slot - 1], wavFile(100 * slot));
            loadSound(*f.pc, slot, names[slot - 1]);
        }
        game.soundOn = -1;
        game.energy = 100;
    }
    // The slot voice 1 plays, 0 for none.
    int playing() {
        Audio& audio = *f.pc->audio;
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
    off.game.soundOn = 0;
    fireShot(off.game);
    off.addBaddie(5);
    checkBaddieTouches(off.game);
    EXPECT_EQ(off.playing(), 0);
}

}  // namespace
