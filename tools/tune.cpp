/*
 * Compiles the tune notation into the bytes of a MIDI file. compileTune first sorts the lines into
 * a tempo and a list of tracks, each with its note text, and only then writes: a header, a
 * conductor track with tempo and time signature, and one chunk per track. For each track a Player
 * walks the text and collects note events at absolute ticks, which are sorted and written as gaps
 * between events. Since writing starts after the last line is read, the last tempo line holds for
 * the whole tune.
 */
#include "tools/tune.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "tools/source_text.h"

namespace {

constexpr int TICKS_PER_QUARTER = 96;
// Counted per track, as each has its own Player. A dotted whole note stays under 768 ticks, so a
// track stays under 154 million, inside the 2^28 that a four-byte MIDI delta can hold.
constexpr long MAX_STEPS = 200000;

struct NoteEvent {
    long tick;
    // 0 for a release, 1 for a strike. The other way round, a release would cut off the same key
    // struck again at that tick.
    int order;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> bytes;
};

struct TrackSource {
    int channel = 0;  // 0-based
    int program = 0;
    int volume = 100;
    bool drums = false;
    // Holds one newline for each source line after the track line, so Player can count lines for
    // its messages.
    std::string body;
    int line = 0;
};

// MIDI's variable-length number: seven bits a byte, highest first, with the top bit set on all
// bytes but the last. The buffer fills from the low end and is written backwards: 200 becomes 81
// 48 in hex.
void varLength(std::string& out, unsigned long v) {
    unsigned char buf[5];
    int n = 0;
    buf[n++] = static_cast<unsigned char>(v & 0x7F);
    while ((v >>= 7) != 0) buf[n++] = static_cast<unsigned char>(0x80 | (v & 0x7F));
    while (n > 0) out += static_cast<char>(buf[--n]);
}

void bigEndian(std::string& out, unsigned long v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The length counts the body alone, not the tag or the length field itself.
std::string chunk(const char* tag, const std::string& body) {
    std::string out = tag;
    bigEndian(out, body.size(), 4);
    return out + body;
}

// Plays one track body into events; returns the tick at its end.
struct Player {
    const std::filesystem::path& file;
    int line;
    const TrackSource& track;
    std::vector<NoteEvent>& events;
    // These settings outlive a repeat: "[c >]2" plays its second c an octave higher and leaves the
    // octave two up.
    int octave = 4;
    int length = 4;
    int velocity = 112;
    long tick = 0;
    // The place in the string being played, shared by number, duration and play; each moves it
    // past what it has read.
    size_t pos = 0;
    long steps = 0;  // notes and rests played, so nested repeats cannot run away

    void step() {
        if (++steps > MAX_STEPS) sourceFail(file, line, "the tune is longer than " + std::to_string(MAX_STEPS) + " notes");
    }

    // Gives -1, and moves nothing, when no digit stands at pos; callers take that as "use the
    // default" or as a mistake.
    int number(const std::string& s) {
        int v = 0;
        bool any = false;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
            v = v * 10 + (s[pos++] - '0');
            any = true;
            // Tested at each digit, so v never grows far enough to overflow an int.
            if (v > 100000) sourceFail(file, line, "a number in the tune is too large");
        }
        return any ? v : -1;
    }

    long duration(const std::string& s) {
        int l = number(s);
        if (l < 0) l = length;
        if (l < 1 || l > 64) sourceFail(file, line, "note lengths are 1..64");
        // A whole note is 384 ticks, so "8" gives 48 and "8." gives 48 + 24 = 72. Lengths that do
        // not divide 384 round down: "5" gives 76.
        long d = 4L * TICKS_PER_QUARTER / l;
        long add = d / 2;
        while (pos < s.size() && s[pos] == '.') {
            d += add;
            add /= 2;
            ++pos;
        }
        return d;
    }

    void note(int key, long d) {
        if (key < 0 || key > 127) sourceFail(file, line, "a note is outside the keyboard");
        uint8_t ch = static_cast<uint8_t>(track.channel);
        step();
        // A quarter of 96 ticks sounds for 84, but tick moves on by the full 96, so the gap does
        // not shift the rhythm.
        long sounding = std::max(1L, d * 7 / 8);  // a little air between notes
        events.push_back({tick, 1, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)}});
        events.push_back({tick + sounding, 0, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(key), 0}});
        tick += d;
    }

    void play(const std::string& s, int depth) {
        static const int SEMITONE[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        if (depth > 8) sourceFail(file, line, "repeats nest too deep");
        while (pos < s.size()) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[pos++])));
            if (c == '\n') ++line;
            if (c == ' ' || c == '|' || c == '\t' || c == '\n') continue;
            if (c >= 'a' && c <= 'g') {
                // Octave 4 puts c at (4 + 1) * 12 + 0 = 60, middle C, and a at 69.
                int key = (octave + 1) * 12 + SEMITONE[c - 'a'];
                while (pos < s.size() && (s[pos] == '+' || s[pos] == '#' || s[pos] == '-'))
                    key += s[pos++] == '-' ? -1 : 1;
                note(key, duration(s));
            } else if (c == 'r') {
                step();
                tick += duration(s);
            } else if (c == 'n') {
                int key = number(s);
                if (key < 0) sourceFail(file, line, "'n' needs a key number");
                // The comma keeps key and length apart: without it "n36,8" would read as key 368.
                if (pos < s.size() && s[pos] == ',') ++pos;
                note(key, duration(s));
            } else if (c == 'o') {
                octave = number(s);
                if (octave < 0 || octave > 9) sourceFail(file, line, "octaves are 0..9");
            } else if (c == '>') {
                // Unlike 'o', the shifts are not checked; note() refuses a key that ends up
                // outside 0..127.
                ++octave;
            } else if (c == '<') {
                --octave;
            } else if (c == 'l') {
                length = number(s);
                if (length < 1 || length > 64) sourceFail(file, line, "note lengths are 1..64");
            } else if (c == 'v') {
                // At least 1, because MIDI takes a note-on with velocity 0 as a release.
                velocity = std::clamp(number(s), 1, 127);
            } else if (c == '[') {
                size_t start = pos;
                int level = 1;
                size_t end = pos;
                // Counts nested pairs, so end stops just past the ']' that matches this '['. Inner
                // brackets stay in the text and are handled by the recursive call.
                while (end < s.size() && level > 0) {
                    if (s[end] == '[') ++level;
                    if (s[end] == ']') --level;
                    ++end;
                }
                if (level != 0) sourceFail(file, line, "a '[' has no ']'");
                std::string inner = s.substr(start, end - 1 - start);
                pos = end;
                int times = number(s);
                // No count means twice; a count of 0 skips the passage.
                if (times < 0) times = 2;
                int firstLine = line;
                for (int t = 0; t < times; ++t) {
                    // play() reads its string from pos to the end, so each round starts the inner
                    // text at 0 and then goes back to the place in the outer one.
                    size_t saved = pos;
                    pos = 0;
                    line = firstLine;
                    play(inner, depth + 1);
                    pos = saved;
                }
                // Set from the text rather than left as the last round had it, so the count is
                // right even when no round was played.
                line = firstLine + static_cast<int>(std::count(inner.begin(), inner.end(), '\n'));
            } else {
                sourceFail(file, line, std::string("'") + c + "' is not part of the tune notation");
            }
        }
    }
};

}  // namespace

Tune compileTune(const std::string& text, const std::filesystem::path& file) {
    double bpm = 120;
    std::vector<TrackSource> tracks;
    int number = 0;
    std::string line;
    std::vector<std::string> rawLines;
    for (char c : text) {
        if (c == '\n') {
            rawLines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // The last line may have no line end; after a final newline this adds an empty line, which
    // carries nothing.
    rawLines.push_back(line);
    for (const auto& whole : rawLines) {
        ++number;
        // A '#' at the start or after a blank begins a remark; right after a note it is a sharp.
        std::string raw = whole;
        // In "c# d # slow" the first '#' touches the note and stays, while the second follows a
        // blank and cuts the rest.
        for (size_t hash = raw.find('#'); hash != std::string::npos; hash = raw.find('#', hash + 1))
            if (hash == 0 || raw[hash - 1] == ' ' || raw[hash - 1] == '\t') {
                raw = raw.substr(0, hash);
                break;
            }
        if (isBlankOrComment(raw)) {
            // Kept in the body, so a mistake is reported on its own line.
            if (!tracks.empty()) tracks.back().body += "\n";
            continue;
        }
        auto w = splitWords(raw);
        if (w[0] == "tempo") {
            bpm = parseNumber(w.at(1), file, number);
            if (bpm < 20 || bpm > 400) sourceFail(file, number, "tempo is 20..400");
        } else if (w[0] == "track") {
            TrackSource t;
            t.line = number;
            for (size_t k = 1; k < w.size(); ++k) {
                if (w[k] == "drums") {
                    t.drums = true;
                    t.channel = 9;
                    continue;
                }
                size_t eq = w[k].find('=');
                if (eq == std::string::npos) sourceFail(file, number, "expected key=value, not '" + w[k] + "'");
                int v = parseNumber(w[k].substr(eq + 1), file, number);
                std::string key = w[k].substr(0, eq);
                // Programs and channels are written from 1 but sent from 0.
                if (key == "program" && v >= 1 && v <= 128) t.program = v - 1;
                else if (key == "channel" && v >= 1 && v <= 16) t.channel = v - 1;
                else if (key == "volume" && v >= 0 && v <= 127) t.volume = v;
                else sourceFail(file, number, "programs are 1..128, channels 1..16, volumes 0..127");
            }
            tracks.push_back(t);
        } else {
            if (tracks.empty()) sourceFail(file, number, "notes come after a 'track' line");
            tracks.back().body += raw + "\n";
        }
    }
    if (tracks.empty()) sourceFail(file, 1, "the tune has no tracks");

    std::string midi = "";
    std::string header;
    bigEndian(header, 1, 2);
    // One more than the tracks in the source, for the conductor track.
    bigEndian(header, tracks.size() + 1, 2);
    bigEndian(header, TICKS_PER_QUARTER, 2);
    midi += chunk("MThd", header);

    // Microseconds per quarter, rounded: tempo 104 gives 576923. The slowest tempo, 20, gives
    // 3000000, which still fits the three bytes written below.
    unsigned long microsPerQuarter = static_cast<unsigned long>(60000000.0 / bpm + 0.5);
    std::string conductor;
    varLength(conductor, 0);
    conductor += "\xFF\x51\x03";
    bigEndian(conductor, microsPerQuarter, 3);
    varLength(conductor, 0);
    // Time signature 4/4; the denominator is stored as a power of two, so its 4 appears as 2.
    conductor += std::string("\xFF\x58\x04\x04\x02\x18\x08", 7);
    varLength(conductor, 0);
    // End of track. The explicit length keeps the final zero byte, which a plain C string would
    // lose.
    conductor += std::string("\xFF\x2F\x00", 3);
    midi += chunk("MTrk", conductor);

    long longest = 0;
    for (const auto& t : tracks) {
        std::vector<NoteEvent> events;
        Player p{file, t.line + 1, t, events};
        p.play(t.body, 0);
        longest = std::max(longest, p.tick);
        std::stable_sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::string body;
        uint8_t ch = static_cast<uint8_t>(t.channel);
        varLength(body, 0);
        body += static_cast<char>(0xB0 | ch);
        body += static_cast<char>(7);
        body += static_cast<char>(t.volume);
        if (!t.drums) {
            varLength(body, 0);
            body += static_cast<char>(0xC0 | ch);
            body += static_cast<char>(t.program);
        }
        long last = 0;
        for (const auto& e : events) {
            // Gaps rely on the sort above: quarters at ticks 0 and 96 give 0, then 84 to the first
            // release, then 12 to the next strike.
            varLength(body, static_cast<unsigned long>(e.tick - last));
            last = e.tick;
            body.append(e.bytes.begin(), e.bytes.end());
        }
        varLength(body, 0);
        body += std::string("\xFF\x2F\x00", 3);
        midi += chunk("MTrk", body);
    }
    // Ticks to quarters to seconds: 384 ticks at tempo 120 are 4 quarters, or 2 seconds.
    return {midi, longest / double(TICKS_PER_QUARTER) * 60.0 / bpm};
}
