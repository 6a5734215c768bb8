// The platform end to end: the small test program run as a child in its own game
// directory, through program replacement, frame limits, the SDL face and bad settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "platform/face.h"
#include "platform_helpers.h"

namespace {

namespace fs = std::filesystem;

// Runs the built test program as a child process, with its settings passed by name, and judges
// each run by exit status, output and the files it leaves. Tests of program replacement use a
// fixture that puts a copy of the program into a fresh game directory, where a running program
// looks for its successor. The others start the built program directly in a directory of their
// own. Input scripts are written before the child starts, because their path is one of the
// settings. The sound tests read a WAV header back and compare its sizes with the time the run
// should have covered.
const std::string PROGRAM = BRANNOCH_PLATFORM_PROGRAM_PATH;

// Keeps the order of appearance and any duplicates, as text: two programs sharing one process give
// two equal entries. Output without a match gives an empty list.
std::vector<std::string> pids(const std::string& out) {
    std::vector<std::string> found;
    std::regex pid("pid=([0-9]+)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), pid); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

std::vector<std::string> sortedFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so a comparison with a fixed list needs the sort.
    std::sort(names.begin(), names.end());
    return names;
}

// SetUp makes a new copy before each test, so a test may delete or overwrite chainprg freely.
// Screenshots get a directory of their own, so that listing it finds neither the program nor the
// script.
struct Chain : testing::Test {
    TempDir game, shots;
    void SetUp() override { fs::copy_file(PROGRAM, game.path / "chainprg"); }
};

TEST_F(Chain, ReplacesItselfInTheSameProcessWithTheNextScriptSection) {
    // Each section feeds one program: the first reads "first", its replacement "second".
    std::string script = game.write("input.txt", "== engine\nline first\n== engine\nline second\n");
    ChildResult r = runChild((game.path / "chainprg").string(), {"chain", "2"}, game.path,
                             {{"BRANNOCH_INPUT", script}, {"BRANNOCH_SHOTS", shots.path.string()},
                              {"BRANNOCH_SHOT_AT", "1,last"}});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> p = pids(r.out);
    // Must be an ASSERT: the next line indexes both entries.
    ASSERT_EQ(p.size(), 2u) << r.out;
    // An equal process number shows the program was replaced in place, not started as a further
    // child.
    EXPECT_EQ(p[0], p[1]);
    EXPECT_NE(r.out.find("n=2\nline=first\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("n=1\nline=second\n"), std::string::npos) << r.out;
    // Two shots for each of two programs. The leading number goes up at the replacement, so the
    // second program does not overwrite the pictures of the first.
    EXPECT_EQ(sortedFiles(shots.path),
              (std::vector<std::string>{"1-engine-1.png", "1-engine-last.png", "2-engine-1.png", "2-engine-last.png"}));
}

TEST_F(Chain, AMissingOrNonExecutableProgramIsNotStarted) {
    fs::remove(game.path / "chainprg");
    game.write("chainprg", "not a program");
    std::string script = game.write("input.txt", "line x\n");
    ChildResult r = runChild(PROGRAM, {"chain", "2"}, game.path, {{"BRANNOCH_INPUT", script}});
    EXPECT_NE(r.out.find("not replaced"), std::string::npos) << r.out;
    // The second case: the same name, now with no file behind it.
    fs::remove(game.path / "chainprg");
    r = runChild(PROGRAM, {"chain", "2"}, game.path, {{"BRANNOCH_INPUT", script}});
    EXPECT_NE(r.out.find("not replaced"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

TEST_F(Chain, AProgramThatCannotBeStartedLeavesTheRunGoingOnBothFaces) {
    fs::remove(game.path / "chainprg");
    game.write("chainprg", "no program, though marked as one\n");
    // With the execute bit set, the file's mode no longer rules it out; it is the start itself
    // that fails, on contents that are no program.
    fs::permissions(game.path / "chainprg", fs::perms::owner_all);
    std::string script = game.write("input.txt", "line x\nline y\n");
    for (const std::string& video : facesBuilt()) {
        // New for each face, so that a picture or recording left by one cannot satisfy the checks
        // of the next.
        TempDir shots;
        std::string recording = (shots.path / "recorded.txt").string();
        ChildResult r = runChild(PROGRAM, {"chain", "2"}, game.path,
                                 {{"BRANNOCH_VIDEO", video}, {"BRANNOCH_INPUT", script}, {"BRANNOCH_RECORD", recording},
                                  {"BRANNOCH_SHOTS", shots.path.string()}, {"BRANNOCH_SHOT_AT", "last"},
                                  {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        EXPECT_EQ(r.status, 0) << video << ": " << r.err;
        // The failed start leaves the old program reading on: it takes y from the same script
        // section.
        EXPECT_NE(r.out.find("line=x\nnot replaced\n\nthen=y\n"), std::string::npos) << video << ": " << r.out;
        // A "line x" event is recorded as the text and then a separate newline, under a section
        // header even though this script has none.
        EXPECT_EQ(readWholeFile(recording), "== engine\ntype x\ntype \\n\ntype y\ntype \\n\n") << video;
        EXPECT_TRUE(fs::exists(shots.path / "1-engine-last.png")) << video;
    }
}

TEST_F(Chain, ARecordingReplaysTheSameRun) {
    // Mixes split text, an escaped newline, a frame stamp and a whole line, so the recording has
    // to keep what was typed across both programs, whatever form the events had.
    std::string script = game.write("input.txt", "== engine\ntype fir\ntype st\\n\n== engine\n@0 type sec\nline ond\n");
    std::string recording = (game.path / "recorded.txt").string();
    ChildResult first = runChild((game.path / "chainprg").string(), {"chain", "2"}, game.path,
                                 {{"BRANNOCH_INPUT", script}, {"BRANNOCH_RECORD", recording}});
    ChildResult replay = runChild((game.path / "chainprg").string(), {"chain", "2"}, game.path,
                                  {{"BRANNOCH_INPUT", recording}});
    EXPECT_NE(first.out.find("line=first"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("line=second"), std::string::npos) << first.out;
    // Process numbers differ from run to run, so they are cut out; all other output must match
    // exactly.
    EXPECT_EQ(std::regex_replace(first.out, std::regex("pid=[0-9]+"), ""),
              std::regex_replace(replay.out, std::regex("pid=[0-9]+"), ""));
    EXPECT_EQ(replay.status, 0) << replay.err;
}

TEST(FramesProgram, KeysAndTheFrameLimitOnBothFaces) {
    for (const std::string& video : facesBuilt()) {
        TempDir game;
        std::string script = game.write("input.txt", "@1 press Right\n@2 release Right\n@4 press Q\n");
        ChildResult r = runChild(PROGRAM, {"frames"}, game.path,
                                 {{"BRANNOCH_VIDEO", video}, {"BRANNOCH_AUDIO", "none"}, {"BRANNOCH_INPUT", script},
                                  {"BRANNOCH_MAX_FRAMES", "6"}, {"BRANNOCH_FPS", "1000"},
                                  {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        EXPECT_EQ(r.status, 0) << video << r.err;
        // Right is pressed at frame 1 and released at 2, so only frame 1 reports it. 113 is the
        // code of a lowercase q.
        EXPECT_EQ(r.out, "frame 1 right held\nframe 4 key 113\n") << video;
    }
}

TEST(FramesProgram, AClosedWindowEndsTheRunWithStatusZeroAndItsLastScreen) {
    if (!windowFace()) GTEST_SKIP() << "built without a window";
    TempDir game, shots;
    RunningChild child = startChild(PROGRAM, {"frames"}, game.path,
                                    {{"BRANNOCH_VIDEO", "sdl"}, {"BRANNOCH_SHOTS", shots.path.string()},
                                     {"BRANNOCH_SHOT_AT", "1,last"}, {"SDL_VIDEODRIVER", "dummy"}});
    // The window is open once its first frame is there. SDL turns a termination signal
    // into the quit event that closing the window sends.
    for (int tries = 0; tries < 1000 && !fs::exists(shots.path / "1-engine-1.png"); ++tries) usleep(5000);
    usleep(20000);
    kill(child.pid, SIGTERM);
    ChildResult r = finishChild(child);
    EXPECT_EQ(r.status, 0) << r.err;
    // A process killed outright by the signal could not have written its last screen.
    EXPECT_TRUE(fs::exists(shots.path / "1-engine-last.png"));
}

TEST(BadSettings, AreNamedAndEndTheRunWithoutACrash) {
    // The last field is a part of the error text, not all of it: for "1,x" only the bad item x is
    // named.
    struct Case {
        const char* name;
        const char* value;
        const char* says;
    } cases[] = {
        {"BRANNOCH_MAX_FRAMES", "ten", "BRANNOCH_MAX_FRAMES=\"ten\""},
        {"BRANNOCH_MAX_FRAMES", "-1", "BRANNOCH_MAX_FRAMES=\"-1\""},
        {"BRANNOCH_SHOT_AT", "1,x", "BRANNOCH_SHOT_AT=\"x\""},
        {"BRANNOCH_VIDEO", "vga", "BRANNOCH_VIDEO=\"vga\""},
        {"BRANNOCH_AUDIO", "loud", "BRANNOCH_AUDIO=\"loud\""},
        {"BRANNOCH_FPS", "99999999999999999999", "BRANNOCH_FPS="},
        {"BRANNOCH_SEED", "1.5", "BRANNOCH_SEED=\"1.5\""},
        {"BRANNOCH_ASPECT", "wide", "BRANNOCH_ASPECT=\"wide\""},
        {"BRANNOCH_INPUT", "/nonexistent/script", "BRANNOCH_INPUT=\"/nonexistent/script\""},
        {"BRANNOCH_SHOTS", "/proc/no/shots", "BRANNOCH_SHOTS=\"/proc/no/shots\": not a folder"},
        {"BRANNOCH_INPUT", ".", "BRANNOCH_INPUT=\".\": the input script cannot be read"},
    };
    for (const Case& c : cases) {
        TempDir game;
        // The one-frame limit ends the run should a bad value be accepted. The first two rows set
        // that same name twice and depend on their own value, listed first, being the one in
        // force.
        ChildResult r = runChild(PROGRAM, {"frames"}, game.path, {{c.name, c.value}, {"BRANNOCH_MAX_FRAMES", "1"}});
        EXPECT_EQ(r.status, 2) << c.name << "=" << c.value << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST(BadSettings, AMalformedScriptLineIsNamedByItsNumber) {
    TempDir game;
    std::string script = game.write("input.txt", "# fine\n@3 press Right\n@4 hold Left\n");
    ChildResult r = runChild(PROGRAM, {"frames"}, game.path, {{"BRANNOCH_INPUT", script}});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("line 3: unknown event \"hold\""), std::string::npos) << r.err;
    // Right would be held from frame 3, yet nothing is printed: the bad line stops the run before
    // any frame reports.
    EXPECT_EQ(r.out, "");
}

TEST(Failures, AFailureReachingTheProgramEndsWithItsMessage) {
    TempDir game;
    ChildResult r = runChild(PROGRAM, {"fail"}, game.path, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Overflow\n");
}

}  // namespace

namespace {

struct WavHeader {
    uint32_t riffSize = 0, dataSize = 0, rate = 0;
    uint16_t channels = 0, bits = 0;
    size_t fileSize = 0;
};

WavHeader readWavHeader(const fs::path& path) {
    std::string bytes = readWholeFile(path);
    WavHeader h;
    h.fileSize = bytes.size();
    // A file too short for the 44-byte header keeps zeros in all fields but its size, so the
    // comparisons fail without reading past the end.
    if (bytes.size() < 44) return h;
    auto le = [&](size_t at, int n) {
        uint32_t v = 0;
        // Goes from the highest byte down: 44 AC 00 00 in hex gives 0xAC44, which is 44100.
        // Without the cast to unsigned, a byte such as AC could be sign-extended and spoil the
        // upper bits.
        for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    // These fixed offsets hold only for the plain layout, a 16-byte format chunk followed directly
    // by the data chunk.
    h.riffSize = le(4, 4);
    h.channels = static_cast<uint16_t>(le(22, 2));
    h.rate = le(24, 4);
    h.bits = static_cast<uint16_t>(le(34, 2));
    h.dataSize = le(40, 4);
    return h;
}

TEST(AudioFile, CoversTheVirtualTimeOfAFrameLimitedRun) {
    TempDir game;
    fs::path wav = game.path / "run.wav";
    ChildResult r = runChild(PROGRAM, {"frames"}, game.path,
                             {{"BRANNOCH_AUDIO", wav.string()}, {"BRANNOCH_MAX_FRAMES", "35"}});
    EXPECT_EQ(r.status, 0) << r.err;
    WavHeader h = readWavHeader(wav);
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.rate, 44100u);
    EXPECT_EQ(h.bits, 16);
    // Four bytes for each moment of sound, two channels of two bytes: 88200 in all.
    EXPECT_EQ(h.dataSize, 22050u * 4);  // 35 frames are half a second
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44.
    EXPECT_EQ(h.riffSize, 36 + h.dataSize);
    EXPECT_EQ(h.fileSize, 44 + h.dataSize);
}

TEST_F(Chain, TheAudioFileCarriesOnAcrossTheHandOver) {
    // Frame stamps start again in each program, so the two waits add up to 30 frames.
    std::string script = game.write("input.txt", "== engine\n@10 type first\\n\n== engine\n@20 type second\\n\n");
    fs::path wav = game.path / "run.wav";
    ChildResult r = runChild((game.path / "chainprg").string(), {"chain", "2"}, game.path,
                             {{"BRANNOCH_INPUT", script}, {"BRANNOCH_AUDIO", wav.string()}});
    EXPECT_EQ(r.status, 0) << r.err;
    WavHeader h = readWavHeader(wav);
    // Ten frames' time in the first program and twenty in the second.
    EXPECT_EQ(h.dataSize, 44100u * 30 / 70 * 4);
    // Only one header in the file: the second program extends the sound and its recorded size.
    EXPECT_EQ(h.fileSize, 44 + h.dataSize);
}

}  // namespace

TEST(BadSettings, AMissingScreenshotFolderIsMade) {
    TempDir game;
    // Neither level exists yet, so the parent folder has to be made as well.
    fs::path shots = game.path / "new" / "shots";
    ChildResult r = runChild(PROGRAM, {"frames"}, game.path,
                             {{"BRANNOCH_SHOTS", shots.string()}, {"BRANNOCH_SHOT_AT", "1"}, {"BRANNOCH_MAX_FRAMES", "1"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(shots / "1-engine-1.png"));
}
