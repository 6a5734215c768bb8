/*
 * Runs a thread that keeps pulling 256-frame blocks from the mixer while the test's own thread
 * sets up slots, loads and plays sounds, starts tunes and raises the music interrupt. The only
 * value checked is that blocks were rendered; a crash or a hang would show as the run not
 * finishing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "audio_fixtures.h"
#include "platform/interrupts.h"
#include "platform/kit.h"
#include "platform/pc_state.h"
#include "platform/speaker.h"

namespace {

// The real face pulls samples from its audio thread while the program changes sounds,
// tunes and songs; nothing may tear, crash or wait for long.
TEST(AudioThreads, TheProgramAndTheAudioThreadShareTheMixer) {
    TempDir dir;
    auto pc = audioPc(dir);
    ::unsetenv("BLASTER");
    std::string sound = dir.put("bang.wav", wavFile({}, pcm16(std::vector<int16_t>(2000, 9000))));
    std::string song = dir.put("song.mid", midiFile(4));
    std::atomic<bool> running{true};
    std::atomic<long> rendered{0};
    std::thread audioThread([&] {
        std::vector<int16_t> buffer(256 * 2);
        while (running) {
            renderAudio(*pc->audio, buffer.data(), 256);
            ++rendered;
        }
    });
    // The path goes in with its closing zero, at the offset and segment that AX and DX give below.
    std::memcpy(dataSegmentBytes(*pc) + 0x100, song.c_str(), song.size() + 1);
    for (int round = 0; round < 40; ++round) {
        initSoundSlots(*pc, 4);
        installSound(*pc, 1, -1, -1, -1);
        loadSound(*pc, 1 + round % 4, sound);
        playSound(*pc, 1 + round % 4, 1, round % 3 == 0);
        playTune(*pc, "MBT255L64CDE");
        Registers r;
        // Round 5 sends 0x0500, round 3 0x0501 and round 4 0x0502.
        r.bx = round % 5 == 0 ? 0x0500 : (round % 2 ? 0x0501 : 0x0502);
        r.ax = 0x100;
        r.dx = dataSegmentValue(*pc);
        raiseInterrupt(*pc, MUSIC_INTERRUPT, r);
        if (round % 7 == 0) removeSound(*pc);
    }
    stopAudio(*pc->audio);
    running = false;
    // The thread uses pc, running and rendered by reference, so it must end before they go.
    audioThread.join();
    EXPECT_GT(rendered.load(), 0);
}

}  // namespace
