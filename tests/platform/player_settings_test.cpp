// The player's settings file: good and bad lines, the round trip through the writer, the
// file in the game folder, and the environment over it.
#include "platform/player_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include "platform/pc_state.h"
#include "platform_helpers.h"

namespace {

// Each line is parsed as a complete settings text of its own, so no case sees the values of
// another. The cases also show what the parser puts up with: missing or extra spaces, capitals in
// names and values, and a comment after the value.
TEST(PlayerSettings, GoodLinesSetTheirValue) {
    struct Case {
        const char* line;
        // A predicate rather than an expected value, because the fields differ in type. For keys
        // the index is the key being bound and the element is what it acts as, so key.30 = 31 is
        // checked as keys[30] == 31.
        std::function<bool(const PlayerSettings&)> holds;
    } cases[] = {
        {"volume.music = 40", [](const PlayerSettings& s) { return s.musicVolume == 40; }},
        {"volume.effects=0", [](const PlayerSettings& s) { return s.effectsVolume == 0; }},
        {"  VOLUME.Effects =  100  # loud", [](const PlayerSettings& s) { return s.effectsVolume == 100; }},
        {"scale = integer", [](const PlayerSettings& s) { return s.scaling == Scaling::INTEGER; }},
        {"scale = Smooth", [](const PlayerSettings& s) { return s.scaling == Scaling::SMOOTH; }},
        {"aspect = off", [](const PlayerSettings& s) { return !s.aspectCorrection; }},
        {"fullscreen = on", [](const PlayerSettings& s) { return s.fullscreen; }},
        {"fps = 35", [](const PlayerSettings& s) { return s.fps == 35; }},
        {"pause.on_focus_loss = off", [](const PlayerSettings& s) { return !s.pauseOnFocusLoss; }},
        {"key.W = Up", [](const PlayerSettings& s) { return s.keys[17] == 72; }},
        {"key.Up = none", [](const PlayerSettings& s) { return s.keys[72] == KEY_NONE; }},
        {"key.F1 = Pause", [](const PlayerSettings& s) { return s.keys[59] == KEY_PAUSE; }},
        {"key.30 = 31", [](const PlayerSettings& s) { return s.keys[30] == 31; }},
        {"pad.X = Space", [](const PlayerSettings& s) { return s.pad[static_cast<size_t>(PadControl::X)] == 57; }},
        {"pad.upleft = PgUp", [](const PlayerSettings& s) { return s.pad[static_cast<size_t>(PadControl::UP_LEFT)] == 73; }},
        {"pad.Start = none", [](const PlayerSettings& s) { return s.pad[static_cast<size_t>(PadControl::START)] == KEY_NONE; }},
    };
    for (const Case& c : cases) {
        PlayerSettingsRead read = parsePlayerSettings(c.line);
        // front() is evaluated only when the expectation fails, and then there is a warning to
        // show; on an empty list the call would be undefined.
        EXPECT_TRUE(read.warnings.empty()) << c.line << ": " << read.warnings.front();
        EXPECT_TRUE(c.holds(read.settings)) << c.line;
    }
}

TEST(PlayerSettings, EachBadLineIsNamedAndLeftOutWhileTheRestHold) {
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"volume.music = 101", "not a whole number from 0 to 100"},
        {"volume.music = loud", "not a whole number from 0 to 100"},
        {"fps = 0", "not a whole number from 1 to 1000000"},
        {"scale = huge", "use sharp, integer, smooth"},
        {"aspect = yes", "use on, off"},
        {"key.Nothing = Up", "no key is named \"Nothing\""},
        {"key.W = Nowhere", "no key is named \"Nowhere\""},
        {"key.Pause = Q", "the Pause key always pauses"},
        {"key.128 = Q", "no key is named \"128\""},
        {"pad.Z = Enter", "the pad has no \"Z\""},
        {"colour = blue", "unknown setting"},
        {"volume.music", "not \"name = value\""},
        {"fps =", "no value"},
    };
    for (const Case& c : cases) {
        // The bad line sits fourth, after a good line, a comment and a blank one, so the expected
        // number 4 shows that skipped lines are counted. The good line after it shows that parsing
        // goes on.
        std::string text = std::string("fps = 50\n# a comment\n\n") + c.line + "\nvolume.effects = 7\n";
        PlayerSettingsRead read = parsePlayerSettings(text);
        // ASSERT rather than EXPECT, because warnings[0] is read next; a failure here ends the
        // test and the remaining cases do not run.
        ASSERT_EQ(read.warnings.size(), 1u) << c.line;
        EXPECT_EQ(read.warnings[0], std::string("brannoch.cfg line 4: \"") + c.line + "\": " + c.why);
        EXPECT_EQ(read.settings.effectsVolume, 7) << c.line;
        const PlayerSettings defaults = defaultPlayerSettings();
        EXPECT_EQ(read.settings.musicVolume, defaults.musicVolume) << c.line;
        EXPECT_EQ(read.settings.keys, defaults.keys) << c.line;
        EXPECT_EQ(read.settings.pad, defaults.pad) << c.line;
        // For the two bad fps lines this shows that a rejected value leaves the earlier 50 in
        // place instead of going back to the default.
        EXPECT_EQ(read.settings.fps, 50) << c.line;
    }
}

TEST(PlayerSettings, WhatTheWriterWritesReadsBackTheSame) {
    PlayerSettings s = defaultPlayerSettings();
    EXPECT_TRUE(parsePlayerSettings(formatPlayerSettings(s)).warnings.empty());
    s.musicVolume = 0;
    s.effectsVolume = 55;
    s.scaling = Scaling::SMOOTH;
    s.aspectCorrection = false;
    s.fullscreen = true;
    s.fps = 60;
    s.pauseOnFocusLoss = false;
    s.keys[17] = 72;
    // An unbound key has to be written out too, since leaving its line away would bring back the
    // default on reading.
    s.keys[72] = KEY_NONE;
    s.keys[84] = 16;  // a key without a name of its own
    s.keys[59] = KEY_PAUSE;
    s.pad[static_cast<size_t>(PadControl::A)] = 57;
    s.pad[static_cast<size_t>(PadControl::GUIDE)] = KEY_NONE;
    std::string text = formatPlayerSettings(s);
    PlayerSettingsRead read = parsePlayerSettings(text);
    EXPECT_TRUE(read.warnings.empty()) << text;
    // Comparing the two texts covers whatever the writer puts out, including settings such as fps
    // that are not compared field by field here.
    EXPECT_EQ(formatPlayerSettings(read.settings), text);
    EXPECT_EQ(read.settings.keys, s.keys);
    EXPECT_EQ(read.settings.pad, s.pad);
    EXPECT_NE(text.find("key.W = Up\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("key.Q"), std::string::npos) << "a key bound to itself needs no line: " << text;
}

TEST(PlayerSettings, TheGameFoldersFileIsOptionalAndRewrittenWhole) {
    TempDir game;
    // Nothing has been written to the folder yet, so this covers a missing file: it gives usable
    // settings and no warning.
    PlayerSettingsRead read = readPlayerSettingsFile(game.folder());
    EXPECT_TRUE(read.warnings.empty());
    PlayerSettings s = read.settings;
    s.fps = 30;
    writePlayerSettingsFile(game.folder(), s);
    EXPECT_EQ(readPlayerSettingsFile(game.folder()).settings.fps, 30);
    EXPECT_NE(game.read("brannoch.cfg").find("fps = 30\n"), std::string::npos);
}

TEST(PlayerSettings, AreReadAtStartUpWithTheEnvironmentOverThem) {
    struct Case {
        std::map<std::string, std::string> environment;
        const char* expected;
    } cases[] = {
        {{}, "fps 30 aspect 0 volume 20"},
        {{{"BRANNOCH_FPS", "50"}}, "fps 50 aspect 0 volume 20"},
        {{{"BRANNOCH_ASPECT", "on"}}, "fps 30 aspect 1 volume 20"},
    };
    TempDir game;
    // volume.music stands here twice. The fourth line is rejected, so the 20 from the third stays,
    // as the expected strings show.
    game.write("brannoch.cfg", "fps = 30\naspect = off\nvolume.music = 20\nvolume.music = twenty\n");
    for (const Case& c : cases) {
        // The lambda destroys the PC before the next case builds its own on the same folder; only
        // the text outlives it. headlessPc clears BRANNOCH_FPS first, so the 50 of the second case
        // does not reach the third.
        std::string seen = [&] {
            PcPtr pc = headlessPc(game, "", c.environment);
            return "fps " + std::to_string(pc->settings.fps) + " aspect " + std::to_string(pc->settings.aspectCorrection) +
                   " volume " + std::to_string(pc->settings.musicVolume);
        }();
        EXPECT_EQ(seen, c.expected);
    }
    // The bad line is named once, at start-up, and the program goes on.
    ChildResult r = runChild(BRANNOCH_PLATFORM_PROGRAM_PATH, {"frames"}, game.path, {{"BRANNOCH_MAX_FRAMES", "1"}});
    EXPECT_EQ(r.status, 0);
    // An exact match, so a second copy of the warning or any other output on stderr fails the
    // test.
    EXPECT_EQ(r.err, "brannoch.cfg line 4: \"volume.music = twenty\": not a whole number from 0 to 100\n");

    // A file of nothing but bad lines is named in its first ten.
    std::string lines;
    for (int i = 1; i <= 30; ++i) lines += "junk " + std::to_string(i) + "\n";
    game.write("brannoch.cfg", lines);
    r = runChild(BRANNOCH_PLATFORM_PROGRAM_PATH, {"frames"}, game.path, {{"BRANNOCH_MAX_FRAMES", "1"}});
    EXPECT_EQ(r.status, 0);
    // Thirty bad lines give ten named ones and one summary line, so 10 + 1 = 11 newlines; the
    // summary counts the other 30 - 10 = 20.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 11) << r.err;
    EXPECT_NE(r.err.find("brannoch.cfg line 10: \"junk 10\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("brannoch.cfg: 20 more bad lines left out\n"), std::string::npos) << r.err;
}

}  // namespace
