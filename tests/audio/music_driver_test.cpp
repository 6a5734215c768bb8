/*
 * Drives the PC's music interrupt with a function number in BX and, for a load, a song name at
 * DX:AX, then judges the answer mainly by the samples rendered afterwards. Function 0x0500 loads a
 * song, 0x0501 plays it from its start and 0x0502 stops it. No sound comes out of a call itself:
 * time moves on in render, so the order of calls and renders decides which stretch of the samples
 * a check looks at. Tests that need audible music skip themselves in a build without a synth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "audio_fixtures.h"
#include "platform/interrupts.h"
#include "platform/audio/audio_state.h"
#include "platform/audio/music_synth.h"
#include "platform/pc_state.h"

namespace {

// Offset in the data segment where the song's name is put; a later call with a name overwrites the
// earlier one.
constexpr uint16_t NAME_AT = 0x4000;
// Counted in frames, not samples: a rendered vector holds two samples a frame, so its length in
// frames is size() / 2.
constexpr int SECOND = 44100;

// Without a name neither the data segment nor AX and DX are touched, as for play and stop. The
// copy takes one byte more than the name's size, for the zero that ends it.
void driverCall(Pc& pc, uint16_t function, const std::string& name = "") {
    Registers r;
    r.bx = function;
    if (!name.empty()) {
        std::memcpy(dataSegmentBytes(pc) + NAME_AT, name.c_str(), name.size() + 1);
        r.ax = NAME_AT;
        r.dx = dataSegmentValue(pc);
    }
    raiseInterrupt(pc, MUSIC_INTERRUPT, r);
}

// Loads the song, renders a quarter second, plays it and renders a second.
std::vector<int16_t> playedSong(Pc& pc, const std::string& dosName) {
    // The load's quarter second stays in the result, so the song begins at frame 11025 (44100 / 4)
    // and not at 0.
    driverCall(pc, 0x0500, dosName);
    std::vector<int16_t> out = render(pc, SECOND / 4);
    driverCall(pc, 0x0501);
    std::vector<int16_t> played = render(pc, SECOND);
    out.insert(out.end(), played.begin(), played.end());
    return out;
}

TEST(MusicDriver, PlaysTheLoadedSongIntoTheMixAndStops) {
    if (!musicSynthPlays()) GTEST_SKIP() << "built without a MIDI synth";
    TempDir dir;
    std::string song = dir.put("song.mid", midiFile(8));
    auto pc = audioPc(dir);
    std::vector<int16_t> out = playedSong(*pc, song);
    EXPECT_EQ(peak(out, 0, SECOND / 4), 0) << "silent before the play call";
    EXPECT_GT(peak(out, SECOND / 4, SECOND / 4 + SECOND / 2), 300) << "heard after it";

    driverCall(*pc, 0x0502);
    EXPECT_EQ(peak(render(*pc, SECOND / 4), 0, SECOND / 4), 0) << "a stop silences it";

    // Still loaded: playing again starts it from its beginning, as loud as the first time.
    driverCall(*pc, 0x0501);
    std::vector<int16_t> again = render(*pc, SECOND);
    // Both windows are the first half second after a play call: it starts at frame 0 here and at
    // frame 11025 in the first recording.
    EXPECT_NEAR(peak(again, 0, SECOND / 2), peak(out, SECOND / 4, SECOND / 4 + SECOND / 2), 50);
}

// Two PCs are used so that neither run can inherit a position or a loaded song from the other. The
// eight characters cut from the second name are those of SONG.MID. No skip is needed, since two
// silent runs are equal too.
TEST(MusicDriver, RendersTheSameSongTheSameWayEveryTime) {
    TempDir dir;
    std::string song = dir.put("SONG.MID", midiFile(2));
    auto first = audioPc(dir);
    auto second = audioPc(dir);
    // The DOS name finds the file in any case.
    EXPECT_EQ(playedSong(*first, song), playedSong(*second, song.substr(0, song.size() - 8) + "song.mid"));
}

// The synth renders ahead of the mixer in batches: pulls of any size, across the edges
// of its blocks and batches, hear the same samples as one long pull.
TEST(MusicDriver, PullsOfAnySizeHearTheSameSamples) {
    if (!musicSynthPlays()) GTEST_SKIP() << "built without a MIDI synth";
    TempDir dir;
    std::string song = dir.put("song.mid", midiFile(8));
    auto whole = audioPc(dir);
    auto pieces = audioPc(dir);
    driverCall(*whole, 0x0500, song);
    driverCall(*whole, 0x0501);
    driverCall(*pieces, 0x0500, song);
    driverCall(*pieces, 0x0501);
    const std::vector<int16_t> expected = render(*whole, 2 * SECOND);
    std::vector<int16_t> heard;
    for (int frames = 0, i = 0; frames < 2 * SECOND; ++i) {
        // The sizes lie just below, at and just above 64 and 4096. One round of the nine is 14282
        // frames, so 88200 frames take six rounds and part of a seventh; the min cuts the last
        // pull from 4095 to the 1291 frames left.
        constexpr int SIZES[] = {1, 63, 64, 65, 1024, 4095, 4096, 4097, 777};
        const int n = std::min(SIZES[i % std::size(SIZES)], 2 * SECOND - frames);
        const std::vector<int16_t> part = render(*pieces, n);
        heard.insert(heard.end(), part.begin(), part.end());
        frames += n;
    }
    // Guards the comparison below, which two silent recordings would pass as well.
    EXPECT_GT(peak(expected, 0, 2 * SECOND), 300);
    EXPECT_EQ(heard, expected);
}

TEST(MusicDriver, MissingOrBrokenSongsPlayNothing) {
    TempDir dir;
    auto pc = audioPc(dir);
    struct Case {
        const char* what;
        std::string dosName;
    };
    // The first name has an x added after a real file's name, so it matches nothing in the folder.
    // The 20 bytes kept of the third are the start of a valid song.
    const Case cases[] = {
        {"missing", dir.put("here.mid", midiFile(2)) + "x"},
        {"not MIDI", dir.put("text.mid", "this is no song")},
        {"cut short", dir.put("short.mid", midiFile(2).substr(0, 20))},
        // A song that would play, reached by a name that climbs out of the game folder.
        {"outside the game folder", "..\\" + dir.path.filename().string() + "\\" + dir.put("real.mid", midiFile(2))},
    };
    // One PC takes the cases in turn, so a failed load must also leave it fit for the next call.
    for (const Case& c : cases) {
        std::vector<int16_t> out = playedSong(*pc, c.dosName);
        // Covers the whole recording, the quarter second before the play call included.
        EXPECT_EQ(peak(out, 0, out.size() / 2), 0) << c.what;
    }
}

TEST(MusicDriver, ANewLoadReplacesTheSong) {
    TempDir dir;
    auto pc = audioPc(dir);
    playedSong(*pc, dir.put("a.mid", midiFile(8)));
    // The load fails, yet it must still drop the first song: if that one stayed loaded, the play
    // call below would sound it.
    driverCall(*pc, 0x0500, dir.put("b.mid", "broken"));
    driverCall(*pc, 0x0501);
    EXPECT_EQ(peak(render(*pc, SECOND / 2), 0, SECOND / 2), 0);
}

TEST(MusicDriver, AMissingSoundfontIsOneWarningAndSilence) {
    if (!musicSynthPlays()) GTEST_SKIP() << "built without a MIDI synth";
    TempDir dir;
    std::string song = dir.put("song.mid", midiFile(2));
    auto pc = audioPc(dir, (dir.path / "none.sf2").string());
    testing::internal::CaptureStderr();
    std::vector<int16_t> out = playedSong(*pc, song);
    // The second run on the same PC is what tests the single warning: one printed at every load or
    // play would give two line ends in the count below.
    playedSong(*pc, song);
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(peak(out, 0, out.size() / 2), 0);
    EXPECT_NE(warning.find("BRANNOCH_SOUNDFONT"), std::string::npos) << warning;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
}

TEST(MusicDriver, NothingIsLoadedWhenNoOutputIsConsumed) {
    TempDir dir;
    std::string song = dir.put("song.mid", midiFile(2));
    auto pc = audioPc(dir, (dir.path / "none.sf2").string());
    // The soundfont named here does not exist, so an attempt to load it would print the warning.
    // An empty stderr thus shows that with false as the second argument it is not even tried.
    pc->audio = createAudio((dir.path / "none.sf2").string(), false);
    testing::internal::CaptureStderr();
    playedSong(*pc, song);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The window's driver loads the soundfont on a thread of its own: a song played meanwhile
// starts from its beginning once the soundfont is there, sounding as it would have had
// the play waited; one stopped or replaced meanwhile does not start.
TEST(MusicDriver, ASongPlayedWhileTheSoundfontLoadsStartsWhenItIsThere) {
    if (!musicSynthPlays()) GTEST_SKIP() << "built without a MIDI synth";
    TempDir dir;
    const std::string song = dir.put("song.mid", midiFile(8)), other = dir.put("other.mid", midiFile(2));
    auto waited = audioPc(dir);
    driverCall(*waited, 0x0500, song);
    driverCall(*waited, 0x0501);
    const std::vector<int16_t> expected = render(*waited, SECOND);
    // An ASSERT, because a silent reference would make the comparison in the "played" case
    // worthless.
    ASSERT_GT(peak(expected, 0, SECOND), 300);

    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, std::string>> calls;
        bool heard;
    } cases[] = {
        {"played", {{0x0500, song}, {0x0501, ""}}, true},
        {"played and stopped", {{0x0500, song}, {0x0501, ""}, {0x0502, ""}}, false},
        {"played, then another loaded", {{0x0500, song}, {0x0501, ""}, {0x0500, other}}, false},
        {"only loaded", {{0x0500, song}}, false},
    };
    for (const Case& c : cases) {
        auto pc = audioPc(dir);
        pc->audio = createAudio("", true, true);
        for (const auto& [function, name] : c.calls) driverCall(*pc, function, name);
        // The calls above may run before the soundfont is there, but the render must not: it would
        // begin with however much silence the thread's timing happened to give.
        waitForSoundfont(*pc->audio->music);
        const std::vector<int16_t> out = render(*pc, SECOND);
        if (c.heard) {
            EXPECT_EQ(out, expected) << c.what;
        } else {
            EXPECT_EQ(peak(out, 0, SECOND), 0) << c.what;
        }
    }
}

TEST(MusicDriver, UnknownFunctionsAndAMissingAudioAreIgnored) {
    TempDir dir;
    auto pc = audioPc(dir);
    EXPECT_NO_THROW(driverCall(*pc, 0x0503));
    EXPECT_NO_THROW(driverCall(*pc, 0x0000));
    EXPECT_EQ(peak(render(*pc, 100), 0, 100), 0);
    // From here the driver finds a null audio pointer, and both play and stop have to return
    // without touching it.
    pc->audio.reset();
    EXPECT_NO_THROW(driverCall(*pc, 0x0501));
    EXPECT_NO_THROW(driverCall(*pc, 0x0502));
}

}  // namespace
