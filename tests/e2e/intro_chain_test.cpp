// The intro hands over to the real game: P starts "data.dat" on the level named on the
// intro's command line.
#include <gtest/gtest.h>

#include <sstream>

#include "e2e/intro_helpers.h"

namespace {

using namespace intro_e2e;

void writeGameFiles(const TempDir& dir) {
    std::vector<std::string> palette;
    for (int i = 0; i < 174; ++i) palette.push_back("20,30,40");
    dir.writeLines("newpal.dat", palette);
    dir.writeLines("timer.dat", {"0"});
    dir.writeLines("Config.Def", {"0,0,0"});
    dir.write("temp/keep", "");
    // One room, the player standing in it: level text, map 1 x 1, start at 100,60 with
    // energy 300, first room 1,1, the directories, the room file and the map.
    dir.writeLines("castle.dat", {"\"fixture\"", "1,1,100,60,300,0,1,1", "\"\",\"\",\"\",\"\",\"\",\"\"",
                                  "\"room11.dat\"", "1"});
    dir.writeLines("room11.dat", {"\"[blocks]\"", "0", "1", "100,120,1", "\"[edges]\"", "\"left\",0",
                                  "\"right\",0", "\"up\",0", "\"down\",0"});
    dir.writeLines("Intro.Dat", {"\"[text]\"", "1,1,0", "0,10,300,60,1,100,110,0,400,1", "\"PRESS P\""});
    dir.copyProgram(BRANNOCH_ENGINE_PATH, "data.dat");
}

TEST(IntroChain, PlayStartsTheGameOnTheNamedLevel) {
    TempDir dir;
    writeGameFiles(dir);
    dir.write("input.txt", "== intro\n@2 type p\n== engine\n");
    RunResult r = runProgram(dir, BRANNOCH_QVINTRO_PATH, {"castle.dat"},
                             {{"BRANNOCH_INPUT", (dir / "input.txt").string()},
                              {"BRANNOCH_TRACE", (dir / "trace.txt").string()},
                              {"BRANNOCH_SHOTS", dir.path.string()},
                              {"BRANNOCH_SHOT_AT", "1,last"},
                              {"BRANNOCH_MAX_FRAMES", "5"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("temp/null"), "\"CASTLE.DAT\"\r\n");
    for (const char* shot : {"1-intro-1.png", "1-intro-last.png", "2-engine-1.png", "2-engine-last.png"})
        EXPECT_TRUE(dir.has(shot)) << shot;
    std::istringstream trace(dir.read("trace.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u) << dir.read("trace.txt");
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("frame=" + std::to_string(i + 1) + " room=1,1 x=100 ", 0), 0u) << lines[i];
    EXPECT_NE(lines[0].find(" energy=300 "), std::string::npos) << lines[0];
    EXPECT_FALSE(dir.has("test"));
}

}  // namespace
