// The tune notation as MIDI: which keys sound when, on which channel, and the mistakes
// an author gets told about.
#include <gtest/gtest.h>

#include <vector>

#include "tools/source_text.h"
#include "tools/tune.h"

namespace {

// One key press, its tick counted from the start of its own track. The defaulted comparison lets a
// test check a whole list at once.
struct Note {
    long tick;
    int channel;
    int key;
    bool operator==(const Note&) const = default;
};

struct Midi {
    int tracks = 0;
    long microsPerQuarter = 0;
    // Kept in file order: one track's notes all come before the next track's, whatever their
    // ticks.
    std::vector<Note> ons;
    std::vector<int> programs;
};

long bigEndian(const std::string& s, size_t at, int bytes) {
    long v = 0;
    // The bytes 07 A1 20 give 500000.
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}

// Just enough of a reader for the files the compiler writes (no running status).
Midi readMidi(const std::string& m) {
    Midi out;
    EXPECT_EQ(m.substr(0, 4), "MThd");
    EXPECT_EQ(bigEndian(m, 8, 2), 1);
    out.tracks = static_cast<int>(bigEndian(m, 10, 2));
    size_t at = 14;
    for (int t = 0; t < out.tracks; ++t) {
        EXPECT_EQ(m.substr(at, 4), "MTrk");
        size_t end = at + 8 + static_cast<size_t>(bigEndian(m, at + 4, 4));
        at += 8;
        long tick = 0;
        while (at < end) {
            long delta = 0;
            uint8_t b;
            // Each byte of a delta time holds seven bits, and a set top bit says another follows:
            // 81 40 gives 1 << 7 | 64 = 192.
            do {
                b = static_cast<uint8_t>(m[at++]);
                delta = delta << 7 | (b & 0x7F);
            } while (b & 0x80);
            tick += delta;
            uint8_t status = static_cast<uint8_t>(m[at++]);
            if (status == 0xFF) {
                uint8_t type = static_cast<uint8_t>(m[at++]);
                // The length is read as a single byte, which holds for meta events shorter than
                // 128 bytes.
                size_t len = static_cast<uint8_t>(m[at++]);
                if (type == 0x51) out.microsPerQuarter = bigEndian(m, at, 3);
                at += len;
            } else if ((status & 0xF0) == 0xC0) {
                // A program change carries one data byte; the branch below takes two for whatever
                // else appears.
                out.programs.push_back(static_cast<uint8_t>(m[at++]));
            } else {
                uint8_t key = static_cast<uint8_t>(m[at]);
                uint8_t velocity = static_cast<uint8_t>(m[at + 1]);
                at += 2;
                // A note-on with velocity 0 means a release in MIDI, so it is not counted as a
                // start.
                if ((status & 0xF0) == 0x90 && velocity > 0) out.ons.push_back({tick, status & 0x0F, key});
            }
        }
        at = end;
    }
    return out;
}

// The file name given here is the one the expected messages in MistakesNameTheLine begin with.
Tune compile(const std::string& text) { return compileTune(text, "test.tune"); }

std::vector<int> keys(const Midi& m) {
    std::vector<int> k;
    for (const auto& n : m.ons) k.push_back(n.key);
    return k;
}

}  // namespace

TEST(Tune, NotesLengthsAndTempo) {
    Tune t = compile("tempo 120\ntrack program=1\no4 l4 c d8 e8. f2\n");
    Midi m = readMidi(t.midi);
    EXPECT_EQ(m.tracks, 2);  // the tempo track and one voice
    // 60000000 microseconds a minute / 120 quarters = 500000.
    EXPECT_EQ(m.microsPerQuarter, 500000);
    EXPECT_EQ(m.programs, std::vector<int>{0});
    // A quarter is 96 ticks: c ends at 96, d8 adds 48 to reach 144, and the dotted e8. adds 48 +
    // 24 to reach 216, where f starts.
    EXPECT_EQ(m.ons, (std::vector<Note>{{0, 0, 60}, {96, 0, 62}, {144, 0, 64}, {216, 0, 65}}));
    // f2 lasts 192 ticks, so the tune ends at tick 408, which is 4.25 quarters or 2.125 seconds.
    EXPECT_DOUBLE_EQ(t.seconds, (216 + 192) / 96.0 * 0.5);
}

TEST(Tune, PitchNotation) {
    struct Case {
        const char* body;
        std::vector<int> keys;
    };
    // Octave marks last for the notes after them: from 60, one > gives 72 and two < give 48. A #
    // touching a note raises it, while one standing apart starts a remark.
    const Case cases[] = {
        {"o4 c > c < < c", {60, 72, 48}},
        {"o4 c+ d- e# b-", {61, 61, 65, 70}},
        {"o4 a b o5 c", {69, 71, 72}},
        {"n36 n42,8 r c", {36, 42, 60}},
        {"o4 [c]3", {60, 60, 60}},
        {"o4 [c [d]2]2", {60, 62, 62, 60, 62, 62}},
        {"o4 [c d] e | f", {60, 62, 60, 62, 64, 65}},  // a repeat without a count plays twice
        {"o4 c # a remark with notes a b c", {60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys(readMidi(compile(std::string("track program=1\n") + c.body + "\n").midi)), c.keys) << c.body;
}

TEST(Tune, TracksKeepTheirChannelsAndDrumsUseTheKit) {
    Midi m = readMidi(compile("track program=33 channel=2\no2 c\ntrack drums\nn36\n").midi);
    EXPECT_EQ(m.tracks, 3);
    EXPECT_EQ(m.programs, std::vector<int>{32});  // drums take no program
    ASSERT_EQ(m.ons.size(), 2u);
    // Channels count from 1 in the notation and from 0 in the file, so channel=2 reads as 1. Drums
    // land on 9, the General MIDI percussion channel.
    EXPECT_EQ(m.ons[0].channel, 1);
    EXPECT_EQ(m.ons[1].channel, 9);
}

TEST(Tune, MistakesNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first three cases also pin the line number, across a blank line and a repeat that spans
    // lines. The last asks for 99 to the sixth power rests, so the limit has to stop the expansion
    // early.
    const Case cases[] = {
        {"o4 c\n", "test.tune:1: notes come after a 'track' line"},
        {"track program=1\n\no4 c x\n", "test.tune:3: 'x' is not part"},
        {"track program=1\n[c\nd]3 e\nq\n", "test.tune:4: 'q' is not part"},
        {"track program=1\no12 c\n", "octaves are 0..9"},
        {"track program=1\nc65\n", "note lengths are 1..64"},
        {"track program=1\n[c d\n", "a '[' has no ']'"},
        {"track program=0\nc\n", "programs are 1..128"},
        {"tempo 1000\ntrack program=1\nc\n", "tempo is 20..400"},
        {"track program=1\no0 c <<<< c\n", "outside the keyboard"},
        {"# nothing\n", "the tune has no tracks"},
        {"track program=1\n[[[[[[r]99]99]99]99]99]99\n", "the tune is longer than 200000 notes"},
    };
    for (const auto& c : cases) {
        // A text that compiles is recorded as a failure and the loop goes on, so one run reports
        // every such case.
        try {
            compile(c.text);
            ADD_FAILURE() << c.text << " compiled";
        } catch (const SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}
