// The pause: the programs' frames, clock and sound stand still while the PC is paused,
// and go on where they were; the audio file of the run hears the silence.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "audio_fixtures.h"
#include "platform/audio/music_synth.h"
#include "platform/audio/wav.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "platform/speaker.h"
#include "shared/music.h"

namespace {

std::vector<int16_t> decodedFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return decodeWav(bytes.str()).value_or(std::vector<int16_t>{});
}

size_t at(double seconds) { return static_cast<size_t>(seconds * 44100); }

TEST(Pause, FreezesTheFramesTheClockAndTheSoundUntilItGoesOn) {
    TempDir dir;
    std::filesystem::path wav = dir.path / "run.wav";
    std::filesystem::path script = dir.path / "input.txt";
    std::ofstream(script) << "@5 press Pause\n@75 press Pause   # a second later\n";
    for (const char* name : {"BRANNOCH_MAX_FRAMES", "BRANNOCH_RECORD", "BRANNOCH_CHAIN_PLACE"}) unsetenv(name);
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", wav.c_str(), 1);
    setenv("BRANNOCH_INPUT", script.c_str(), 1);
    char name[] = "pause_test";
    char* argv[] = {name, nullptr};
    std::vector<double> clocks;
    {
        auto pc = createPc(PROGRAM_ENGINE, 1, argv);
        kitInit(*pc, 1, 0);
        playTune(*pc, "MBT120L1O3A");  // two seconds of tone behind the frames
        for (int frame = 1; frame <= 200; ++frame) {
            copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
            clocks.push_back(clockSeconds(*pc));
        }
        EXPECT_EQ(frameCount(*pc), 200);
    }
    unsetenv("BRANNOCH_INPUT");
    for (int frame : {5, 6, 200}) EXPECT_NEAR(clocks[static_cast<size_t>(frame - 1)], frame / 70.0, 1e-9) << frame;

    std::vector<int16_t> out = decodedFile(wav);
    // The frames' time and the second paused.
    EXPECT_NEAR(static_cast<double>(out.size() / 2), (200 / 70.0 + 1.0) * 44100, 2.0);
    EXPECT_EQ(peak(out, 0, at(0.06)), 2400);
    EXPECT_EQ(peak(out, at(0.1), at(1.05)), 0);
    EXPECT_EQ(peak(out, at(1.1), at(2.95)), 2400);  // the tone's rest, after the pause
    EXPECT_EQ(peak(out, at(3.05), at(3.8)), 0);
}

// The player's volumes, from the game folder's settings, heard in a run's audio file: half
// a second of speaker, then a second of the song.
TEST(Volume, TheSettingsVolumesScaleTheEffectsAndTheMusic) {
    struct Case {
        const char* settings;
        int speaker;
        bool music;
    };
    const Case cases[] = {
        {"", 2400, true},
        {"volume.effects = 50\n", 1200, true},
        {"volume.effects = 0\nvolume.music = 0\n", 0, false},
    };
    TempDir dir;
    std::string song = dir.write("song.mid", midiFile(8));
    for (const Case& c : cases) {
        std::ofstream(dir.path / "brannoch.cfg") << c.settings;
        std::string peaks = [&] {
            for (const char* name : {"BRANNOCH_MAX_FRAMES", "BRANNOCH_RECORD", "BRANNOCH_CHAIN_PLACE", "BRANNOCH_INPUT"})
                unsetenv(name);
            setenv("BRANNOCH_VIDEO", "headless", 1);
            setenv("BRANNOCH_AUDIO", (dir.path / "run.wav").c_str(), 1);
            char name[] = "volume_test";
            char* argv[] = {name, nullptr};
            {
                auto pc = createPcInFolder(dir.folder(), PROGRAM_ENGINE, 1, argv);
                MusicState music;
                playTune(*pc, "MFMLO2A");
                loadAndPlayMusic(*pc, music, "song.mid");
                playTune(*pc, "P4P4");
            }
            std::vector<int16_t> out = decodedFile(dir.path / "run.wav");
            return std::to_string(peak(out, 0, at(0.5))) + " " + std::to_string(peak(out, at(0.6), at(1.5)));
        }();
        int speaker = -1, music = -1;
        std::sscanf(peaks.c_str(), "%d %d", &speaker, &music);
        EXPECT_EQ(speaker, c.speaker) << c.settings << peaks;
        if (musicSynthPlays()) {
            EXPECT_EQ(music > 300, c.music) << c.settings << peaks;
        } else {
            EXPECT_EQ(music, 0) << peaks;
        }
    }
}

}  // namespace
