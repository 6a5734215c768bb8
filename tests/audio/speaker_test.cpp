/*
 * Plays tune strings on a PC's speaker and measures two things: how far the PC's clock moves
 * during a call, and what the mix holds when it is rendered afterwards. A foreground tune moves
 * the clock until it has ended, behind the notes already queued, while a background tune queues
 * its notes and returns at once. Tempo, note length and the foreground or background mode live in
 * the PC between calls, so each test or case makes a PC of its own.
 */
#include <gtest/gtest.h>

#include "audio_fixtures.h"
#include "platform/error.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/speaker.h"

namespace {

// Sign changes of the left channel: two per period of a square wave.
int signChanges(const std::vector<int16_t>& out, size_t from, size_t to) {
    int changes = 0;
    // Starts one frame late because each frame is compared with the one before it. Even indices
    // are the left channel, and zero counts as not positive.
    for (size_t i = from + 1; i < to; ++i) {
        if ((out[i * 2] > 0) != (out[(i - 1) * 2] > 0)) ++changes;
    }
    return changes;
}

TEST(Speaker, AForegroundTuneReturnsWhenItHasEnded) {
    struct Case {
        const char* tune;
        double seconds;
    };
    // A quarter note at the starting tempo of 120 lasts half a second, so CDEF takes 2.0; two
    // eighths at 240 take 0.125 each.
    const Case cases[] = {{"A", 0.5}, {"CDEF", 2.0}, {"T240L8CC", 0.25}, {"MBA", 0.0}, {"MFP2", 1.0}};
    for (const Case& c : cases) {
        TempDir dir;
        auto pc = audioPc(dir);
        double before = clockSeconds(*pc);
        playTune(*pc, c.tune);
        EXPECT_NEAR(clockSeconds(*pc) - before, c.seconds, 1e-9) << c.tune;
    }
}

TEST(Speaker, AForegroundTuneWaitsForTheBackgroundNotesAheadOfIt) {
    TempDir dir;
    auto pc = audioPc(dir);
    playTune(*pc, "MBCD");
    render(*pc, 22050);  // the first note has sounded
    double before = clockSeconds(*pc);
    playTune(*pc, "MFE");
    // Half a second of D is still queued, and E adds its own half.
    EXPECT_NEAR(clockSeconds(*pc) - before, 1.0, 1e-4);
}

TEST(Speaker, SettingsCarryOverBetweenCalls) {
    TempDir dir;
    auto pc = audioPc(dir);
    playTune(*pc, "T60L2");
    double before = clockSeconds(*pc);
    playTune(*pc, "A");
    EXPECT_NEAR(clockSeconds(*pc) - before, 2.0, 1e-9);
    playTune(*pc, "MB");
    before = clockSeconds(*pc);
    playTune(*pc, "A");  // background now: at once
    EXPECT_EQ(clockSeconds(*pc), before);
}

TEST(Speaker, NotesSoundAsSquareWavesOfTheirPitch) {
    TempDir dir;
    auto pc = audioPc(dir);
    playTune(*pc, "MBMLO2A");  // 220 Hz for half a second
    std::vector<int16_t> out = render(*pc, 44100);
    // Half a second holds 110 periods of 220 Hz, with two changes in each.
    EXPECT_NEAR(signChanges(out, 0, 22050), 220, 2);
    int loudness = peak(out, 0, 22050);
    EXPECT_GT(loudness, 1000);
    EXPECT_LT(loudness, 8000);  // quiet enough to sit under the effects
    EXPECT_EQ(peak(out, 22100, 44100), 0);
}

TEST(Speaker, BackgroundTunesQueueAfterEachOther) {
    TempDir dir;
    auto pc = audioPc(dir);
    playTune(*pc, "MBMLT255L64O4D");  // a click of about 15 ms
    playTune(*pc, "P64MLO2A");
    std::vector<int16_t> out = render(*pc, 44100);
    // A whole note lasts 240 / tempo seconds, so the 64th at 255 comes to 648 frames. The pause in
    // the second tune is as long, because T255 carries over; the ten frames of margin keep the
    // checks off the edges.
    size_t click = static_cast<size_t>(44100 * 240.0 / 255 / 64);
    EXPECT_GT(peak(out, 0, click - 10), 0);
    EXPECT_EQ(peak(out, click + 10, 2 * click - 10), 0);
    EXPECT_GT(peak(out, 2 * click + 10, 3 * click), 0);
}

TEST(Speaker, ABadTuneRaisesAndPlaysNothing) {
    TempDir dir;
    auto pc = audioPc(dir);
    // The three good notes before the X must not be heard either, so nothing may be queued until
    // the whole tune has been read.
    EXPECT_THROW(playTune(*pc, "MBAAAX"), BasicError);
    EXPECT_EQ(peak(render(*pc, 4410), 0, 4410), 0);
}

TEST(Speaker, TheBellIsAShortBeepThatDoesNotWait) {
    TempDir dir;
    auto pc = audioPc(dir);
    double before = clockSeconds(*pc);
    bell(*pc);
    EXPECT_EQ(clockSeconds(*pc), before);
    std::vector<int16_t> out = render(*pc, 44100);
    EXPECT_GT(peak(out, 0, 4410), 0);
    EXPECT_EQ(peak(out, 22050, 44100), 0);
}

TEST(Speaker, StoppingTheAudioEmptiesTheQueue) {
    TempDir dir;
    auto pc = audioPc(dir);
    playTune(*pc, "MBCDEFGAB");
    stopAudio(*pc->audio);
    EXPECT_EQ(peak(render(*pc, 4410), 0, 4410), 0);
}

}  // namespace

namespace {

TEST(Speaker, NothingIsQueuedWhenNoOutputIsConsumed) {
    TempDir dir;
    auto pc = audioPc(dir);
    playTune(*pc, "MBCDEFGAB");
    setAudioOutputConsumed(*pc->audio, false);
    EXPECT_EQ(peak(render(*pc, 4410), 0, 4410), 0);
    playTune(*pc, "MBCDEFGAB");
    double before = clockSeconds(*pc);
    // Had the seven notes above been queued, this would take 4.0 seconds: 3.5 for them and 0.5 for
    // its own.
    playTune(*pc, "MFC");  // waits for its own note alone
    EXPECT_NEAR(clockSeconds(*pc) - before, 0.5, 1e-9);
}

}  // namespace
