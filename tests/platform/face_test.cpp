// The face contract from the core's side: a test face of its own (no SDL) that records
// what the core asks of it and hands the core host events, as a window face would.
#include "platform/face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

#include "platform/dos.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/pc_internal.h"
#include "platform_helpers.h"

namespace {

// What the faces below were asked, and the host events they hand over, one batch a poll.
// Kept outside the face's state, which its close ends.
std::vector<std::string> calls;
// Each poll takes one batch from the front, so events meant to arrive at different polls must be
// queued as separate functions.
std::deque<std::function<void(Pc&)>> hostEvents;
FaceOpening opening;
// These are copies of the views, but their pixels and palette are pointers, so look through them
// only while the Pc that presented them is alive.
std::vector<ScreenView> presented;
std::function<void(const ScreenView&)> onPresent;

void record(std::string call) { calls.push_back(std::move(call)); }

FaceOpening open(Pc&) {
    record("open");
    return opening;
}
void close(Pc&) { record("close"); }
void present(Pc&, const ScreenView& view) {
    record("present");
    presented.push_back(view);
    if (onPresent) onPresent(view);
}
// The batch is taken off the queue before it runs, so one that queues another leaves it for a
// later poll.
void pollInput(Pc& pc) {
    if (hostEvents.empty()) return;
    auto next = std::move(hostEvents.front());
    hostEvents.pop_front();
    next(pc);
}
// At the 70 frames a second set by the fixture, a wait may be at most 1/70 s, about 14.3 ms, with
// a little room for rounding. A wait of zero or less is also recorded as "pace too long".
void pace(Pc&, double seconds) { record(seconds > 0 && seconds <= 1.0 / 70 + 1e-9 ? "pace" : "pace too long"); }
bool audioStart(Pc&, Audio&) {
    record("audioStart");
    return true;
}
void audioStop(Pc&) { record("audioStop"); }
void titleLine(Pc&, std::string_view line) { record("title " + std::string(line)); }

// The functions are given by position, so their order must match the members of Face. The two
// tables differ only in the second value.
const Face WINDOW_LIKE = {"test", false, open, close, present, pollInput, pace, audioStart, audioStop, titleLine, replaceProcess};
const Face VIRTUAL = {"test", true, open, close, present, pollInput, pace, audioStart, audioStop, titleLine, replaceProcess};

struct FaceContract : testing::Test {
    TempDir dir;
    // The recorded calls, queued events and hook are globals shared by every test here, so each
    // test starts by emptying them. An old hook could also hold references to locals of a test
    // that has ended.
    void SetUp() override {
        calls.clear();
        hostEvents.clear();
        presented.clear();
        onPresent = nullptr;
        opening = {};
        headlessPc(dir);  // the scripted-run settings of every platform test
        setenv("BRANNOCH_FPS", "70", 1);
    }
    void TearDown() override { unsetenv("BRANNOCH_FPS"); }
    PcPtr on(const Face& face) {
        static char program[] = "face_test";
        char* argv[] = {program, nullptr};
        const GameFolder folder = dir.folder();
        return createPcOnFace(face, PROGRAM_ENGINE, 1, argv, &folder);
    }
};

// Matches the whole recorded string, so counting "title " finds only the call with an empty line,
// not the ones with text.
size_t count(const std::string& call) { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }

TEST_F(FaceContract, TheCoreReachesTheFaceThroughItsTableFromOpenToClose) {
    // Set before the Pc is made, because the audio is expected to start directly after the face
    // opens.
    setenv("BRANNOCH_AUDIO", "sdl", 1);
    {
        PcPtr pc = on(WINDOW_LIKE);
        kitInit(*pc, 1, 0);
        clearLayer(*pc, WORK_LAYER, 5);
        copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
        copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
        setTitleLine(*pc, "placing block 3");
        // The same line again must not reach the face, which is why it is counted once below
        // although it is set twice.
        setTitleLine(*pc, "placing block 3");
        setTitleLine(*pc, "");
        ASSERT_FALSE(presented.empty());
        EXPECT_EQ(presented.back().pixels[0], 5);
        // Compares addresses: the view must point at the machine's own palette, not at a copy of
        // it.
        EXPECT_EQ(presented.back().palette, &currentPalette(*pc));
        EXPECT_FALSE(presented.back().paused);
    }
    // Stops here if too few calls were recorded, since the checks below index from both ends. The
    // block above has ended the Pc by now, which is what records audioStop and then close.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "open");
    EXPECT_EQ(calls[1], "audioStart");
    EXPECT_EQ(calls[calls.size() - 2], "audioStop");
    EXPECT_EQ(calls.back(), "close");
    EXPECT_GE(count("present"), 3u);  // on opening and at each frame
    EXPECT_EQ(count("title placing block 3"), 1u);
    EXPECT_EQ(count("title "), 1u);
    EXPECT_EQ(count("pace too long"), 0u);
}

TEST_F(FaceContract, TheTextScreenIsPresentedAsTheCommandProcessorWritesIt) {
    PcPtr pc = on(VIRTUAL);
    testing::internal::CaptureStdout();
    runCommand(*pc, "mode 80");
    runCommand(*pc, "echo.");
    commandOutput(*pc, "A\nB");
    // The captured output is thrown away; capturing only keeps what the commands print out of the
    // test's own output.
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(presented.empty());
    const ScreenView& view = presented.back();
    ASSERT_TRUE(view.textMode);
    EXPECT_EQ(viewWidth(view), 640);
    // Cells are indexed by row times columns plus column. The empty echo leaves row 0 blank, so A
    // starts row 1, and the newline puts B at the start of row 2.
    EXPECT_EQ(view.textCells[1 * TEXT_SCREEN_COLUMNS], 'A');
    EXPECT_EQ(view.textCells[2 * TEXT_SCREEN_COLUMNS], 'B');
    EXPECT_EQ(view.textCells[2 * TEXT_SCREEN_COLUMNS + 1], ' ');
}

TEST_F(FaceContract, AFaceThatCannotOpenEndsTheRunWithItsStatusAndLine) {
    // Must be set before the Pc is made, as that is when the face is asked to open. Making the Pc
    // still succeeds; the failure only shows when runProgram returns the status without running
    // the program.
    opening = {2, "no display: set DISPLAY, or BRANNOCH_VIDEO=headless"};
    PcPtr pc = on(WINDOW_LIKE);
    bool ran = false;
    testing::internal::CaptureStderr();
    int status = runProgram(*pc, [&] { ran = true; });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no display: set DISPLAY, or BRANNOCH_VIDEO=headless\n");
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(ran);
    // A face that never opened must not be closed.
    EXPECT_EQ(count("close"), 0u);
}

// The held keys and the keystrokes waiting, as a line.
std::string keysOf(Pc& pc) {
    std::string line;
    // Held keys are listed by scan code, not in the order they were pressed: Q (16) comes before
    // Space (57), and Space before Home (71).
    for (int code = 1; code < 128; ++code)
        if (keyDown(pc, code)) line += nameForScanCode(code) + " ";
    line += "|";
    // Reading the keystrokes also uses them up, so a second call shows only newer ones. A
    // two-character key is written as "0+" and its second byte (Up is 0+72), any other as its
    // character code (Enter is 13).
    for (std::string key = inkey(pc); !key.empty(); key = inkey(pc))
        line += " " + (key.size() == 2 ? "0+" + std::to_string(key[1]) : std::to_string(static_cast<unsigned char>(key[0])));
    return line;
}

TEST_F(FaceContract, KeysAreBoundWhileThePlayerPlaysAndTypeWhatTheyShowElsewhere) {
    dir.write("brannoch.cfg", "key.W = Up\nkey.Up = none\n");
    std::string seen = [&] {
        PcPtr pc = on(VIRTUAL);
        kitInit(*pc, 1, 0);
        std::string out;
        installKeyboard(*pc);
        hostKeyDown(*pc, 17, false);  // W
        hostKeyDown(*pc, 72, false);  // Up, bound to nothing
        out += keysOf(*pc) + "\n";
        hostKeyUp(*pc, 17);
        hostKeyUp(*pc, 72);
        out += keysOf(*pc) + "\n";
        // From here the bindings no longer apply: W is held as W instead of Up, and Up, bound to
        // nothing before, is held and typed as itself.
        removeKeyboard(*pc);
        hostKeyDown(*pc, 72, false);
        hostKeyDown(*pc, 17, false);
        out += keysOf(*pc) + "\n";
        return out;
    }();
    EXPECT_EQ(seen,
              "Up |\n"
              "|\n"
              "W Up | 0+72\n");  // the W's letter comes as the face's text
}

TEST_F(FaceContract, AKeyHeldByTheKeyboardAndAPadStaysHeldUntilBothLetGo) {
    PcPtr pc = on(VIRTUAL);
    kitInit(*pc, 1, 0);
    installKeyboard(*pc);
    hostKeyDown(*pc, 77, false);
    hostPadButton(*pc, 1, PadControl::RIGHT, true);
    // Only the keyboard lets go here; the pad still holds Right, so the key must stay down until
    // its button is released too.
    hostKeyUp(*pc, 77);
    EXPECT_EQ(keysOf(*pc), "Right |");
    hostPadButton(*pc, 1, PadControl::RIGHT, false);
    EXPECT_EQ(keysOf(*pc), "|");
}

TEST_F(FaceContract, ThePadGivesTheKeysOfItsBindingsAndLetsGoWhenUnplugged) {
    dir.write("brannoch.cfg", "pad.X = Space\npad.A = none\npad.DownLeft = Q\n");
    struct Step {
        const char* what;
        std::function<void(Pc&)> act;
        const char* keys;
    };
    // The steps run in order on one Pc and each builds on what the earlier ones left held, so
    // moving or removing one changes the expected keys of those after it. Negative stick values
    // point left and up: -0.7, -0.7 is Home, while 0.3, 0.2 is too small to count.
    const std::vector<Step> steps = {
        {"X fires with Space", [](Pc& pc) { hostPadButton(pc, 1, PadControl::X, true); }, "Space |"},
        {"A is bound to nothing", [](Pc& pc) { hostPadButton(pc, 1, PadControl::A, true); }, "Space |"},
        {"the stick up and left is Home", [](Pc& pc) { hostPadStick(pc, 1, -0.7, -0.7); }, "Space Home |"},
        {"a little push is nothing", [](Pc& pc) { hostPadStick(pc, 1, 0.3, 0.2); }, "Space |"},
        {"the d-pad wins over the stick", [](Pc& pc) {
             // Pushed fully right the stick alone would hold Right; with the d-pad's Up pressed,
             // only Up may show.
             hostPadStick(pc, 1, 1, 0);
             hostPadButton(pc, 1, PadControl::UP, true);
         }, "Space Up |"},
        {"down and left rebound", [](Pc& pc) {
             hostPadButton(pc, 1, PadControl::UP, false);
             hostPadStick(pc, 1, -0.6, 0.6);
         }, "Q Space |"},
        {"a second pad adds its own", [](Pc& pc) { hostPadButton(pc, 2, PadControl::START, true); }, "Q Space |"},
        {"the first pad plugged out", [](Pc& pc) { hostPadGone(pc, 1); }, "Q |"},
        {"and the second", [](Pc& pc) { hostPadGone(pc, 2); }, "|"},
    };
    std::string seen = [&] {
        PcPtr pc = on(VIRTUAL);
        kitInit(*pc, 1, 0);
        installKeyboard(*pc);
        std::string out;
        for (const Step& step : steps) {
            step.act(*pc);
            out += std::string(step.what) + ": " + keysOf(*pc) + "\n";
        }
        return out;
    }();
    std::string expected;
    for (const Step& step : steps) expected += std::string(step.what) + ": " + step.keys + "\n";
    EXPECT_EQ(seen, expected);
}

TEST_F(FaceContract, MenusHearThePadAsKeystrokes) {
    PcPtr pc = on(VIRTUAL);
    kitInit(*pc, 1, 0);
    // With no keyboard installed the presses wait as keystrokes: A gives 13 and START 113, the
    // letter q. Releasing A ends the hold but leaves its keystroke, so only Q and Down are still
    // held.
    hostPadButton(*pc, 1, PadControl::A, true);
    hostPadButton(*pc, 1, PadControl::A, false);
    hostPadButton(*pc, 1, PadControl::START, true);
    hostPadButton(*pc, 1, PadControl::DOWN, true);
    EXPECT_EQ(keysOf(*pc), "Q Down | 13 113 0+80");
}

// The same moves from the keyboard and from a pad make the same recording.
TEST_F(FaceContract, EveryInputSourceIsRecordedAlike) {
    auto recorded = [&](const std::function<void(Pc&, bool)>& move) {
        std::string path = (dir.path / "recorded.txt").string();
        setenv("BRANNOCH_RECORD", path.c_str(), 1);
        {
            // The Pc lives only in this block, so the recording is finished before the file is
            // read, and the variable is set before the Pc is made.
            PcPtr pc = on(VIRTUAL);
            kitInit(*pc, 1, 0);
            installKeyboard(*pc);
            move(*pc, true);
            copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
            move(*pc, false);
            removeKeyboard(*pc);
            copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
            // With the keyboard removed the same moves are recorded differently: Enter becomes a
            // single "type \n" with no release line, while Right, which has no character, keeps
            // its press and release. Both land on frame 2, after two copies to the screen.
            move(*pc, true);
            move(*pc, false);
        }
        unsetenv("BRANNOCH_RECORD");
        return readWholeFile(path);
    };
    std::string keyboard = recorded([](Pc& pc, bool down) {
        if (down) hostKeyDown(pc, 28, false), hostKeyDown(pc, 77, false);
        else hostKeyUp(pc, 28), hostKeyUp(pc, 77);
    });
    std::string pad = recorded([](Pc& pc, bool down) {
        hostPadButton(pc, 1, PadControl::A, down);
        hostPadButton(pc, 1, PadControl::RIGHT, down);
    });
    EXPECT_EQ(keyboard,
              "== engine\n"
              "@0 press Enter\n@0 press Right\n@1 release Enter\n@1 release Right\n"
              "@2 type \\n\n@2 press Right\n@2 release Right\n");
    EXPECT_EQ(pad, keyboard);
}

TEST_F(FaceContract, LosingTheFocusPausesUnlessTheSettingsSayNot) {
    for (const char* setting : {"", "pause.on_focus_loss = off\n"}) {
        dir.write("brannoch.cfg", setting);
        // The focus comes back once the paused picture has been shown.
        bool markShown = false;
        onPresent = nullptr;
        PcPtr pc = on(VIRTUAL);
        kitInit(*pc, 1, 0);
        // The focus comes back only in answer to a paused picture; without that event nothing
        // would end the pause and copyLayer would never return. It is queued once, as markShown is
        // still false only for the first such picture.
        onPresent = [&](const ScreenView& view) {
            if (view.paused && !markShown) hostEvents.push_back([](Pc& pc) { hostFocus(pc, true); });
            markShown = markShown || view.paused;
        };
        hostEvents.push_back([](Pc& pc) { hostFocus(pc, false); });
        copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
        copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
        // The clock is turned into seventieths of a second, so two frames read as 2 with or
        // without the pause: time spent paused must not count.
        const std::string seen = std::string(markShown ? "paused" : "went on") + " frames=" + std::to_string(frameCount(*pc)) +
                                 " clock=" + std::to_string(clockSeconds(*pc) * 70);
        // The hook is global but refers to markShown, which ends with this pass of the loop, so it
        // is removed first.
        onPresent = nullptr;
        EXPECT_EQ(seen, *setting ? "went on frames=2 clock=2.000000" : "paused frames=2 clock=2.000000") << setting;
    }
}

}  // namespace
