// The settings program run on its own in a game folder that lacks its files: it says so
// on the screen, writes nothing unless told to save, and saves the values it started from.
#include <gtest/gtest.h>

#include "e2e/intro_helpers.h"
#include "support/screen_text.h"

namespace {

using namespace intro_e2e;

RunResult runConfig(const GameDir& dir, const std::string& script) {
    dir.write("input.txt", script);
    return runProgram(dir, dir.path("config").string(), {},
                      {{"BRANNOCH_INPUT", dir.path("input.txt").string()},
                       {"BRANNOCH_SHOTS", dir.path("shots").string()},
                       {"BRANNOCH_SHOT_AT", "1"}});
}

// The orange notes above the foot of the screen, top to bottom.
std::vector<std::string> notesOn(const Screenshot& shot) {
    std::vector<std::string> notes;
    for (int y = 114; y <= 174; y += 10) {
        std::string text = readCells(shot.reader(), 4, y, 39, shot.at(1, y));
        if (!text.empty()) notes.push_back(text);
    }
    return notes;
}

TEST(ConfigProgram, MissingFilesAreSaidAndNothingIsWrittenUntilSaved) {
    GameDir dir;
    dir.copyProgram(BRANNOCH_CONFIG_PATH, "config");
    RunResult r = runConfig(dir, "@1 type \\e\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(notesOn(readScreenshot(dir.path("shots/1-config-1.png"))),
              (std::vector<std::string>{"No Config.Def: sound and music on", "No timer.dat: pace 20000"}));
    EXPECT_FALSE(dir.exists("Config.Def"));
    EXPECT_FALSE(dir.exists("timer.dat"));
    // Save is the second row of the first page.
    r = runConfig(dir, "@1 press Down\n@2 release Down\n@3 type \\n\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("Config.Def"), "-1,-1,0\r\n");
    EXPECT_EQ(dir.read("timer.dat"), "20000\r\n");
}

TEST(ConfigProgram, DamagedFilesAreSaidAndLeftAsTheyAreWithoutSaving) {
    GameDir dir;
    dir.copyProgram(BRANNOCH_CONFIG_PATH, "config");
    dir.write("config.def", "1\r\n");
    dir.write("TIMER.DAT", "lots\r\n");  // reads as 0, which is a pace like any other
    RunResult r = runConfig(dir, "@1 type \\e\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(notesOn(readScreenshot(dir.path("shots/1-config-1.png"))),
              (std::vector<std::string>{"Config.Def damaged: sound and music on"}));
    EXPECT_EQ(dir.read("config.def"), "1\r\n");
    EXPECT_EQ(dir.read("TIMER.DAT"), "lots\r\n");
}

}  // namespace
