/*
 * Checks the command processor, the environment lookup and the interrupt vectors. Commands run in
 * two ways: as a child process given the words on its command line, which also yields an exit
 * status, or in this process on a headless Pc whose standard output is captured. The second way
 * lets a test go on with the same Pc, to read the next key or raise an interrupt after the
 * command.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>

#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/pc_state.h"
#include "platform_helpers.h"

namespace {

struct Commands : testing::Test {
    TempDir dir;
    // The capture spans this one command, so each result holds its own output and nothing from an
    // earlier call.
    std::string run(Pc& pc, const std::string& command) {
        testing::internal::CaptureStdout();
        runCommand(pc, command);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(Commands, EachBuiltInAndAnUnknownCommand) {
    // The literal is split after \x1A because the "af" of "after" are hex digits and would join
    // the escape. Output must stop before that byte.
    dir.write("readme.txt", "Line one\r\nLine two\r\n\x1A" "after the end of the text");
    ChildResult r = runChild(BRANNOCH_PLATFORM_PROGRAM_PATH, {"command", "type", "README.TXT"}, dir.path, {});
    EXPECT_EQ(r.out, "Line one\nLine two\n");
    r = runChild(BRANNOCH_PLATFORM_PROGRAM_PATH, {"command", "echo."}, dir.path, {});
    EXPECT_EQ(r.out, "\n");
    r = runChild(BRANNOCH_PLATFORM_PROGRAM_PATH, {"command", "readme.com"}, dir.path, {});
    EXPECT_EQ(r.out, "Bad command or file name\n");
    r = runChild(BRANNOCH_PLATFORM_PROGRAM_PATH, {"command", "type"}, dir.path, {});
    EXPECT_EQ(r.out, "Bad command or file name\n");
    for (const std::string& video : facesBuilt()) {
        r = runChild(BRANNOCH_PLATFORM_PROGRAM_PATH, {"command", "MODE", "80"}, dir.path,
                     {{"BRANNOCH_VIDEO", video}, {"SDL_VIDEODRIVER", "dummy"}, {"BRANNOCH_AUDIO", "none"}});
        EXPECT_EQ(r.out, "") << video;
        EXPECT_EQ(r.status, 0) << video << r.err;
    }
}

TEST_F(Commands, TypeOfAMissingFileReportsItAndTheNextCommandGoesOn) {
    TempDir game;
    game.write("outside.txt", "outside");
    game.write("game/inside.txt", "inside");
    PcPtr pc = headlessPc(game);
    // Narrowing the folder to "game" puts outside.txt beside it, so the refusals below concern a
    // file that does exist.
    pc->gameFolder = GameFolder{(game.path / "game").string()};
    EXPECT_EQ(run(*pc, "type nothere.txt"), "File not found\n");
    EXPECT_EQ(run(*pc, "echo."), "\n");
    EXPECT_EQ(run(*pc, "type ..\\outside.txt"), "Path not found\n");
    EXPECT_EQ(run(*pc, "type " + (game.path / "outside.txt").string()), "Path not found\n");
    EXPECT_EQ(run(*pc, "type INSIDE.TXT"), "inside");
}

TEST_F(Commands, PauseWaitsForTheNextKey) {
    // The pause uses up "x", leaving "y" for inkey.
    PcPtr pc = headlessPc(dir, "type xy\n");
    EXPECT_EQ(run(*pc, "pause"), "Press any key to continue . . .\n");
    EXPECT_EQ(inkey(*pc), "y");  // the pause took one key only
}

TEST_F(Commands, DriverRemovalEmptiesTheMusicInterruptSilently) {
    PcPtr pc = headlessPc(dir);
    for (const char* command : {"sound\\sbsim /u >nul", "SOUND\\SBMIDI /U >NUL"}) {
        int calls = 0;
        // Set anew in each round, since the round before has emptied the vector.
        setInterruptVector(*pc, MUSIC_INTERRUPT, [&](Pc&, Registers&) { ++calls; });
        EXPECT_EQ(run(*pc, command), "");
        Registers r;
        r.bx = 0x0501;
        raiseInterrupt(*pc, MUSIC_INTERRUPT, r);
        EXPECT_EQ(calls, 0) << command;
        // An emptied vector leaves the registers as they were passed.
        EXPECT_EQ(r.bx, 0x0501);
    }
    EXPECT_EQ(run(*pc, "sound\\sbmidi"), "Bad command or file name\n");
}

TEST(Environment, BlasterDefaultsOnlyWhenTheHostHasNone) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    unsetenv("BLASTER");
    EXPECT_EQ(environmentText(*pc, "BLASTER"), "A220 I7 D1 H5 T6");
    // A variable set to nothing still counts as set, so the default stays out.
    setenv("BLASTER", "", 1);
    EXPECT_EQ(environmentText(*pc, "BLASTER"), "");
    setenv("BLASTER", "A240 I5 D3", 1);
    EXPECT_EQ(environmentText(*pc, "BLASTER"), "A240 I5 D3");
    setenv("BRANNOCH_TEST_WORD", "word", 1);
    EXPECT_EQ(environmentText(*pc, "BRANNOCH_TEST_WORD"), "word");
    EXPECT_EQ(environmentText(*pc, "BRANNOCH_NOT_SET_ANYWHERE"), "");
    unsetenv("BLASTER");
}

TEST(Interrupts, HandlersGetAndReturnTheRegistersAndReadTheDataSegment) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    dataSegmentBytes(*pc)[0x100] = 'M';
    uint8_t seen = 0;
    setInterruptVector(*pc, 0x60, [&](Pc& p, Registers& r) {
        seen = peekByte(p, r.ds, r.dx);
        r.ax = 0x1234;
    });
    Registers r;
    r.ds = dataSegmentValue(*pc);
    r.dx = 0x100;
    raiseInterrupt(*pc, 0x60, r);
    EXPECT_EQ(seen, 'M');
    EXPECT_EQ(r.ax, 0x1234);
    // The same offset under the next segment value must not find the 'M': the segment counts too.
    EXPECT_EQ(peekByte(*pc, static_cast<uint16_t>(dataSegmentValue(*pc) + 1), 0x100), 0);
    Registers untouched;
    untouched.cx = 7;
    // Nothing was installed at 0x61, so raising it simply returns.
    raiseInterrupt(*pc, 0x61, untouched);
    EXPECT_EQ(untouched.cx, 7);
}

}  // namespace
