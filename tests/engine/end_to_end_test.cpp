// The real game, headless, in a small game folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_helpers.h"
#include "shared/images.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A final newline adds no empty entry, so the size of a finished trace is its number of lines.
// Only the newline is dropped; a carriage return before it would stay.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Two rooms side by side; the right one holds a coin on the floor the player walks along.
struct TwoRooms {
    TempDir dir;

    // The defaults give a plain walkable pair of rooms. firstRoomExtra is appended to the left
    // room's file after its edges, so it must be whole sections with their own line ends.
    explicit TwoRooms(int startEnergy = 200, const std::string& firstRoomExtra = "") {
        fs::create_directories(dir.path / "temp");  // shipped with every game folder
        std::string palette;
        // 174 lines, one for each palette entry the file sets, from 255 down to 82.
        for (int i = 0; i < 174; ++i)
            palette += std::to_string(i % 64) + "," + std::to_string((i * 3) % 64) + "," + std::to_string(63 - i % 64) +
                       "\r\n";
        dir.write("newpal.dat", palette);
        dir.write("timer.dat", "0\r\n");
        dir.write("Config.Def", "0,0,0\r\n");
        dir.write("level.dat",
                  "\"test level\"\r\n1,2\r\n100,100\r\n" + std::to_string(startEnergy) +
                      ",0\r\n1,1\r\n"
                      "tiles\\\r\n\"\"\r\nsprites\\\r\nmusic\\\r\nbacks\\\r\nrooms\\\r\nroom0101.dat\r\n"
                      "1,1\r\n");
        // Only the right edge is open here, and only the left edge in the other room, so walking
        // right and then left leads there and back.
        dir.write("rooms/room0101.dat",
                  "[edges]\r\nleft\r\n0\r\nright\r\n1\r\n0,199\r\nup\r\n0\r\ndown\r\n0\r\n" + firstRoomExtra);
        dir.write("rooms/room0201.dat",
                  "[coins]\r\n1\r\ngold,1\r\n1\r\n30,170,1,150\r\n"
                  "[edges]\r\nleft\r\n1\r\n0,199\r\nright\r\n0\r\nup\r\n0\r\ndown\r\n0\r\n");
        std::vector<std::vector<uint16_t>> frames;
        // Each of the twelve player images has its own colour, 101 to 112, so a picture of the
        // screen tells which one was drawn.
        for (int i = 1; i <= 12; ++i) frames.push_back(solidImage(16, 26, static_cast<uint8_t>(100 + i)));
        dir.write("sprites/char", imageFile(frames, SLOT_WORDS_SPRITE));
        dir.write("sprites/shot", imageFile({solidImage(6, 2, 90)}, SLOT_WORDS_SMALL));
        dir.write("sprites/shiny", imageFile({solidImage(4, 4, 91)}, SLOT_WORDS_SMALL));
        dir.write("tiles/gold", imageFile({solidImage(8, 8, 92)}, SLOT_WORDS_SMALL));
    }

    // With maxFrames 0 no limit is passed, so the script itself must bring the game to its end.
    // The input file is overwritten by each call, while the trace file is appended to.
    RunResult run(const std::string& script, int maxFrames, const std::vector<std::string>& more = {}) {
        dir.write("input.txt", script);
        std::vector<std::string> env = {"BRANNOCH_INPUT=" + (dir.path / "input.txt").string(),
                                        "BRANNOCH_TRACE=" + (dir.path / "trace.txt").string()};
        if (maxFrames > 0) env.push_back("BRANNOCH_MAX_FRAMES=" + std::to_string(maxFrames));
        env.insert(env.end(), more.begin(), more.end());
        return runEngine(dir.path, env);
    }
};

TEST(EndToEnd, WalkingIntoTheNextRoomAndBack) {
    TwoRooms game;
    fs::create_directories(game.dir.path / "shots");
    const RunResult result = game.run("@0 press Right\n@200 release Right\n@210 press Left\n@420 release Left\n", 430,
                                      {"BRANNOCH_SHOTS=" + (game.dir.path / "shots").string(),
                                       "BRANNOCH_SHOT_AT=1,last"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> trace = lines(game.dir.read("trace.txt"));
    ASSERT_EQ(trace.size(), 430u);
    EXPECT_EQ(trace.front(), "frame=1 room=1,1 x=100 y=100 image=1 energy=200 cash=0 shots=0");

    // -1 means not seen yet. The trace begins in room 1,1, so a return counts only once room 2,1
    // has been seen.
    int firstInRight = -1, backInLeft = -1;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (firstInRight < 0 && trace[i].find("room=2,1") != std::string::npos) firstInRight = static_cast<int>(i);
        if (firstInRight >= 0 && backInLeft < 0 && trace[i].find("room=1,1") != std::string::npos)
            backInLeft = static_cast<int>(i);
    }
    // These must stop the test, because a -1 cast to size_t below would index far outside the
    // trace.
    ASSERT_GT(firstInRight, 0);
    ASSERT_GT(backInLeft, firstInRight);
    // The player comes in near the left side, at x 4, and at 285 on the way back. The spaces
    // around the text keep x=4 from matching x=40 or y=167 from matching a longer number.
    EXPECT_NE(trace[static_cast<size_t>(firstInRight)].find(" x=4 y=167 "), std::string::npos)
        << trace[static_cast<size_t>(firstInRight)];
    EXPECT_NE(trace[static_cast<size_t>(backInLeft)].find(" x=285 y=167 "), std::string::npos)
        << trace[static_cast<size_t>(backInLeft)];
    // The coin's 150 must be counted once and still be there at the end, after the player has left
    // its room.
    EXPECT_NE(trace.back().find("cash=150"), std::string::npos) << trace.back();

    // The room left behind was saved under "temp\" with its coin collected.
    EXPECT_NE(game.dir.read("temp/room0201.dat").find("\"[coins]\"\r\n1\r\n"), std::string::npos);
    for (const char* shot : {"shots/1-engine-1.png", "shots/1-engine-last.png"}) {
        // The first byte of a PNG is not a letter, so the name is read from the second. Bytes 16
        // to 23 hold width and height, high byte first: 0x0140 is 320 and 0xC8 is 200. The length
        // 8 is given because the expected string contains zero bytes.
        const std::string png = game.dir.read(shot);
        ASSERT_GT(png.size(), 24u) << shot;
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xc8", 8));  // 320 x 200
    }
}

TEST(EndToEnd, ARoomIsRememberedOnlyWhenTheStateFolderExists) {
    // Right into the coin's room, back left, and right again: the coin pays twice
    // when the room could not be saved.
    struct Case {
        bool stateFolder;
        const char* wantCash;
    };
    // With the folder, the second visit loads the saved room without its coin and cash stays 150;
    // without it, the original room is loaded again and pays 150 + 150 = 300.
    for (const Case& c : {Case{true, "cash=150"}, Case{false, "cash=300"}}) {
        SCOPED_TRACE(c.stateFolder ? "with temp" : "without temp");
        TwoRooms game;
        if (!c.stateFolder) fs::remove_all(game.dir.path / "temp");
        const RunResult result = game.run(
            "@0 press Right\n@200 release Right\n@210 press Left\n@320 release Left\n"
            "@325 press Right\n@370 release Right\n",
            380);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> trace = lines(game.dir.read("trace.txt"));
        ASSERT_EQ(trace.size(), 380u);
        EXPECT_NE(trace.back().find("room=2,1"), std::string::npos) << trace.back();
        EXPECT_NE(trace.back().find(c.wantCash), std::string::npos) << trace.back();
        // The game must not make the folder by itself, or the second case would no longer test
        // what it says.
        EXPECT_EQ(fs::exists(game.dir.path / "temp"), c.stateFolder);
    }
}

TEST(EndToEnd, QuittingWithYEndsWithoutAResult) {
    TwoRooms game;
    // No frame limit: only the answer to the question can end this run.
    const RunResult result = game.run("@5 press Q\n@6 release Q\nline yes\n", 0);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(fs::exists(game.dir.path / "Hi.Dat"));
    // Q goes down at 5, and the question comes before a sixth line is traced.
    EXPECT_EQ(lines(game.dir.read("trace.txt")).size(), 5u);
}

TEST(EndToEnd, RunningOutOfEnergyAsksTheNameWritesTheResultAndStartsTheIntro) {
    TwoRooms game(2);  // one shot takes it below 0
    // A shell script stands in for the intro and leaves a file as proof that it ran. Its relative
    // path lands in the game folder only if the intro is started from there, and it needs the
    // execute permission set below.
    game.dir.write("QVintro.Exe", "#!/bin/sh\necho started > intro-started.txt\n");
    fs::permissions(game.dir.path / "QVintro.Exe", fs::perms::owner_all, fs::perm_options::add);
    const RunResult result = game.run("@3 press Space\n@4 release Space\nline A NAME OF THIRTY CHARACTERS!!\n", 0);
    EXPECT_EQ(result.status, 0) << result.err;
    // The typed name has 29 characters and is cut to 25, ending in CHARACTE. The cash follows it,
    // 0 here.
    EXPECT_EQ(game.dir.read("Hi.Dat"), "\"A NAME OF THIRTY CHARACTE\",0,1,1\r\n");
    EXPECT_TRUE(fs::exists(game.dir.path / "intro-started.txt"));
}

TEST(EndToEnd, AMissingIntroEndsTheGameAfterTheResult) {
    // A killable cash baddie where the player starts takes 120 cents once: the result
    // holds the cash as its absolute value.
    TwoRooms game(2, "[bad]\r\n0\r\n1\r\n100,100,5,120,-1,0,1,0,0,0,300,200,1,0,0\r\n");
    const RunResult result = game.run("@3 press Space\n@4 release Space\nline ANN\n", 0);
    EXPECT_EQ(result.status, 0) << result.err;
    // In play the baddie makes the cash -120, and the file shows 120. The status is 0 although the
    // folder has no QVintro.Exe.
    EXPECT_EQ(game.dir.read("Hi.Dat"), "\"ANN\",120,1,1\r\n");
}

TEST(EndToEnd, AMissingSettingsFileStopsTheGameWithItsMessage) {
    TwoRooms game;
    fs::remove(game.dir.path / "timer.dat");
    // The limit keeps the test from running on if the game should start after all.
    const RunResult result = game.run("", 10);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("File not found"), std::string::npos) << result.err;
}

TEST(EndToEnd, AMissingLevelGivesAnEmptyRoomAndTheGameGoesOn) {
    TwoRooms game;
    fs::remove(game.dir.path / "level.dat");
    const RunResult result = game.run("", 20);
    EXPECT_EQ(result.status, 0) << result.err;
    // Unlike timer.dat, a missing level is no reason to stop: all 20 frames are still traced.
    EXPECT_EQ(lines(game.dir.read("trace.txt")).size(), 20u);
}

TEST(EndToEnd, TheHandedOverNameChoosesTheLevel) {
    struct Case {
        const char* name;
        const char* nullFile;  // nullptr: no "temp\null." at all
        const char* wantStart;
    };
    // An empty name counts like no file and leads to level.dat. The third name is in capitals
    // while the file on disk is other.dat, so the lookup must ignore case.
    const Case cases[] = {
        {"no hand-over file", nullptr, "x=100 y=100"},
        {"an empty name", "\"\"\r\n", "x=100 y=100"},
        {"another level", "OTHER.DAT\r\n", "x=60 y=30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoRooms game;
        std::string other = game.dir.read("level.dat");
        // Only the start position is changed, so the traced x and y tell which of the two levels
        // was loaded. The 7 is the length of the text replaced.
        other.replace(other.find("100,100"), 7, "60,30");
        game.dir.write("other.dat", other);
        if (c.nullFile) game.dir.write("temp/null", c.nullFile);
        // Puts one line in the trace beforehand; the run's single frame therefore has to be at
        // index 1.
        game.dir.write("trace.txt", "an earlier run\n");
        const RunResult result = game.run("", 1);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> trace = lines(game.dir.read("trace.txt"));
        ASSERT_EQ(trace.size(), 2u);  // appended to what was there
        EXPECT_NE(trace[1].find(c.wantStart), std::string::npos) << trace[1];
    }
}

}  // namespace
