// Synthesised effects: the WAV header the kit reads, the length asked for, fades.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/sound_effect.h"
#include "tools/source_text.h"

namespace {

// Synthesises short effects from source text and checks the samples, the bytes of the WAV file and
// the error messages. littleEndian reads header fields from the last byte down, so the bytes 34 12
// (hex) give 0x1234. loudness is the root mean square of a range of samples, which lets the tests
// compare volumes without knowing the waveform.
uint32_t littleEndian(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}

// The range stops before to and must not be empty, as its length is the divisor.
double loudness(const EffectSound& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s.samples[i] * s.samples[i];
    return std::sqrt(sum / double(to - from));
}

}  // namespace

TEST(SoundEffect, PartsFollowEachOtherAtTheRateAsked) {
    EffectSound s = synthesiseEffect("rate 11025\nsquare 440 440 0.1 50\nnoise 2000 100 0.2 80 fade\n", "x.sfx");
    EXPECT_EQ(s.rate, 11025);
    // 0.1 s at 11025 is 1102.5, cut to 1102; 0.2 s is 2205.
    EXPECT_EQ(s.samples.size(), 1102u + 2205u);
    for (float v : s.samples) ASSERT_LE(std::abs(v), 1.0f);
    // The range lies well inside the first part. A square wave swings between 0.5 and -0.5, so its
    // root mean square is 0.5 as well.
    EXPECT_NEAR(loudness(s, 200, 900), 0.5, 0.05);  // a square wave at half volume
    EXPECT_GT(loudness(s, 1200, 1600), 4 * loudness(s, 3000, 3300));  // the fade
}

TEST(SoundEffect, WavHeaderDescribes8BitMonoPcm) {
    EffectSound s = synthesiseEffect("sine 1000 1000 0.05 100\n", "x.sfx");
    std::string wav = wavFile(s);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the 8 bytes of its own tag and length.
    EXPECT_EQ(littleEndian(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(littleEndian(wav, 20, 2), 1u);      // PCM
    EXPECT_EQ(littleEndian(wav, 22, 2), 1u);      // mono
    // The source has no rate line, so this is the default.
    EXPECT_EQ(littleEndian(wav, 24, 4), 22050u);
    EXPECT_EQ(littleEndian(wav, 34, 2), 8u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    // With one byte per sample the data size equals the sample count.
    EXPECT_EQ(littleEndian(wav, 40, 4), s.samples.size());
    EXPECT_EQ(static_cast<uint8_t>(wav[44]), 128);  // starts from silence, without a click
}

TEST(SoundEffect, MistakesNameTheLine) {
    const char* cases[][2] = {
        {"buzz 1 1 0.1 50\n", "x.sfx:1: waves are"},
        {"# a remark\nsquare 440 440 3 50\n", "x.sfx:2: a part lasts at most 2 seconds"},
        {"square 440 440\n", "expected <wave>"},
        {"rate 4000\nsquare 440 440 0.1 50\n", "rates are"},
        {"square 440 loud 0.1 50\n", "'loud' is not a number"},
        {"# silence\n", "the effect has no sound"},
    };
    for (const auto& c : cases) {
        try {
            synthesiseEffect(c[0], "x.sfx");
            // Reached when nothing was thrown, so an accepted mistake fails too.
            ADD_FAILURE() << c[0];
        } catch (const SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c[1]), std::string::npos) << e.what();
        }
    }
}
