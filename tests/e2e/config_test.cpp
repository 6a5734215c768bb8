// The settings program run on its own in a game folder that lacks its files: it says so
// on the screen, writes nothing unless told to save, and saves the values it started from.
#include <gtest/gtest.h>

#include "e2e/intro_helpers.h"
#include "platform/player_settings.h"
#include "e2e/game_helpers.h"
#include "support/screen_text.h"

namespace {

using namespace intro_e2e;

RunResult runConfig(const TempDir& dir, const std::string& script) {
    dir.write("input.txt", script);
    return runProgram(dir, (dir / "config").string(), {},
                      {{"BRANNOCH_INPUT", (dir / "input.txt").string()},
                       {"BRANNOCH_SHOTS", (dir / "shots").string()},
                       {"BRANNOCH_SHOT_AT", "1"}});
}

// The orange notes above the foot of the screen, top to bottom.
std::vector<std::string> notesOn(const Screenshot& shot) {
    std::vector<std::string> notes;
    for (int y = 114; y <= 174; y += 10) {
        std::string text = readCells(pixelsOf(shot), 4, y, 39, shot.at(1, y));
        if (!text.empty()) notes.push_back(text);
    }
    return notes;
}

TEST(ConfigProgram, MissingFilesAreSaidAndNothingIsWrittenUntilSaved) {
    TempDir dir;
    dir.copyProgram(BRANNOCH_CONFIG_PATH, "config");
    RunResult r = runConfig(dir, "@1 type \\e\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(notesOn(readScreenshot((dir / "shots/1-config-1.png").string())),
              (std::vector<std::string>{"No Config.Def: sound and music on", "No timer.dat: pace 20000"}));
    EXPECT_FALSE(dir.has("Config.Def"));
    EXPECT_FALSE(dir.has("timer.dat"));
    EXPECT_FALSE(dir.has("brannoch.cfg"));
    // Save is the row above the last of the first page.
    r = runConfig(dir, "@1 press End\n@2 release End\n@3 press Up\n@4 release Up\n@5 type \\n\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("Config.Def"), "-1,-1,0\r\n");
    EXPECT_EQ(dir.read("timer.dat"), "20000\r\n");
    EXPECT_EQ(dir.read("brannoch.cfg"), formatPlayerSettings(defaultPlayerSettings()));
}

TEST(ConfigProgram, DamagedFilesAreSaidAndLeftAsTheyAreWithoutSaving) {
    TempDir dir;
    dir.copyProgram(BRANNOCH_CONFIG_PATH, "config");
    dir.write("config.def", "1\r\n");
    dir.write("TIMER.DAT", "lots\r\n");  // reads as 0, which is a pace like any other
    dir.write("brannoch.cfg", "volume.music = 40\nscale = huge\n");
    RunResult r = runConfig(dir, "@1 type \\e\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> notes = notesOn(readScreenshot((dir / "shots/1-config-1.png").string()));
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[0], "Config.Def damaged: sound and music on");
    EXPECT_EQ(notes[1].substr(0, 20), "brannoch.cfg line 2:");
    EXPECT_EQ(dir.read("config.def"), "1\r\n");
    EXPECT_EQ(dir.read("TIMER.DAT"), "lots\r\n");
    EXPECT_EQ(dir.read("brannoch.cfg"), "volume.music = 40\nscale = huge\n");
}

}  // namespace
