// Long runs of each program on the demo game with seeded random keys, headless: the game
// for a million frames, the intro for a million too, the editor for a hundred thousand
// keys. None may crash or meet a sanitizer, and once the first room is loaded
// neither the memory it holds nor its open files may grow.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_game.h"
#include "support/run_child.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned SEED = 20240613;

struct Sample {
    long rssKb = 0, peakKb = 0;
    int files = 0;
};

long statusField(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

int openFiles(pid_t pid) {
    int count = 0;
    if (DIR* fds = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (const dirent* entry = ::readdir(fds)) count += entry->d_name[0] != '.';
        ::closedir(fds);
    }
    return count;
}

struct Soak {
    ChildRun run;
    std::vector<Sample> samples;
    long settledKb = 0, endKb = 0, peakKb = 0;
    // A file open for a moment (a name looked up, a file read) is no leak: the files held
    // at the end are the fewest over its last tenth.
    int settledFiles = 0, endFiles = 1 << 30;
};

// Runs a program on a copy of the demo game with the script; the memory it settles at is
// the most it held over the fourth tenth of the run (long after the first room is loaded
// and played in), against the most over the run's last tenth.
Soak soak(const std::string& program, const std::string& argv0, const std::string& script,
          std::vector<std::string> environment, int everyMs = 20) {
    TempDir dir;
    copyDemoData(dir / "game");
    dir.write("script.txt", script);
    environment.push_back("BRANNOCH_INPUT=" + (dir / "script.txt").string());
    environment.push_back("BRANNOCH_SEED=7");
    Soak s;
    ChildWatch watch;
    watch.seconds = 3000;
    watch.every = everyMs;
    watch.sample = [&](pid_t pid) {
        const Sample sample{statusField(pid, "VmRSS"), statusField(pid, "VmHWM"), openFiles(pid)};
        if (sample.rssKb > 0) s.samples.push_back(sample);
    };
    s.run = runWatchedChild(program, argv0, {}, dir / "game", environment, watch);
    const size_t n = s.samples.size();
    for (size_t i = 0; i < n; ++i) {
        const Sample& sample = s.samples[i];
        if (i >= 3 * n / 10 && i < 4 * n / 10 + 1) {
            s.settledKb = std::max(s.settledKb, sample.rssKb);
            s.settledFiles = std::max(s.settledFiles, sample.files);
        }
        if (i >= n - n / 10 - 1) {
            s.endKb = std::max(s.endKb, sample.rssKb);
            s.endFiles = std::min(s.endFiles, sample.files);
        }
        s.peakKb = std::max(s.peakKb, sample.peakKb);
    }
    return s;
}

// Under the address sanitizer freed memory waits in quarantine before it is used again;
// a small quarantine keeps that from reading as growth.
std::vector<std::string> sanitizerQuiet() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "quarantine_size_mb=4"};
}

void expectFlat(const Soak& s, const char* what, long frames) {
    ASSERT_EQ(s.run.err.find("Sanitizer"), std::string::npos) << s.run.err;
    ASSERT_EQ(s.run.err.find("runtime error"), std::string::npos) << s.run.err;
    ASSERT_GE(s.samples.size(), 20u) << "too short a run to watch";
    const long growthKb = s.endKb - s.settledKb;
    std::printf("%s: %ld frames or keys, %zu samples, peak %ld KB, settled %ld KB, end %ld KB, growth %ld KB, "
                "open files %d then %d\n",
                what, frames, s.samples.size(), s.peakKb, s.settledKb, s.endKb, growthKb, s.settledFiles, s.endFiles);
    testing::Test::RecordProperty("peak_kb", static_cast<int>(s.peakKb));
    testing::Test::RecordProperty("growth_kb", static_cast<int>(growthKb));
    EXPECT_LE(growthKb, 2048) << what << ": memory grew after the first room";
    EXPECT_LE(s.endFiles, s.settledFiles) << what << ": files were left open";
}

}  // namespace

// Random presses and releases of the game's own keys (the arrows, the diagonals and the
// fire keys) for a million frames, the energy refilled by its typed phrase first.
TEST(Soak, TheGameForAMillionFramesOfRandomKeys) {
    if (!demoGameBuilt()) GTEST_SKIP() << "no demo game built";
    constexpr long FRAMES = 1000000;
    const char* keys[] = {"Left", "Right", "Up", "Down", "PgUp", "PgDn", "Home", "End", "Space", "Enter"};
    std::mt19937 random(SEED);
    std::ostringstream script;
    script << "@1 press Q\n@2 release Q\nline GRAB A MOP!\n";
    bool held[10] = {};
    for (long frame = 10; frame < FRAMES; frame += 1 + static_cast<long>(random() % 40)) {
        const size_t key = random() % 10;
        script << "@" << frame << (held[key] ? " release " : " press ") << keys[key] << "\n";
        held[key] = !held[key];
    }
    std::vector<std::string> env = sanitizerQuiet();
    env.push_back("BRANNOCH_MAX_FRAMES=" + std::to_string(FRAMES));
    const Soak s = soak(BRANNOCH_ENGINE_PATH, "data.dat", script.str(), env);
    ASSERT_EQ(s.run.status, 0) << s.run.err;
    expectFlat(s, "the game", FRAMES);
}

// A million title frames with letters that choose nothing typed now and then: some
// seconds even in a release build, so the run is watched long after its start-up.
TEST(Soak, TheIntroForAMillionFrames) {
    if (!demoGameBuilt()) GTEST_SKIP() << "no demo game built";
    constexpr long FRAMES = 1000000;
    const std::string letters = "abdefghijklmnostuvwxyz0123456789 ";
    std::mt19937 random(SEED);
    std::ostringstream script;
    for (long frame = 5; frame < FRAMES; frame += 1 + static_cast<long>(random() % 200))
        script << "@" << frame << " type " << letters[random() % letters.size()] << "\n";
    std::vector<std::string> env = sanitizerQuiet();
    env.push_back("BRANNOCH_MAX_FRAMES=" + std::to_string(FRAMES));
    const Soak s = soak(BRANNOCH_QVINTRO_PATH, "QVintro", script.str(), env);
    ASSERT_EQ(s.run.status, 0) << s.run.err;
    expectFlat(s, "the intro", FRAMES);
}

// The pictures chosen, then a hundred thousand random keys of the editing menu and its
// placing and choosing loops; never "0" or "1", which would leave, nor "9", whose menu
// only "0" leaves.
TEST(Soak, TheEditorForAHundredThousandKeys) {
    if (!demoGameBuilt()) GTEST_SKIP() << "no demo game built";
    constexpr long KEYS = 100000;
    const std::string keys = "2345678daxyn- \r\x1b";
    std::mt19937 random(SEED);
    std::ostringstream script;
    script << "type 6 \\n\ntype  \\n\ntype  \\n\ntype  \\n\ntype  \\n\ntype 1\n";
    std::string line;
    for (long k = 0; k < KEYS; ++k) {
        const char key = keys[random() % keys.size()];
        line += key == '\r' ? "\\n" : key == '\x1b' ? "\\e" : std::string(1, key);
        if (line.size() >= 40) {
            script << "type " << line << "\n";
            line.clear();
        }
    }
    if (!line.empty()) script << "type " << line << "\n";
    // Headless the editor reads its keys in a fraction of a second: watched more closely.
    const Soak s = soak(BRANNOCH_ROOM_PATH, "room", script.str(), sanitizerQuiet(), 1);
    ASSERT_EQ(s.run.status, 0) << s.run.err;
    EXPECT_NE(s.run.err.find("input script ended"), std::string::npos) << "every key was read\n" << s.run.err;
    expectFlat(s, "the editor", KEYS);
}
