// The virtual clock, timed and untimed script events, the end of the input and the
// repeating timer event of a headless run.
#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/error.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform_helpers.h"

namespace {

// Each copy to the screen layer counts as one frame shown and moves the virtual clock on by 1/70
// of a second.
void showFrames(Pc& pc, int n) {
    for (int i = 0; i < n; ++i) copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
}

// Polls the keyboard buffer until a key comes, as a program's menu loop does.
std::string waitKey(Pc& pc) {
    // Repeated empty polls are what make the clock jump to the next timed event. Once the script
    // has none left, a wait ends the program instead of returning, so inside runProgram a loop
    // around this call needs no exit of its own.
    for (;;)
        if (std::string key = inkey(pc); !key.empty()) return key;
}

TEST(VirtualClock, FramesPausesAndElapsingAddTheirTime) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    kitInit(*pc, 1, 0);
    showFrames(*pc, 70);
    EXPECT_DOUBLE_EQ(clockSeconds(*pc), 1.0);
    pauseSeconds(*pc, 5);
    EXPECT_DOUBLE_EQ(clockSeconds(*pc), 6.0);
    // A negative pause adds nothing: the clock goes from 6 to 6.25 by the elapse alone.
    pauseSeconds(*pc, -3);
    elapse(*pc, 0.25);
    EXPECT_DOUBLE_EQ(clockSeconds(*pc), 6.25);
}

TEST(ScriptedKeys, TimedEventsArriveOnceTheirFrameHasBeenShown) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "@0 press Up\n@2 press Right\n@3 release Right\n@3 release Up\n");
    kitInit(*pc, 1, 0);
    installKeyboard(*pc);
    std::vector<int> right, up;
    // The keys are read before the frame is shown, so index n holds the state after n frames:
    // Right, pressed at frame 2, first shows at index 2.
    for (int frame = 0; frame < 4; ++frame) {
        right.push_back(keyDown(*pc, 77));
        up.push_back(keyDown(*pc, 72));
        showFrames(*pc, 1);
    }
    // A held key reads as -1, BASIC's true, and a key that is up as 0.
    EXPECT_EQ(right, (std::vector<int>{0, 0, -1, 0}));
    EXPECT_EQ(up, (std::vector<int>{-1, -1, -1, 0}));
}

TEST(ScriptedKeys, PressesReachTheBufferOnlyWithoutTheKitsHandler) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "@1 press Q\n@1 press Left\n@2 press Enter\n@3 type xy\n@4 type z\n");
    kitInit(*pc, 1, 0);
    showFrames(*pc, 1);
    EXPECT_EQ(inkey(*pc), "q");
    // An extended key comes as one string of two bytes, a zero and the scan code, here 75 or 'K'
    // for Left. The length is passed because the zero would otherwise end the literal.
    EXPECT_EQ(inkey(*pc), std::string("\0K", 2));
    EXPECT_EQ(inkey(*pc), "");
    installKeyboard(*pc);
    showFrames(*pc, 2);  // Enter and "xy" are lost to the handler
    // Taking the handler out does not bring back the keys it swallowed; only those of later frames
    // reach the buffer.
    removeKeyboard(*pc);
    EXPECT_EQ(inkey(*pc), "");
    showFrames(*pc, 1);
    EXPECT_EQ(inkey(*pc), "z");
}

TEST(ScriptedKeys, ALongTimedTextArrivesWhole) {
    TempDir dir;
    // Thirty letters are more than the 15 keys a PC's own keyboard buffer holds, so none may be
    // dropped for lack of room.
    std::string name(30, 'n');
    // The doubled backslash puts the script's own spelling of Enter into the text, while the last
    // newline ends the script line.
    PcPtr pc = headlessPc(dir, "@1 type " + name + "\\n\n");
    kitInit(*pc, 1, 0);
    showFrames(*pc, 1);
    EXPECT_EQ(inputLine(*pc, ""), name);
}

TEST(ScriptedKeys, UntimedTextIsDeliveredWheneverTheProgramReads) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "type ab\nline c\n");
    kitInit(*pc, 1, 0);
    installKeyboard(*pc);  // untimed input is asked for, so the handler does not swallow it
    EXPECT_EQ(inkey(*pc), "a");
    EXPECT_EQ(inkey(*pc), "b");
    // A "line" event adds Enter after its text, which "type" does not, hence the carriage return
    // after the c.
    EXPECT_EQ(inkey(*pc), "c");
    EXPECT_EQ(inkey(*pc), "\r");
    EXPECT_EQ(frameCount(*pc), 0);
}

TEST(ScriptedKeys, AWaitingProgramJumpsToTheNextTimedEvent) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "@700 type k\n");
    kitInit(*pc, 1, 0);
    std::string key;
    // The bound of 5000 keeps a key that never comes from hanging the test.
    int polls = 0;
    while (key.empty() && polls < 5000) key = inkey(*pc), ++polls;
    EXPECT_EQ(key, "k");
    EXPECT_EQ(polls, 1000);  // the 1000th empty poll is a wait
    // Frame 700 is due at 700 / 70 = 10 seconds, and the clock gets there although no frame was
    // shown.
    EXPECT_NEAR(clockSeconds(*pc), 10.0, 0.01);
}

TEST(ScriptedKeys, WaitsAtOneFrameJumpOnlyToEachEventsTime) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "@350 type a\n@700 type b\n@770 type c\n");
    kitInit(*pc, 1, 0);
    std::vector<double> clocks;
    runProgram(*pc, [&] {
        for (;;) {
            std::string key = waitKey(*pc);
            clocks.push_back(clockSeconds(*pc));
            // The first two keys come while no frame has been shown, so a jump has to allow for
            // the time earlier waits have already added. This one frame then puts the clock 1/70
            // past 10 seconds, and the next jump must still land on 770 / 70 = 11.
            if (key == "b") showFrames(*pc, 1);
        }
    });
    ASSERT_EQ(clocks.size(), 3u);
    EXPECT_NEAR(clocks[0], 5.0, 1e-9);
    EXPECT_NEAR(clocks[1], 10.0, 1e-9);  // not five seconds further than the first wait
    EXPECT_NEAR(clocks[2], 11.0, 1e-9);  // the time of frame 770
}

TEST(ScriptedKeys, ARecordingOfAWaitReplaysTheSameWait) {
    TempDir dir;
    std::string recording = (dir.path / "recorded.txt").string();
    auto run = [&](PcPtr pc) {
        std::vector<double> clocks;
        runProgram(*pc, [&] {
            kitInit(*pc, 1, 0);
            showFrames(*pc, 1);
            // The loop runs until the script ends, so clocks gathers the arrival time of each key,
            // the extended one included.
            for (;;) {
                waitKey(*pc);
                clocks.push_back(clockSeconds(*pc));
            }
        });
        return clocks;
    };
    std::vector<double> first = run(headlessPc(dir, "@5 type k\n@9 press Up\n@12 type z\n", {{"BRANNOCH_RECORD", recording}}));
    std::string recorded = readWholeFile(recording);
    EXPECT_NE(recorded.find("@5 type k"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("@9 press Up"), std::string::npos) << recorded;
    // Without this the replay would record again, into the very file it is reading.
    unsetenv("BRANNOCH_RECORD");
    setenv("BRANNOCH_INPUT", recording.c_str(), 1);
    char program[] = "platform_tests";
    // The null ends the array as it does for main and is not counted in the 1 passed to createPc.
    char* argv[] = {program, nullptr};
    std::vector<double> replayed = run(createPc(PROGRAM_ENGINE, 1, argv));
    ASSERT_EQ(first.size(), 3u);
    const double frames[] = {5, 9, 12};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(first[i], frames[i] / 70, 1e-9);
    // Compared exactly, not nearly: a replay has to give the same doubles, since any drift in the
    // clock would move later events.
    EXPECT_EQ(replayed, first);
}

TEST(ScriptedKeys, TheEndOfTheInputEndsTheProgramCleanly) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "@1 type a\n");
    testing::internal::CaptureStderr();
    int polls = 0;
    int status = runProgram(*pc, [&] {
        kitInit(*pc, 1, 0);
        // The count goes up only after inkey returns, so the poll that ends the run is not
        // counted.
        for (;;) inkey(*pc), ++polls;
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "input script ended\n");
    EXPECT_EQ(status, 0);
    // Poll 1000 waits and returns the key. Then 999 empty polls are counted, and the one after
    // them waits with nothing left in the script.
    EXPECT_EQ(polls, 1000 + 999);  // the first wait brings the key, the second ends the run
}

TEST(ScriptedKeys, WithoutAScriptTheFirstWaitEndsTheProgram) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    testing::internal::CaptureStderr();
    int status = runProgram(*pc, [&] {
        kitInit(*pc, 1, 0);
        inputLine(*pc, "Name");
        ADD_FAILURE() << "the line input returned";
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "input script ended\n");
    EXPECT_EQ(status, 0);
}

TEST(FrameLimit, EndsTheProgramRightAfterItsFrameWithItsHookCalled) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "", {{"BRANNOCH_MAX_FRAMES", "3"}});
    std::vector<int> hooked;
    // The hook is called before the limit ends the run, so frame 3 is still in the list.
    setFrameHook(*pc, [&](int frame) { hooked.push_back(frame); });
    int status = runProgram(*pc, [&] {
        kitInit(*pc, 1, 0);
        for (;;) showFrames(*pc, 1);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(hooked, (std::vector<int>{1, 2, 3}));
}

TEST(FrameLimit, IsNotSwallowedBySkipPolicy) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "", {{"BRANNOCH_MAX_FRAMES", "1"}});
    bool after = false;
    runProgram(*pc, [&] {
        kitInit(*pc, 1, 0);
        // SKIP carries on after an ordinary failure. The end of the program has to pass through
        // it, or the run would go on beyond its limit.
        attempt(FailurePolicy::SKIP, [&] { showFrames(*pc, 1); });
        after = true;
    });
    EXPECT_FALSE(after);
}

TEST(RunProgram, AFailureIsPrintedAndEndsWithStatusOne) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    testing::internal::CaptureStderr();
    int status = runProgram(*pc, [] { fail(ERR_PAST_END); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Input past end of file\n");
    EXPECT_EQ(status, 1);
    PcPtr ended = headlessPc(dir);
    // A status given to endProgram comes back unchanged from runProgram.
    EXPECT_EQ(runProgram(*ended, [&] { endProgram(*ended, 3); }), 3);
}

TEST(TimerEvent, FiresOncePerPeriodOnlyBetweenSteps) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    kitInit(*pc, 1, 0);
    std::vector<int> firedAtFrame;
    armTimer(*pc, 1.0, [&] { firedAtFrame.push_back(frameCount(*pc)); });
    showFrames(*pc, 69);
    EXPECT_TRUE(firedAtFrame.empty());
    // A step of no length still looks for due events, but 69/70 of a second is short of the
    // period.
    elapse(*pc, 0.0);
    EXPECT_TRUE(firedAtFrame.empty());
    showFrames(*pc, 1);  // one second on the PC's clock
    EXPECT_EQ(firedAtFrame, std::vector<int>{70});
    showFrames(*pc, 140);
    EXPECT_EQ(firedAtFrame, (std::vector<int>{70, 140, 210}));
    pauseSeconds(*pc, 10);  // a long pause fires once, not ten times in a burst
    EXPECT_EQ(firedAtFrame.size(), 4u);
    setTimerEnabled(*pc, false);
    // Three periods pass while the timer is off. What fell due is held as a single event, not
    // dropped, and it comes at the first service after the timer is on again.
    pauseSeconds(*pc, 3);
    EXPECT_EQ(firedAtFrame.size(), 4u);
    setTimerEnabled(*pc, true);
    serviceEvents(*pc);
    EXPECT_EQ(firedAtFrame.size(), 5u);
}

TEST(TimerEvent, ShortPeriodsArmNothingAndRearmingReplaces) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    kitInit(*pc, 1, 0);
    int first = 0, second = 0;
    armTimer(*pc, 2.0, [&] { ++first; });
    elapse(*pc, 1.5);
    armTimer(*pc, 1.0, [&] { ++second; });  // counts from now
    // 1.5 + 0.9 is already past the 2 seconds of the first timer, so a count of 0 shows that the
    // second one replaced it.
    elapse(*pc, 0.9);
    EXPECT_EQ(first + second, 0);
    elapse(*pc, 0.2);
    EXPECT_EQ(second, 1);
    // A period under one second arms nothing, yet it still removes the timer that was there:
    // second stays at 1 through five more seconds.
    armTimer(*pc, 0.5, [&] { ++first; });
    elapse(*pc, 5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(TimerEvent, AHandlerThatWaitsIsNotEnteredAgain) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    kitInit(*pc, 1, 0);
    int depth = 0, deepest = 0;
    armTimer(*pc, 1.0, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        // Three periods go by in here, so the timer is due again while its handler still runs;
        // firing then would take depth to 2.
        elapse(*pc, 3);  // a foreground tune inside the handler
        --depth;
    });
    elapse(*pc, 10);
    EXPECT_EQ(deepest, 1);
}

TEST(RandomReals, AreTheSameForASeedAndStayBelowOne) {
    TempDir dir;
    PcPtr a = headlessPc(dir, "", {{"BRANNOCH_SEED", "42"}});
    PcPtr b = headlessPc(dir, "", {{"BRANNOCH_SEED", "42"}});
    PcPtr c = headlessPc(dir, "", {{"BRANNOCH_SEED", "43"}});
    bool differs = false;
    // Each round draws once from each machine, which keeps the three sequences in step. Different
    // seeds may agree on single values, so one difference in 1000 draws is enough.
    for (int i = 0; i < 1000; ++i) {
        float x = randomReal(*a);
        EXPECT_EQ(x, randomReal(*b));
        differs |= x != randomReal(*c);
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
