// Each program's scripted run on the demo game, failing its k-th file operation (open,
// read, write, rename, sync) for every k up to the run's total: the program behaves as
// its failure rule says (the editor and the game before its settings stop with a message
// naming the file, the rest goes on), never crashes, and every file it rewrites is
// afterwards either the old one or the new one whole, with nothing pending left beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "shared/record_file.h"
#include "support/demo_game.h"
#include "support/run_child.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const char* MISSING = "<missing>";

struct Scenario {
    const char* name;
    std::string program, argv0;
    std::string script;
    int frames = 0;                       // BRANNOCH_MAX_FRAMES, 0 for none
    std::vector<std::string> rewritten;   // host names in the game folder
    bool mayStop = false;                 // a failure may end it with status 1
    std::map<std::string, std::string> before;  // files to put in place first
    // Files whose new contents depend on what the run could read (the intro's key block,
    // a merge without its result): whole in their format is whole enough.
    std::map<std::string, std::function<bool(const std::string&)>> wholeAnyway;
};

// One record of one number.
bool oneNumber(const std::string& text) {
    static const std::regex NUMBER("-?[0-9]*\\.?[0-9]+(E[+-][0-9]+)?\r\n");
    return std::regex_match(text, NUMBER);
}

// A count, then exactly that many entries of a name and a score.
bool wholeTable(const std::string& text) {
    try {
        RecordFile file = recordFileFromData(text);
        const int count = roundReal(readReal(file));
        for (int i = 1; i <= count; ++i) {
            readText(file);
            readReal(file);
        }
        return atEnd(file);
    } catch (const BasicError&) {
        return false;
    }
}

ChildRun runScenario(const Scenario& s, const TempDir& dir, long long failAt) {
    std::vector<std::string> env = {"BRANNOCH_INPUT=" + (dir / "script.txt").string(),
                                    "BRANNOCH_FAIL_FILE_OP=" + std::to_string(failAt)};
    if (s.frames) env.push_back("BRANNOCH_MAX_FRAMES=" + std::to_string(s.frames));
    return runHeadlessChild(s.program, s.argv0, {}, dir / "game", env);
}

long long operationsOf(const ChildRun& run) {
    std::smatch match;
    static const std::regex COUNT("file operations: (\\d+)");
    return std::regex_search(run.err, match, COUNT) ? std::stoll(match[1]) : -1;
}

void putInPlace(const Scenario& s, const TempDir& dir) {
    for (const std::string& name : s.rewritten) fs::remove(dir / ("game/" + name));
    for (const auto& [name, bytes] : s.before) dir.write("game/" + name, bytes);
}

std::vector<std::string> pendingFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".part") found.push_back(entry.path().string());
    return found;
}

void sweep(const Scenario& s) {
    if (!demoGameBuilt()) GTEST_SKIP() << "no demo game built in " << demoGameFolder();
    TempDir dir;
    copyDemoData(dir / "game");
    dir.write("script.txt", s.script);

    putInPlace(s, dir);
    const ChildRun clean = runScenario(s, dir, 0);
    ASSERT_EQ(clean.status, 0) << clean.err;
    const long long total = operationsOf(clean);
    ASSERT_GT(total, 0) << clean.err;
    std::map<std::string, std::string> after;
    for (const std::string& name : s.rewritten) after[name] = dir.read("game/" + name);

    int stopped = 0;
    for (long long k = 1; k <= total; ++k) {
        putInPlace(s, dir);
        const ChildRun run = runScenario(s, dir, k);
        const std::string what = std::string(s.name) + ", operation " + std::to_string(k) + " of " +
                                 std::to_string(total) + ":\n" + run.err;
        ASSERT_TRUE(run.status == 0 || (s.mayStop && run.status == 1)) << what;
        ASSERT_EQ(run.err.find("Sanitizer"), std::string::npos) << what;
        ASSERT_EQ(run.err.find("runtime error"), std::string::npos) << what;
        if (run.status == 1) {
            ++stopped;
            static const std::regex NAMED("(^|\n)[A-Z][A-Za-z/ ]+: [^\n]+\n");
            EXPECT_TRUE(std::regex_search(run.err, NAMED)) << "the stop names its file\n" << what;
        }
        for (const std::string& name : s.rewritten) {
            const std::string now = dir.read("game/" + name);
            const auto old = s.before.find(name);
            const std::string was = old == s.before.end() ? MISSING : old->second;
            const auto whole = s.wholeAnyway.find(name);
            EXPECT_TRUE(now == was || now == after[name] || (whole != s.wholeAnyway.end() && whole->second(now)))
                << name << " is neither the old nor the new one\n" << now << "\n" << what;
        }
        EXPECT_EQ(pendingFiles(dir / "game"), std::vector<std::string>{}) << what;
    }
    testing::Test::RecordProperty("operations", static_cast<int>(total));
    testing::Test::RecordProperty("stopped", stopped);
    std::printf("%s: %lld runs, one failure injected in each, %d stopped with a message\n", s.name, total, stopped);
}

std::string firstLines(const fs::path& file, int lines) {
    std::ifstream in(file);
    std::string text, line;
    for (int i = 0; i < lines && std::getline(in, line); ++i) text += line + "\n";
    return text;
}

}  // namespace

// Into the second room and on: the first room's state is written under "temp\".
TEST(FileFaults, TheGameOnTheDemoLevel) {
    Scenario s{"the game", BRANNOCH_ENGINE_PATH, "data.dat", "", 140, {"temp/room0101.dat"}, true, {}, {}};
    s.script = firstLines(fs::path(BRANNOCH_SOURCE_DIR) / "tests/tools/data/demo_tour.txt", 12);
    sweep(s);
}

// The high scores merged and written back, then Q: "test" is written, the readme shown.
TEST(FileFaults, TheIntroMergingAndQuitting) {
    Scenario s{"the intro", BRANNOCH_QVINTRO_PATH, "QVintro", "@3 type Q\n@3 type  \n", 0, {"hiscore.dat", "test"}, false, {}, {}};
    s.before["hiscore.dat"] = "3\r\n\"ANN\",500\r\n\"BOB\",300\r\n\"CY\",100\r\n";
    s.before["Hi.Dat"] = "\"DOT\",400,1,1\r\n";
    s.wholeAnyway["test"] = oneNumber;
    s.wholeAnyway["hiscore.dat"] = wholeTable;
    sweep(s);
}

// The room in "test.dat" opened, a block placed, the room saved over it.
TEST(FileFaults, TheEditorOpeningAndSaving) {
    Scenario s{"the editor", BRANNOCH_ROOM_PATH, "room",
               "type 6 \\n\ntype  \\n\ntype  \\n\ntype  \\n\ntype  \\n\n"  // a picture of each kind
               "type 3\n"                                                // open
               "type 1\ntype 2\ntype 22\\n\ntype \\e\ntype 0\n"          // a block
               "type 2\n"                                                // save
               "type 0\n",
               0, {"test.dat"}, true, {}, {}};
    s.before["test.dat"] =
        "\"[backround]\"\r\n\"\"\r\n\"[midi]\"\r\n\"\",0\r\n\"[back]\"\r\n0\r\n0\r\n\"[blocks]\"\r\n0\r\n1\r\n"
        "100,100,1\r\n\"[energy]\"\r\n0\r\n0\r\n\"[coins]\"\r\n0\r\n0\r\n\"[bad]\"\r\n0\r\n0\r\n";
    sweep(s);
}
