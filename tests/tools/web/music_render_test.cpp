// The build's music renderer: songs rendered as the driver plays them, into Ogg Vorbis that
// decodes back to the same length, the same bytes every time, found by content.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "support/temp_dir.h"
#include "tools/web/music_render.h"

namespace {

constexpr int RATE = 44100;

// A one-track MIDI file at 96 ticks a quarter and the default tempo (half a second a quarter).
std::string midiWith(const std::string& events) {
    std::string track = events + std::string("\x00\xFF\x2F\x00", 4);
    std::string file("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
    file += "MTrk";
    for (int shift : {24, 16, 8, 0}) file += static_cast<char>((track.size() >> shift) & 0xFF);
    return file + track;
}

// A piano note held for a quarter (0.5 s).
std::string shortSong() { return midiWith(std::string("\x00\xC0\x00\x00\x90\x3C\x64\x60\x80\x3C\x40", 11)); }
// A note held for ten quarters (5 s).
std::string longSong() { return midiWith(std::string("\x00\x90\x3C\x64\x87\x40\x80\x3C\x40", 9)); }

struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    long long frames = 0;
    double peak = 0;
};

Decoded decodeOgg(const std::string& bytes, const std::filesystem::path& scratch) {
    { std::ofstream(scratch, std::ios::binary) << bytes; }
    Decoded d;
    OggVorbis_File file;
    if (ov_fopen(scratch.c_str(), &file) != 0) return d;
    vorbis_info* info = ov_info(&file, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    float** pcm = nullptr;
    int section = 0;
    for (long n; (n = ov_read_float(&file, &pcm, 4096, &section)) > 0;) {
        d.frames += n;
        for (long i = 0; i < n; ++i) d.peak = std::max(d.peak, static_cast<double>(std::abs(pcm[0][i])));
    }
    ov_clear(&file);
    d.ok = true;
    return d;
}

class MusicRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string why;
        renderer = openMusicRenderer("", why).release();
        ASSERT_NE(renderer, nullptr) << why;
    }
    static void TearDownTestSuite() { MusicRendererDeleter{}(renderer); }
    static MusicRenderer* renderer;
};
MusicRenderer* MusicRender::renderer = nullptr;

TEST_F(MusicRender, RendersTheSongUntilItHasRungOutAndEncodesItLosslessInLength) {
    std::vector<float> samples = renderSong(*renderer, shortSong());
    long long frames = static_cast<long long>(samples.size() / 2);
    // Half a second of note, then its release; never the bound's half hour.
    EXPECT_GT(frames, RATE / 2);
    EXPECT_LT(frames, RATE * 4);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.01f) << "the note sounds";

    std::string ogg = encodeOggVorbis(samples);
    ASSERT_GT(ogg.size(), 64u);
    EXPECT_EQ(ogg.compare(0, 4, "OggS"), 0);
    TempDir dir;
    Decoded d = decodeOgg(ogg, dir.path / "song.ogg");
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.rate, RATE);
    EXPECT_EQ(d.frames, frames) << "the encoded song keeps every frame, no more";
    EXPECT_GT(d.peak, 0.01);
}

TEST_F(MusicRender, TheSameSongGivesTheSameBytes) {
    // A song rendered after another one starts from a clean synth, as the driver's play does.
    std::string first = encodeOggVorbis(renderSong(*renderer, shortSong()));
    (void)renderSong(*renderer, longSong());
    std::string second = encodeOggVorbis(renderSong(*renderer, shortSong()));
    EXPECT_EQ(first, second);
}

TEST_F(MusicRender, ALongSongStopsAtTheBoundAndNoMidiRendersNothing) {
    std::vector<float> bounded = renderSong(*renderer, longSong(), 1.0);
    EXPECT_NEAR(static_cast<double>(bounded.size() / 2), RATE, 64);
    for (const std::string& bytes : {std::string(), std::string("MTh"), std::string("RIFF....WAVEfmt "),
                                     std::string("MThd\x00\x00\x00\x06", 8)})
        EXPECT_TRUE(renderSong(*renderer, bytes).empty()) << bytes.size() << " bytes";
}

TEST(RenderedSongName, IsTheContentsCrcAndLength) {
    EXPECT_EQ(crc32Of("123456789"), 0xCBF43926u);  // the CRC-32 check value
    EXPECT_EQ(crc32Of(""), 0u);
    EXPECT_EQ(renderedSongName("123456789"), "cbf43926-9.ogg");
    EXPECT_EQ(renderedSongName(std::string(3, '\0')), "ff41d912-3.ogg");
}

TEST(MidiFilesIn, FindsSongsOfAnyCaseInEveryFolder) {
    TempDir dir;
    for (const char* name : {"music/title.MID", "music/b.mid", "rooms/x/deep.Mid", "music/notes.midi",
                             "readme.txt", "mid"})
        dir.write(name, "x");
    std::vector<std::string> found;
    for (const auto& p : midiFilesIn(dir.path)) found.push_back(std::filesystem::relative(p, dir.path).generic_string());
    EXPECT_EQ(found, (std::vector<std::string>{"music/b.mid", "music/title.MID", "rooms/x/deep.Mid"}));
    EXPECT_TRUE(midiFilesIn(dir.path / "missing").empty());
}

}  // namespace
