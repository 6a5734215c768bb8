// Each program's scripted run on the demo game, failing its k-th file operation (open,
// read, write, rename, sync, the look that stands for opening a kept file) for every k up
// to the run's total: the program behaves as its failure rule says (the editor and the
// game before its settings stop with a message naming the file, the rest goes on), never
// crashes, and every file it rewrites is afterwards either the old one or the new one
// whole, with nothing pending left beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_kept_files.h"
#include "platform/player_settings.h"
#include "shared/record_file.h"
#include "shared/room_file.h"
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

// Room sections read whole to the file's end.
bool wholeRoom(const std::string& text) {
    try {
        RecordFile file = recordFileFromData(text);
        readRoomFile(file, FailurePolicy::STOP);
        return atEnd(file) && text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
    } catch (const BasicError&) {
        return false;
    }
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
    // Settled, as a shipped game's files are: what a run reads twice is then read again
    // from memory after one look at the file, and that look is among the operations failed.
    std::this_thread::sleep_for(std::chrono::duration<double>(SETTLED_SECONDS + 0.2));

    putInPlace(s, dir);
    const ChildRun clean = runScenario(s, dir, 0);
    ASSERT_EQ(clean.status, 0) << clean.err;
    const long long total = operationsOf(clean);
    ASSERT_GT(total, 0) << clean.err;
    std::map<std::string, std::string> after;
    bool rewrote = s.rewritten.empty();
    for (const std::string& name : s.rewritten) {
        after[name] = dir.read("game/" + name);
        const auto old = s.before.find(name);
        rewrote = rewrote || after[name] != (old == s.before.end() ? MISSING : old->second);
    }
    ASSERT_TRUE(rewrote) << "the run rewrites its files\n" << clean.err;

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

// A shot fired with the last of the energy: the name asked for and "Hi.Dat" written over
// the last result.
TEST(FileFaults, TheGameEndingInItsResult) {
    if (!demoGameBuilt()) GTEST_SKIP() << "no demo game built";
    Scenario s{"the game's end", BRANNOCH_ENGINE_PATH, "data.dat", "@3 press Space\n@4 release Space\nline ANN\n", 0,
               {"Hi.Dat"}, true, {}, {}};
    std::ifstream level(demoGameFolder() / "level.dat", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(level)), std::istreambuf_iterator<char>());
    s.before["level.dat"] = std::regex_replace(text, std::regex("\r\n150,167,[0-9]+,"), "\r\n150,167,2,");
    ASSERT_NE(s.before["level.dat"], text) << "the demo's start is where the test expects it";
    s.before["Hi.Dat"] = "\"OLD\",5,1,1\r\n";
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

// The room in "test.dat" opened, a block placed, the room saved over it. A room that
// could not be opened stays as it was, so what is saved then is another whole room.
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
    s.wholeAnyway["test.dat"] = wholeRoom;
    sweep(s);
}

// The game's page opened, the sound switched off, the settings saved: the three files are
// rewritten. A setting that could not be read starts from the demo's value, so what is
// saved then is another whole file; a save that fails is a note, never a stop.
TEST(FileFaults, TheSettingsProgramSaving) {
    Scenario s{"the settings program", BRANNOCH_CONFIG_PATH, "config",
               "@2 type \\n\n@4 press Right\n@5 release Right\n@7 type \\e\n@9 type \\e\n@11 type \\n\n@13 type \\e\n",
               0, {"Config.Def", "timer.dat", "brannoch.cfg"}, false, {}, {}};
    s.before["Config.Def"] = "-1,-1,0\r\n";
    s.before["timer.dat"] = "20000\r\n";
    s.wholeAnyway["timer.dat"] = oneNumber;
    s.wholeAnyway["Config.Def"] = [](const std::string& text) {
        static const std::regex THREE("-?[0-9]+,-?[0-9]+,-?[0-9]+\r\n");
        return std::regex_match(text, THREE);
    };
    s.wholeAnyway["brannoch.cfg"] = [](const std::string& text) {
        return !text.empty() && text.back() == '\n' && parsePlayerSettings(text).warnings.empty();
    };
    sweep(s);
}

// The readme shown and left: it writes nothing and stops for nothing.
TEST(FileFaults, TheReadmeShownAndLeft) {
    Scenario s{"the readme", BRANNOCH_README_PATH, "readme", "@3 press PgDn\n@4 release PgDn\n@6 type \\e\n", 0, {}, false,
               {}, {}};
    sweep(s);
}
