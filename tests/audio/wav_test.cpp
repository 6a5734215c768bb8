/*
 * Builds small WAV files in memory and checks what decodeWav makes of them: interleaved 16-bit
 * stereo at 44100 Hz, or no value when the file is refused. Mono is doubled, other widths are
 * scaled to 16 bits and other rates are resampled, so the expected sizes count two samples for
 * each output frame. A refusal can give its reason through the optional second argument.
 */
#include "platform/audio/wav.h"

#include <gtest/gtest.h>

#include "audio_fixtures.h"

namespace {

// Uses EXPECT, since ASSERT needs a function returning void. A refused file is recorded as a
// failure and the test goes on with an empty vector.
std::vector<int16_t> decoded(const std::string& bytes) {
    std::optional<std::vector<int16_t>> samples = decodeWav(bytes);
    EXPECT_TRUE(samples.has_value());
    return samples.value_or(std::vector<int16_t>{});
}

TEST(Wav, SixteenBitMonoIsCopiedToBothChannels) {
    std::vector<int16_t> out = decoded(wavFile({}, pcm16({1000, -2000, 32767, -32768})));
    EXPECT_EQ(out, (std::vector<int16_t>{1000, 1000, -2000, -2000, 32767, 32767, -32768, -32768}));
}

TEST(Wav, EightBitIsUnsignedAroundTheMiddle) {
    WavFormat format;
    format.bits = 8;
    // The length is given because the data holds a zero byte, which would otherwise end the
    // string. A byte b becomes (b - 128) * 256, so 0xFF gives 127 * 256 = 32512 and 0x40 gives
    // -16384. The checks step by two to read the left channel.
    std::vector<int16_t> out = decoded(wavFile(format, std::string("\x80\xFF\x00\x40", 4)));
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 32512);
    EXPECT_EQ(out[4], -32768);
    EXPECT_EQ(out[6], -16384);
}

TEST(Wav, StereoKeepsItsChannels) {
    WavFormat format;
    format.channels = 2;
    std::vector<int16_t> out = decoded(wavFile(format, pcm16({100, -100, 200, -200})));
    EXPECT_EQ(out, (std::vector<int16_t>{100, -100, 200, -200}));
}

TEST(Wav, OtherRatesAreResampledLinearly) {
    WavFormat format;
    format.rate = 22050;
    std::vector<int16_t> out = decoded(wavFile(format, pcm16({0, 1000, 2000})));
    // Twice as many frames, the new ones half way between their neighbours.
    ASSERT_EQ(out.size(), 12u);
    // The last frame has no right neighbour to blend with, so 2000 is held.
    const int16_t expected[] = {0, 500, 1000, 1500, 2000, 2000};
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(out[i * 2], expected[i], 1) << i;

    format.rate = 11025;
    EXPECT_EQ(decoded(wavFile(format, pcm16({0, 1000}))).size(), 16u);
    format.rate = 48000;
    // 480 frames at 48000 Hz are a hundredth of a second, which is 441 frames at 44100 Hz.
    EXPECT_EQ(decoded(wavFile(format, pcm16(std::vector<int16_t>(480, 7)))).size(), 441u * 2);
}

TEST(Wav, WiderAndFloatSamplesAreConverted) {
    WavFormat pcm24;
    pcm24.bits = 24;
    // Samples are little-endian, and their top 16 bits are kept: 00 00 40 is 0x400000, whose upper
    // part 0x4000 is 16384.
    EXPECT_EQ(decoded(wavFile(pcm24, std::string("\x00\x00\x40\x00\x00\xC0", 6))),
              (std::vector<int16_t>{16384, 16384, -16384, -16384}));
    WavFormat pcm32;
    pcm32.bits = 32;
    EXPECT_EQ(decoded(wavFile(pcm32, std::string("\x00\x00\x00\x40", 4))), (std::vector<int16_t>{16384, 16384}));
    WavFormat floats;
    // Tag 3 marks IEEE float samples in a WAV header; full scale 1.0 corresponds to 32768, so 0.5
    // becomes 16384.
    floats.formatTag = 3;
    floats.bits = 32;
    // 0.5, then 2.0 clipped to full scale.
    EXPECT_EQ(decoded(wavFile(floats, std::string("\x00\x00\x00\x3F\x00\x00\x00\x40", 8))),
              (std::vector<int16_t>{16384, 16384, 32767, 32767}));
}

TEST(Wav, UnplayableFilesAreRefused) {
    const std::string samples = pcm16({1000, 2000, 3000, 4000});
    // The parameters are in another order than the fields of WavFormat, where the rate comes
    // before the bits. The sample bytes stay the same, so a refusal comes from the header alone.
    auto with = [&](int formatTag, int channels, int bits, int rate) {
        WavFormat format{formatTag, channels, rate, bits};
        return wavFile(format, samples);
    };
    // The RIFF header takes 12 bytes and the format chunk 24, so the cut at 36 removes the data
    // chunk whole. The cut at 30 further down falls inside the format chunk.
    std::string noData = wavFile({}, samples).substr(0, 36);
    std::string noFormat = std::string("RIFF\x04\x00\x00\x00WAVE", 12) + std::string("data\x02\x00\x00\x00\x01\x02", 10);
    std::string badRiff = wavFile({}, samples);
    badRiff[0] = 'X';
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"ADPCM", with(2, 1, 4, 44100)},
        {"mu-law", with(7, 1, 8, 44100)},
        {"12-bit", with(1, 1, 12, 44100)},
        {"16-bit float", with(3, 1, 16, 44100)},
        {"no channels", with(1, 0, 16, 44100)},
        {"six channels", with(1, 6, 16, 44100)},
        {"rate 0", with(1, 1, 16, 0)},
        {"empty", ""},
        {"not RIFF", badRiff},
        {"header cut short", wavFile({}, samples).substr(0, 30)},
        {"no data chunk", noData},
        {"data before format", noFormat},
        {"text", "hello, this is not a sound at all"},
    };
    for (const Case& c : cases) EXPECT_FALSE(decodeWav(c.bytes).has_value()) << c.what;
}

// A file converts to a minute of sound at most: rates outside 4 to 192 kHz and sounds
// longer than a minute are refused, and say why.
TEST(Wav, RatesAndLengthsOutsideTheBoundsAreRefused) {
    struct Case {
        const char* what;
        int rate;
        size_t frames;
        const char* refusal;  // "" when it plays
    };
    // The first case would also last 600 seconds, but the reason expected is its rate, so the rate
    // has to be judged before the length.
    const Case cases[] = {
        {"1 Hz: 644 bytes that would be 106 MB", 1, 600, "a sample rate of 1 Hz (4000 to 192000 Hz are played)"},
        {"just under 4 kHz", 3999, 10, "a sample rate of 3999 Hz"},
        {"4 kHz", 4000, 10, ""},
        {"192 kHz", 192000, 10, ""},
        {"just over 192 kHz", 192001, 10, "a sample rate of 192001 Hz"},
        {"a minute at 4 kHz", 4000, 4000 * 60, ""},
        {"a frame more than a minute", 4000, 4000 * 60 + 1, "more than 60 seconds of sound"},
    };
    for (const Case& c : cases) {
        WavFormat format;
        format.rate = c.rate;
        format.bits = 8;
        std::string why;
        const auto out = decodeWav(wavFile(format, std::string(c.frames, '\x80')), &why);
        if (*c.refusal == '\0') {
            ASSERT_TRUE(out.has_value()) << c.what << ": " << why;
            // Rounds up to whole frames: 10 frames at 4000 Hz would be 110.25 frames, and 111 are
            // expected.
            const size_t expected = (c.frames * 44100 + static_cast<size_t>(c.rate) - 1) / static_cast<size_t>(c.rate);
            EXPECT_EQ(out->size(), expected * 2) << c.what;
        } else {
            EXPECT_FALSE(out.has_value()) << c.what;
            // A prefix test: rfind from position 0 can match nowhere else, so the message may go
            // on after the expected words.
            EXPECT_EQ(why.rfind(c.refusal, 0), 0u) << c.what << ": " << why;
        }
    }
}

TEST(Wav, TruncatedDataKeepsTheWholeFramesPresent) {
    WavFormat stereo;
    stereo.channels = 2;
    std::string file = wavFile(stereo, pcm16({1, 2, 3, 4, 5, 6}));
    // Cut in the middle of the third frame: the declared size is now too large.
    std::vector<int16_t> out = decoded(file.substr(0, file.size() - 3));
    // Nine of the twelve data bytes are left: two frames of four bytes, and one odd byte that is
    // dropped.
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(Wav, UnknownChunksAreSkipped) {
    std::string file = wavFile({}, pcm16({500}));
    // A LIST chunk of odd size (with its pad byte) between the format and the data.
    std::string list = std::string("LIST\x03\x00\x00\x00" "abc\x00", 12);
    // The chunk declares 3 bytes and its pad byte is not counted, so a reader that moves on by 3
    // alone would miss the data chunk by one byte. The literal above is split after the size
    // because a, b and c are hex digits and would be taken into the \x00 escape.
    file.insert(36, list);
    EXPECT_EQ(decoded(file), (std::vector<int16_t>{500, 500}));
}

}  // namespace
