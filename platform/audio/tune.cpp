/*
 * Turns a tune string into a list of timed tones without playing it. planTune walks the text
 * through a Reader, which skips blanks and folds letters to upper case, and each command either
 * changes a working copy of the settings or adds tones to the plan. Notes go through
 * noteFrequency, noteSeconds and addNote, while rests are added directly as tones of frequency 0.
 * The settings are handed back at the end, so octave, tempo, length and mode carry into the next
 * tune.
 */
#include "tune.h"

#include <cctype>
#include <cmath>

#include "platform/error.h"

namespace {

struct Reader {
    std::string_view text;
    size_t at = 0;

    void skipSpaces() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    }
    bool atEnd() {
        skipSpaces();
        return at >= text.size();
    }
    // Gives '\0' at the end of the text, which matches no command or sign, so callers can compare
    // without testing for the end first.
    char peek() { return atEnd() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[at]))); }
    char take() {
        char c = peek();
        if (c != '\0') ++at;
        return c;
    }
    bool hasNumber() { return !atEnd() && std::isdigit(static_cast<unsigned char>(text[at])); }
    // Digits beyond any valid value are still read, then refused by the range check.
    int number() {
        long value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            // The cap keeps the value at 999999 or less, which fits an int, while the loop still
            // consumes the remaining digits.
            if (value < 100000) value = value * 10 + (text[at] - '0');
            ++at;
        }
        return static_cast<int>(value);
    }
};

int checked(int value, int low, int high) {
    if (value < low || value > high) fail(ERR_ILLEGAL_CALL);
    return value;
}

// Semitones of the letters A..G above C.
constexpr int LETTER_STEPS[7] = {9, 11, 0, 2, 4, 5, 7};

double noteSeconds(const TuneSettings& s, int length, int dots) {
    // A whole note is four quarters, so 240 / tempo seconds: at tempo 120 and length 4 that is 240
    // / 120 / 4 = 0.5. Each dot multiplies by 1.5, so two dots give 1.125.
    double seconds = 240.0 / s.tempo / length;
    for (int i = 0; i < dots; ++i) seconds *= 1.5;
    return seconds;
}

// Splits a note into its sounding part and a closing silence that together last the full time. A
// note of 0.5 seconds in NORMAL sounds for 0.4375 and rests for 0.0625; LEGATO adds no silence.
void addNote(TunePlan& plan, const TuneSettings& s, double frequency, double seconds) {
    double sounding = seconds;
    if (s.articulation == Articulation::NORMAL) sounding = seconds * 7 / 8;
    if (s.articulation == Articulation::STACCATO) sounding = seconds * 3 / 4;
    plan.tones.push_back({frequency, sounding});
    if (sounding < seconds) plan.tones.push_back({0, seconds - sounding});
    plan.seconds += seconds;
}

int readDots(Reader& r) {
    int dots = 0;
    while (r.peek() == '.') {
        r.take();
        ++dots;
    }
    return dots;
}

}  // namespace

// Note 46 is the A of 440 Hz, and twelve notes double the frequency: note 37 gives 440 *
// 2^(-9/12), about 261.6 Hz.
double noteFrequency(int noteNumber) { return 440.0 * std::pow(2.0, (noteNumber - 46) / 12.0); }

TunePlan planTune(TuneSettings& settings, std::string_view tune) {
    // Commands change this copy, and the caller's settings are assigned only after the last
    // command has been read.
    TuneSettings s = settings;
    TunePlan plan;
    Reader r{tune};
    while (!r.atEnd()) {
        char c = r.take();
        if (c >= 'A' && c <= 'G') {
            // Numbers start at 1: C in octave 3 is 3 * 12 + 0 + 1 = 37.
            int note = s.octave * 12 + LETTER_STEPS[c - 'A'] + 1;
            char sign = r.peek();
            if (sign == '#' || sign == '+') {
                r.take();
                ++note;
            } else if (sign == '-') {
                r.take();
                --note;
            }
            // A length written after a letter holds for that note alone; L changes the one that
            // later notes use.
            int length = r.hasNumber() ? checked(r.number(), 1, 64) : s.length;
            int dots = readDots(r);
            // C- of octave 0 and B+ of octave 6 fall outside the keyboard: nearest key.
            note = note < 1 ? 1 : (note > 84 ? 84 : note);
            addNote(plan, s, noteFrequency(note), noteSeconds(s, length, dots));
        } else if (c == 'N') {
            if (!r.hasNumber()) fail(ERR_ILLEGAL_CALL);
            int note = checked(r.number(), 0, 84);
            int dots = readDots(r);
            // The digits after N name the note, so its duration comes from the current length.
            double seconds = noteSeconds(s, s.length, dots);
            if (note == 0) {
                plan.tones.push_back({0, seconds});
                plan.seconds += seconds;
            } else {
                addNote(plan, s, noteFrequency(note), seconds);
            }
        } else if (c == 'P' || c == 'R') {
            if (!r.hasNumber()) fail(ERR_ILLEGAL_CALL);
            int length = checked(r.number(), 1, 64);
            double seconds = noteSeconds(s, length, readDots(r));
            plan.tones.push_back({0, seconds});
            plan.seconds += seconds;
        } else if (c == 'T') {
            if (!r.hasNumber()) fail(ERR_ILLEGAL_CALL);
            s.tempo = checked(r.number(), 32, 255);
        } else if (c == 'L') {
            if (!r.hasNumber()) fail(ERR_ILLEGAL_CALL);
            s.length = checked(r.number(), 1, 64);
        } else if (c == 'O') {
            if (!r.hasNumber()) fail(ERR_ILLEGAL_CALL);
            s.octave = checked(r.number(), 0, 6);
        } else if (c == '<') {
            if (s.octave > 0) --s.octave;
        } else if (c == '>') {
            if (s.octave < 6) ++s.octave;
        } else if (c == 'M') {
            char mode = r.take();
            if (mode == 'F') s.background = false;
            else if (mode == 'B') s.background = true;
            else if (mode == 'N') s.articulation = Articulation::NORMAL;
            else if (mode == 'L') s.articulation = Articulation::LEGATO;
            else if (mode == 'S') s.articulation = Articulation::STACCATO;
            else fail(ERR_ILLEGAL_CALL);
        } else {
            fail(ERR_ILLEGAL_CALL);
        }
    }
    // The mode in force at the end decides for the whole tune, wherever MF or MB stood in it.
    plan.background = s.background;
    settings = s;
    return plan;
}
