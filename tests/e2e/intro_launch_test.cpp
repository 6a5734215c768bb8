// The intro run as a program: the menu keys, the frame files, the high-score merge and
// the hand-over to the game.
#include <gtest/gtest.h>

#include "e2e/intro_helpers.h"

namespace {

using namespace intro_e2e;

const std::string QVINTRO = BRANNOCH_QVINTRO_PATH;

// Two text blocks, so a key can be read during the drawing of either.
const std::vector<std::string> TWO_BLOCKS = {
    "\"[text]\"", "2,2,0", "0,10,300,60,1,100,110,0,400,1", "\"FIRST\"", "0,120,300,199,3,90,99,0,400,1",
    "\"SECOND\""};

// The environment is taken by value so that the input script can be added to it; a BRANNOCH_INPUT
// given by the caller is replaced. An empty input still writes a script file, only without keys.
RunResult runIntro(const TempDir& dir, const std::string& input, std::map<std::string, std::string> env = {},
                   std::vector<std::string> arguments = {}) {
    dir.write("input.txt", input);
    env["BRANNOCH_INPUT"] = (dir / "input.txt").string();
    return runProgram(dir, QVINTRO, arguments, env);
}

// The argument loses its leading spaces, is put in capitals and goes into temp/null in quotes. It
// travels by that file alone: the empty brackets show that the game gets no command line.
TEST(IntroLaunch, PlayWritesTheArgumentInCapitalsBeforeTheGameStarts) {
    TempDir dir;
    dir.writeLines("Intro.Dat", TWO_BLOCKS);
    // This file is here only to make the temp folder exist, since temp/null is written into it.
    dir.write("temp/keep", "");
    // A stand-in for the game that shows what it found when it started.
    dir.writeExecutable("data.dat", "#!/bin/sh\ncat temp/null > seen.txt\necho \"started with [$*]\" >> seen.txt\n");
    RunResult r = runIntro(dir, "@2 type P\n", {}, {"  castle.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("seen.txt"), "\"CASTLE.DAT\"\r\nstarted with []\n");
    EXPECT_FALSE(dir.has("test"));
    EXPECT_EQ(r.out.find("Bad command"), std::string::npos);
}

// The name stands between double quotes in temp/null, so one inside it would end the string early.
TEST(IntroLaunch, ADoubleQuoteInTheArgumentIsHandedOverAsASingleQuote) {
    TempDir dir;
    dir.writeLines("Intro.Dat", TWO_BLOCKS);
    dir.write("temp/keep", "");
    dir.writeExecutable("data.dat", "#!/bin/sh\ncat temp/null > seen.txt\n");
    RunResult r = runIntro(dir, "type p\n", {}, {"my\"level.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("seen.txt"), "\"MY'LEVEL.DAT\"\r\n");
}

TEST(IntroLaunch, ReadmeAndConfigurationReplaceTheIntroToo) {
    // One key is small and one a capital, so both cases are covered. Without an argument temp/null
    // still gets a line, an empty pair of quotes.
    for (const auto& [key, program] : {std::pair{"r", "readme.com"}, std::pair{"C", "config.exe"}}) {
        TempDir dir;
        dir.writeLines("Intro.Dat", TWO_BLOCKS);
        dir.write("temp/keep", "");
        dir.writeExecutable(program, "#!/bin/sh\ncat temp/null > seen.txt\n");
        RunResult r = runIntro(dir, std::string("type ") + key + "\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read("seen.txt"), "\"\"\r\n") << program;
    }
}

TEST(IntroLaunch, QuitShowsTheReadmeAndLeavesTheBlockNumberInTest) {
    TempDir dir;
    dir.writeLines("Intro.Dat", TWO_BLOCKS);
    dir.write("readme.txt", "HOW TO PLAY\r\n");
    // x is read by block 1 and ignored, q by block 2; the space answers the pause.
    RunResult r = runIntro(dir, "type xq \n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("HOW TO PLAY"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Bad command"), std::string::npos) << r.out;
    // The number is that of the block being drawn when q was read, so the ignored x in block 1
    // moves it on to 2.
    EXPECT_EQ(dir.read("test"), "2\r\n");
    EXPECT_FALSE(dir.has("temp/null"));
}

TEST(IntroLaunch, WithoutTextBlocksTheKeysAreReadOnceAFrame) {
    TempDir dir;
    // The space on the second line answers the pause after Q. With no Intro.Dat there is no block
    // to number, so "test" holds 0.
    RunResult r = runIntro(dir, "@3 type Q\n@3 type  \n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("test"), "0\r\n");
}

// There is no data.dat here. The key p writes temp/null before the start is tried, so that file
// stays behind although the readme is shown in the end; the space after p answers the pause.
TEST(IntroLaunch, AMissingGameFallsBackToTheQuitCommandsWithoutTest) {
    TempDir dir;
    dir.writeLines("Intro.Dat", TWO_BLOCKS);
    dir.write("readme.txt", "HOW TO PLAY\r\n");
    dir.write("temp/keep", "");
    RunResult r = runIntro(dir, "type p \n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("HOW TO PLAY"), std::string::npos) << r.out;
    EXPECT_FALSE(dir.has("test"));
    EXPECT_EQ(dir.read("temp/null"), "\"\"\r\n");
}

// With no temp folder there is no place for temp/null, so the script standing in for the game must
// not read it and only reports that it ran.
TEST(IntroLaunch, AMissingTempFolderStillStartsTheGame) {
    TempDir dir;
    dir.writeLines("Intro.Dat", TWO_BLOCKS);
    dir.writeExecutable("data.dat", "#!/bin/sh\necho started > seen.txt\n");
    RunResult r = runIntro(dir, "type P\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("seen.txt"), "started\n");
}

// A frame of the title with one actor whose frame file may or may not be found.
std::string titleShot(const std::string& frameFile, const std::string& slot = "1") {
    TempDir dir;
    dir.writeLines("Intro.Dat",
                   {"\"[bad]\"", "1,1", "\"herowalking1\"," + slot, "1", "100,80,5," + slot + ",0,0,0,319,199,1,1"});
    // An empty name leaves the frame file out, which gives the picture the other shots are
    // compared with.
    if (!frameFile.empty()) dir.write("pics-256/new/bin/ani/" + frameFile, solidImageFile(16, 16, 90));
    // The exit status is not looked at here, so callers first assert that the shot without a frame
    // file is not empty; otherwise two failed runs could pass as equal pictures.
    runIntro(dir, "", {{"BRANNOCH_SHOTS", dir.path.string()}, {"BRANNOCH_SHOT_AT", "1"}, {"BRANNOCH_MAX_FRAMES", "1"}});
    return dir.read("1-intro-1.png");
}

TEST(IntroScript, FrameFilesAreNamedWithATrailingPointWhateverTheirLength) {
    // The shots are compared as PNG bytes, which relies on the fixed seed in runProgram to make
    // runs repeatable. The name has twelve characters, more than the eight of a DOS name, and must
    // be found uncut.
    std::string none = titleShot(""), found = titleShot("herowalking1"), withExtension = titleShot("herowalking1.bin");
    ASSERT_FALSE(none.empty());
    EXPECT_TRUE(found != none) << "the frame file was not drawn";
    EXPECT_TRUE(withExtension == none) << "a file with an extension was taken for the frame file";
}

TEST(IntroScript, AFrameFileForASlotOutsideTheTableIsNotLoaded) {
    // The shot to compare with uses slot 2 as well, so the frame file is the only difference
    // between the two runs.
    std::string none = titleShot("", "2");
    ASSERT_FALSE(none.empty());
    EXPECT_TRUE(titleShot("herowalking1", "2") == none);
}

// The ticker shot once the name of place 1 has scrolled into the middle of the strip.
std::string tickerShot(const TempDir& dir, int frame) {
    // The frame limit equals the shot's frame, so the run goes no further than the picture needs.
    runIntro(dir, "", {{"BRANNOCH_SHOTS", dir.path.string()},
                       {"BRANNOCH_SHOT_AT", std::to_string(frame)},
                       {"BRANNOCH_MAX_FRAMES", std::to_string(frame)}});
    return dir.read("1-intro-" + std::to_string(frame) + ".png");
}

// The last game's 900 goes in above A, and the table keeps its three places, so C with 100 drops
// out. The ticker runs from place 3 up to place 1 and shows the scores in hundreds, 300 as "$ 3".
TEST(IntroHighScores, TheLastGameIsMergedAtStartAndShownInTheTicker) {
    const std::vector<std::string> table = {"3", "\"A\",500", "\"B\",300", "\"C\",100"};
    const std::string before = "The top Hi Scoring Delvik's of Brannoch are ..."
                               "   At place number  3 is B with $ 3 ..."
                               "   At place number  2 is A with $ 5 ..."
                               "   At place number  1 is ";
    // The text moves one pixel a frame at eight pixels a character: the 150 characters before the
    // name give 150 * 8 + 100 = 1300. A change to the ticker's wording or to the scores shown must
    // be made in this string too.
    const int frame = static_cast<int>(before.size()) * 8 + 100;  // the name near x = 210
    std::vector<std::string> shots;
    // The two runs differ only in the name, and both names have three letters, so a difference
    // between the shots comes from the letters drawn.
    for (const char* name : {"ZED", "ZOE"}) {
        TempDir dir;
        dir.writeLines("hiscore.dat", table);
        dir.writeLines("Hi.Dat", {std::string("\"") + name + "\",900,1,1"});
        shots.push_back(tickerShot(dir, frame));
        EXPECT_EQ(dir.read("hiscore.dat"), "3\r\n\"" + std::string(name) + "\",900\r\n\"A\",500\r\n\"B\",300\r\n");
        EXPECT_EQ(dir.read("Hi.Dat"), std::string("\"") + name + "\",900,1,1\r\n");  // never deleted
    }
    ASSERT_FALSE(shots[0].empty());
    EXPECT_TRUE(shots[0] != shots[1]) << "the two names look the same in the ticker";
}

}  // namespace
