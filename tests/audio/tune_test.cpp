/*
 * Checks how a tune string becomes a plan: a list of tones with frequency and sounding time, a
 * total length and a background flag. No PC or sound is involved. planTune reads the settings it
 * is given and writes them back, so a tune starts where the last one left off, while a tune it
 * refuses changes nothing. The tables give every case fresh settings, which start at tempo 120,
 * length 4 and octave 4.
 */
#include "platform/audio/tune.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace {

struct DurationCase {
    const char* tune;
    double seconds;
};

TEST(TunePlan, NoteLengthsFollowTempoLengthAndDots) {
    // Every dot multiplies the length by 1.5, so two dots give 0.5 * 1.5 * 1.5 = 1.125 and not the
    // 0.875 of written music.
    const DurationCase cases[] = {
        {"A", 0.5},            // T120 L4
        {"CDE", 1.5},
        {"L8A", 0.25},
        {"A8", 0.25},          // a length after the note
        {"A.", 0.75},
        {"A..", 1.125},
        {"T60A", 1.0},
        {"T255L64D", 240.0 / 255 / 64},
        {"P4", 0.5},
        {"R2", 1.0},
        {"N0", 0.5},           // note number 0 is a pause
        {"N37", 0.5},
        {"c d e", 1.5},        // lower case and spaces
        {"", 0.0},
        {"MBT120", 0.0},
    };
    for (const DurationCase& c : cases) {
        TuneSettings settings;
        EXPECT_DOUBLE_EQ(planTune(settings, c.tune).seconds, c.seconds) << c.tune;
    }
}

TEST(TunePlan, ArticulationSplitsANoteIntoSoundAndRest) {
    struct Case {
        const char* tune;
        double sounding;
    };
    // A quarter note fills 0.5 seconds in each mode; 0.4375 of it sounds with MN, all of it with
    // ML and 0.375 with MS. The rest is silence that still counts in the plan's length.
    const Case cases[] = {{"MNA", 0.5 * 7 / 8}, {"MLA", 0.5}, {"MSA", 0.5 * 3 / 4}};
    for (const Case& c : cases) {
        TuneSettings settings;
        TunePlan plan = planTune(settings, c.tune);
        ASSERT_FALSE(plan.tones.empty()) << c.tune;
        EXPECT_DOUBLE_EQ(plan.tones[0].seconds, c.sounding) << c.tune;
        EXPECT_DOUBLE_EQ(plan.seconds, 0.5) << c.tune;
    }
}

TEST(TunePlan, PitchFollowsOctaveSharpsAndFlats) {
    struct Case {
        const char* tune;
        int noteNumber;
    };
    // Notes count from 1 at O0C, twelve to an octave: O3C is 3 * 12 + 1 = 37, and a plain A in
    // octave 4 is 48 + 10 = 58. At either end the note or octave stays put instead of failing, so
    // O0C- is still 1 and O6B# still 84.
    const Case cases[] = {
        {"O3C", 37},  {"A", 58},     {"O0C", 1},    {"O6B", 84}, {"C#", 50}, {"C+", 50},
        {"D-", 50},   {"O4<C", 37},  {"O4>C", 61},  {"O0<C", 1},  {"O6>B", 84}, {"O0C-", 1},
        {"O6B#", 84}, {"N84", 84},
    };
    for (const Case& c : cases) {
        TuneSettings settings;
        TunePlan plan = planTune(settings, c.tune);
        ASSERT_FALSE(plan.tones.empty()) << c.tune;
        EXPECT_NEAR(plan.tones[0].frequency, noteFrequency(c.noteNumber), 1e-9) << c.tune;
    }
    // Note 46 is the A of octave 3, which puts the A of octave 2 at 220 Hz.
    EXPECT_NEAR(noteFrequency(46), 440.0, 1e-9);
}

TEST(TunePlan, SettingsCarryOverToTheNextTune) {
    TuneSettings settings;
    planTune(settings, "MBT60L8O2MS");
    EXPECT_TRUE(settings.background);
    EXPECT_EQ(settings.tempo, 60);
    EXPECT_EQ(settings.length, 8);
    EXPECT_EQ(settings.octave, 2);
    EXPECT_EQ(settings.articulation, Articulation::STACCATO);
    TunePlan next = planTune(settings, "A");
    EXPECT_TRUE(next.background);
    EXPECT_DOUBLE_EQ(next.seconds, 0.5);  // an eighth at 60
    EXPECT_FALSE(planTune(settings, "MFA").background);
}

TEST(TunePlan, BadTunesRaiseAndLeaveTheSettings) {
    // Covers values just outside each range, letters with their number missing, and a number too
    // large for an int.
    const char* cases[] = {"T31", "T256", "L0", "L65", "O7", "N85", "P0", "MX", "X", "A65", "T", "L", "O", "N",
                           "P", "AZ", "T999999999999"};
    for (const char* tune : cases) {
        TuneSettings settings;
        settings.tempo = 200;
        try {
            // The L8 in front is valid. Settings written while reading would be left at length 8
            // when the rest fails, but the checks below want the 4 from before.
            planTune(settings, std::string("L8") + tune);
            ADD_FAILURE() << tune << " was accepted";
        } catch (const BasicError& e) {
            EXPECT_STREQ(e.what(), ERR_ILLEGAL_CALL) << tune;
        }
        EXPECT_EQ(settings.tempo, 200) << tune;
        EXPECT_EQ(settings.length, 4) << tune;
    }
}

TEST(TunePlan, TheEditorsTunes) {
    TuneSettings settings;
    TunePlan first = planTune(settings, "mfa");
    EXPECT_FALSE(first.background);
    EXPECT_DOUBLE_EQ(first.seconds, 0.5);
    TunePlan click = planTune(settings, "mbt255l64o4d");
    EXPECT_TRUE(click.background);
    EXPECT_NEAR(click.seconds, 0.0147, 0.0001);
    // The click's settings stay: a later "A" is another short background note.
    TunePlan after = planTune(settings, "A");
    EXPECT_TRUE(after.background);
    EXPECT_NEAR(after.seconds, 0.0147, 0.0001);
}

}  // namespace
