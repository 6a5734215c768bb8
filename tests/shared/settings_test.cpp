/*
 * Checks how the engine's configuration, the timer value and the intro's music setting are read
 * from small text files, and that what is written reads back. Each table case puts one file in a
 * fresh directory, runs a reader on that folder and compares text, with a thrown error turned into
 * text as well, so values and failures share one expected column. The engine and the intro read
 * the same configuration file by different rules: the engine's reader reports errors, the intro's
 * falls back to 0.
 */
#include "shared/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/temp_dir.h"
#include "shared/record_file.h"

namespace {

// Tells an absent file from an empty one: empty contents still create the file, and reading the
// timer from it then fails with ERR_PAST_END instead of ERR_FILE_NOT_FOUND.
const std::string MISSING = "<no file>";

struct SettingsCase {
    const char* what;
    std::string contents;  // under the file's name as shipped
    std::string expected;
};

std::string inDirWith(const std::string& name, const std::string& contents,
                      const std::function<std::string(const GameFolder&)>& read) {
    TempDir dir;
    if (contents != MISSING) dir.write(name, contents);
    return textOf([&] { return read(dir.folder()); });
}

TEST(Settings, EngineConfig) {
    // Halves round to the even neighbour, so 0.5,1.5,2.5 reads as 0 2 2. The values are kept as
    // numbers, not reduced to 0 and 1: -1 stays -1. 70000 does not fit in 16 bits and overflows.
    const SettingsCase cases[] = {
        {"sound off, music on", "0,1,0\r\n", "0 1 0"},
        {"any non-zero is on; the third is kept as read", "-1,-1,5\r\n", "-1 -1 5"},
        {"one item a line", "1\r\n0\r\n0\r\n", "1 0 0"},
        {"non-whole values round", "0.5,1.5,2.5", "0 2 2"},
        {"missing file", MISSING, std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"too few items", "1,1\r\n", std::string("error: ") + ERR_PAST_END},
        {"out of range", "1,70000,0\r\n", std::string("error: ") + ERR_OVERFLOW},
    };
    for (const SettingsCase& c : cases) {
        EXPECT_EQ(inDirWith("config.def", c.contents, [](const GameFolder& folder) {
            EngineConfig config = readEngineConfig(folder);
            return std::to_string(config.soundOn) + " " + std::to_string(config.musicOn) + " " +
                   std::to_string(config.third);
        }),
                  c.expected)
            << c.what;
    }
}

TEST(Settings, TimerValue) {
    // The range is that of a 32-bit Long, up to 2147483647: 100000 fits, 3000000000 overflows.
    const SettingsCase cases[] = {
        {"a pace", "1000\r\n", "1000"},
        {"no wait", "0", "0"},
        {"beyond 16 bits is a Long", "100000", "100000"},
        {"negative", "-5", "-5"},
        {"beyond a Long", "3000000000", std::string("error: ") + ERR_OVERFLOW},
        {"empty file", "", std::string("error: ") + ERR_PAST_END},
        {"missing file", MISSING, std::string("error: ") + ERR_FILE_NOT_FOUND},
    };
    for (const SettingsCase& c : cases)
        EXPECT_EQ(inDirWith("TIMER.DAT", c.contents, [](const GameFolder& folder) { return std::to_string(readTimerValue(folder)); }), c.expected)
            << c.what;
}

TEST(Settings, IntroMusicOn) {
    // The second item is the result, kept as a real, so -1.5 is not rounded. 1e999 is too large
    // for a double; that failure comes before the second item is reached, so the result is 0
    // although a 1 follows.
    const SettingsCase cases[] = {
        {"music on", "0,1,0\r\n", "1"},
        {"reals", "0,-1.5,0", "-1.5"},
        {"missing file leaves music off", MISSING, "0"},
        {"only one item", "1\r\n", "0"},
        {"the second item but no third", "1,1", "1"},
        {"a bad first item abandons the read", "1e999,1,1", "0"},
    };
    for (const SettingsCase& c : cases)
        EXPECT_EQ(inDirWith("Config.Def", c.contents, [](const GameFolder& folder) { return formatRealRecord(readIntroMusicOn(folder)); }), c.expected)
            << c.what;
}

// The settings program's files read back by the game and the intro; an existing file is
// rewritten under its own name, whatever its case.
TEST(Settings, WrittenFilesReadBackAndKeepTheirNames) {
    TempDir dir;
    dir.write("CONFIG.DEF", "-1,-1,5\r\n");
    dir.write("Timer.Dat", "20000\r\n");
    const GameFolder folder = dir.folder();
    std::string read = textOf([&] {
        writeEngineConfig(folder, {0, -1, 5});
        writeTimerValue(folder, -70000);
        EngineConfig config = readEngineConfig(folder);
        return std::to_string(config.soundOn) + " " + std::to_string(config.musicOn) + " " +
               std::to_string(config.third) + " " + std::to_string(readTimerValue(folder)) + " " +
               formatRealRecord(readIntroMusicOn(folder));
    });
    // The first three numbers come from the engine's reader, then the timer, and the last -1 is
    // the intro's reading of the second item in the same configuration file.
    EXPECT_EQ(read, "0 -1 5 -70000 -1");
    EXPECT_EQ(dir.read("CONFIG.DEF"), "0,-1,5\r\n");
    EXPECT_EQ(dir.read("Timer.Dat"), "-70000\r\n");
    // Where names differ by case, a write under another spelling would leave a third file here.
    EXPECT_EQ(dir.names(), (std::set<std::string>{"CONFIG.DEF", "Timer.Dat"}));
}

}  // namespace
