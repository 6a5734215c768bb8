#include <gtest/gtest.h>

#include "platform/pc_state.h"

#include <fstream>
#include <sstream>

#include "audio_fixtures.h"
#include "platform/audio/music_synth.h"
#include "platform/audio/wav.h"
#include "platform/pc.h"
#include "platform/speaker.h"
#include "shared/music.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A scripted run's BRANNOCH_AUDIO file holds the song and a foreground tune, against
// the virtual clock.
TEST(HeadlessWav, TheRunsSoundIsRenderedIntoTheFile) {
    TempDir dir;
    std::string song = dir.put("song.mid", midiFile(8));
    std::filesystem::path wav = dir.path / "run.wav";
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", wav.c_str(), 1);
    char name[] = "headless_wav_test";
    char* argv[] = {name, nullptr};
    {
        auto pc = createPcInFolder(dir.folder(), PROGRAM_ROOM, 1, argv);
        MusicState music;
        playTune(*pc, "MFMLT120L2P2");  // a second of silence first
        loadAndPlayMusic(*pc, music, song);
        playTune(*pc, "P2");           // a second of music alone
        stopMusic(*pc, music);
        playTune(*pc, "O2A");          // a second of speaker alone
    }
    std::optional<std::vector<int16_t>> out = decodeWav(readFile(wav));
    ASSERT_TRUE(out.has_value());
    EXPECT_NEAR(static_cast<double>(out->size() / 2), 3.0 * 44100, 2.0);
    EXPECT_EQ(peak(*out, 0, 44100), 0);
    if (musicSynthPlays()) {
        EXPECT_GT(peak(*out, 44100 + 4410, 2 * 44100), 300);
    }
    EXPECT_EQ(peak(*out, 2 * 44100 + 10, 3 * 44100 - 10), 2400);
}

}  // namespace
