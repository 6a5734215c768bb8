/*
 * Checks the interrupt call and the music functions built on it. callInterrupt loads the
 * registers, runs the handler set for that number and returns the registers afterwards as a line
 * of hexadecimal fields. The CallInterrupt tests install small handlers that note or change
 * registers. The music tests share a fixture whose handler stands in for the driver and records
 * each call, so they can check the order of load, play and stop as well as the values sent.
 * MusicState carries the loaded mark and the interrupt number from one call to the next.
 */
#include "shared/music.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/error.h"
#include "platform/interrupts.h"
#include "platform/pc.h"
#include "platform/pc_state.h"

namespace {

// Makes a PC without a window or sound. The variables are set before createPc runs, and the
// pointer carries its own deleter, so the PC is released when the test ends.
std::unique_ptr<Pc, void (*)(Pc*)> testPc() {
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "music_test";
    char* argv[] = {name, nullptr};
    return createPc(PROGRAM_ROOM, 1, argv);
}

// What a test driver on 81h was called with: the registers and the name at DX:AX.
struct DriverCall {
    Registers registers;
    std::string name;
};

// Records what reaches the driver's interrupt. A fresh PC, MusicState and list are made for each
// test, so nothing loaded in one test is still marked as loaded in another.
struct MusicLibrary : testing::Test {
    void SetUp() override {
        setInterruptVector(*pc, MUSIC_INTERRUPT, [this](Pc& p, Registers& r) {
            DriverCall call{r, {}};
            // The name is copied during the call, together with its closing NUL, so later changes
            // to that memory do not matter. The limit of 64 bytes ends the loop when no NUL comes;
            // play and stop calls need not leave a name at DX:AX.
            for (uint16_t i = 0; i < 64; ++i) {
                uint8_t byte = peekByte(p, r.dx, static_cast<uint16_t>(r.ax + i));
                call.name.push_back(static_cast<char>(byte));
                if (byte == 0) break;
            }
            calls.push_back(call);
        });
    }
    std::unique_ptr<Pc, void (*)(Pc*)> pc = testPc();
    MusicState music;
    std::vector<DriverCall> calls;
};

TEST(CallInterrupt, TheReportHasElevenFieldsOfFixedWidth) {
    auto pc = testPc();
    for (int number = 0; number <= 255; ++number) {
        std::string report = callInterrupt(*pc, number, 0, 0x1234, 0, 0, 0, 0, 0, 0, 0, 0);
        // Ten fields of a comma and four digits make 50 characters, and the number itself adds one
        // digit below 16 and two from there on.
        size_t expected = number < 16 ? 51 : 52;
        ASSERT_EQ(report.size(), expected) << number;
        size_t axAt = number < 16 ? 7 : 8;  // characters 9 to 12 from 16 on
        EXPECT_EQ(report.substr(axAt, 4), "1234") << number;
    }
    std::string report = callInterrupt(*pc, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(report.substr(0, 3), "81,");
    EXPECT_EQ(callInterrupt(*pc, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).substr(0, 2), "A,");
}

TEST(CallInterrupt, RegistersGoInAndComeBackInOrder) {
    auto pc = testPc();
    Registers seen;
    // The handler changes three registers and leaves the others, so the report must mix new values
    // (BEEF, ABCD, 1111) with those passed in.
    setInterruptVector(*pc, 0x60, [&](Pc&, Registers& r) {
        seen = r;
        r.ax = 0xBEEF;
        r.cx = 0xABCD;
        r.es = 0x1111;
    });
    std::string report = callInterrupt(*pc, 0x60, 0, 1, 2, 3, 4, 5, 6, 7, 0x2000, 0x3000);
    EXPECT_EQ(report, "60,0002,BEEF,0002,ABCD,0004,0005,0006,0007,2000,1111");
    EXPECT_EQ(seen.bx, 2);
    EXPECT_EQ(seen.si, 6);
    EXPECT_EQ(seen.ds, 0x2000);
    // Negative values are their 16-bit patterns.
    EXPECT_EQ(callInterrupt(*pc, 0x61, 0, -1, -32768, 0, 0, 0, 0, 0, 0, 0).substr(3, 15), "0002,FFFF,8000,");
}

TEST(CallInterrupt, TheFlagsFieldIsTheLowByteWithItsFixedBits) {
    auto pc = testPc();
    uint16_t flagsSeen = 0;
    uint16_t flagsLeft = 0;
    setInterruptVector(*pc, 0x62, [&](Pc&, Registers& r) {
        // The flags are noted before they are replaced, so one call checks both directions.
        flagsSeen = r.flags;
        r.flags = flagsLeft;
    });
    struct Case {
        int flagsIn;
        uint16_t seen;
        uint16_t left;
        const char* field;
    };
    // Both ways the value is masked with 0xD7 and bit 1 is set. So 0x00FF arrives as 0x00D7, and a
    // 0x0040 left by the handler is reported as 0042.
    const Case cases[] = {
        {0x0000, 0x0002, 0x0000, "0002"},
        {0x0001, 0x0003, 0x0001, "0003"},  // carry in, carry out
        {0xFF00, 0x0002, 0xFFFF, "00D7"},  // high bytes never pass; bits 3 and 5 read as 0
        {0x00FF, 0x00D7, 0x0040, "0042"},  // zero flag left
    };
    for (const Case& c : cases) {
        flagsLeft = c.left;
        std::string report = callInterrupt(*pc, 0x62, c.flagsIn, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(flagsSeen, c.seen) << c.flagsIn;
        EXPECT_EQ(report.substr(3, 4), c.field) << c.flagsIn;
    }
}

TEST(CallInterrupt, SegmentsOfZeroStayThoseOfTheProgram) {
    auto pc = testPc();
    // The marked byte proves that DS is usable and not merely equal: the handler's DS:AX must lead
    // to it at offset 0x100.
    dataSegmentBytes(*pc)[0x100] = 'Q';
    Registers seen;
    setInterruptVector(*pc, 0x63, [&](Pc&, Registers& r) { seen = r; });
    std::string report = callInterrupt(*pc, 0x63, 0, 0x100, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(seen.ds, dataSegmentValue(*pc));
    EXPECT_EQ(seen.es, dataSegmentValue(*pc));
    EXPECT_EQ(peekByte(*pc, seen.ds, seen.ax), 'Q');
    char segment[5];
    std::snprintf(segment, sizeof segment, "%04X", dataSegmentValue(*pc));
    // The last nine characters are the DS and ES fields with the comma between them.
    EXPECT_EQ(report.substr(report.size() - 9), std::string(segment) + "," + segment);
}

TEST(CallInterrupt, AnEmptyVectorReturnsTheRegistersUnchanged) {
    auto pc = testPc();
    std::string report = callInterrupt(*pc, 0x70, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99);
    // The flags field is 0002 although 0 was passed, because the fixed bit is set even when no
    // handler runs.
    EXPECT_EQ(report, "70,0002,0011,0022,0033,0044,0055,0066,0077,0088,0099");
}

TEST(CallInterrupt, NumbersOutsideTheVectorAreRefused) {
    auto pc = testPc();
    for (int number : {-1, 256, 1000}) {
        EXPECT_THROW(callInterrupt(*pc, number, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), BasicError) << number;
    }
}

TEST(WordBytes, LowByteFirst) {
    // The lengths are written out because a zero byte would otherwise end the expected string
    // early.
    EXPECT_EQ(wordBytes(0x1234), std::string("\x34\x12", 2));
    EXPECT_EQ(wordBytes(0), std::string("\0\0", 2));
    EXPECT_EQ(wordBytes(-1), std::string("\xFF\xFF", 2));
    EXPECT_EQ(wordBytes(-32768), std::string("\x00\x80", 2));
}

TEST(PrepareMusicName, AddsTheExtensionAndOneNul) {
    struct Case {
        std::string name, prepared;
    };
    // A point anywhere in the name counts, so the two in "..\tune" are enough to keep the
    // extension away. A NUL is added only where the name does not already end in one, which is why
    // "a.mid" with its NUL stays at 6 characters.
    const Case cases[] = {
        {"title", std::string("title.MID\0", 10)},
        {"a.b", std::string("a.b\0", 4)},
        {"song.mus", std::string("song.mus\0", 9)},
        {"..\\tune", std::string("..\\tune\0", 8)},
        {std::string("ends\0", 5), std::string("ends\0.MID\0", 10)},  // no point: the extension, then a NUL
        {std::string("a.mid\0", 6), std::string("a.mid\0", 6)},
        {"", std::string(".MID\0", 5)},
    };
    for (const Case& c : cases) EXPECT_EQ(prepareMusicName(c.name), c.prepared) << c.name;
}

TEST_F(MusicLibrary, PlayBeforeAnyLoadIsIgnored) {
    // Play answers 0 and leaves the driver alone until a load has set musicLoaded.
    EXPECT_EQ(playMusic(*pc, music), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MusicLibrary, LoadSendsThePreparedNameInTheDataSegment) {
    loadMusic(*pc, music, "title");
    ASSERT_EQ(calls.size(), 1u);
    // BX tells the driver what to do: 0x0500 loads, 0x0501 plays and 0x0502 stops.
    EXPECT_EQ(calls[0].registers.bx, 0x0500);
    EXPECT_EQ(calls[0].registers.dx, dataSegmentValue(*pc));
    EXPECT_EQ(calls[0].registers.ds, dataSegmentValue(*pc));
    EXPECT_EQ(calls[0].registers.cx, 0);
    EXPECT_EQ(calls[0].name, std::string("title.MID\0", 10));
    // The mark is -1 for true, the same value playMusic returns once something is loaded.
    EXPECT_EQ(music.musicLoaded, -1);
}

TEST_F(MusicLibrary, PlayAfterALoadCallsTheDriverEvenAfterAStop) {
    loadMusic(*pc, music, "a.b");
    EXPECT_EQ(playMusic(*pc, music), -1);
    stopMusic(*pc, music);
    // Stopping does not clear the loaded mark, so the song can be started again without a second
    // load.
    EXPECT_EQ(playMusic(*pc, music), -1);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].registers.bx, 0x0501);
    EXPECT_EQ(calls[2].registers.bx, 0x0502);
    EXPECT_EQ(calls[3].registers.bx, 0x0501);
}

TEST_F(MusicLibrary, StopCallsTheDriverEveryTime) {
    // Unlike play, stop does not look at the loaded mark and calls the driver with nothing loaded.
    stopMusic(*pc, music);
    stopMusic(*pc, music);
    ASSERT_EQ(calls.size(), 2u);
    for (const DriverCall& call : calls) EXPECT_EQ(call.registers.bx, 0x0502);
}

TEST_F(MusicLibrary, LoadAndPlayLoadsThenPlays) {
    EXPECT_EQ(loadAndPlayMusic(*pc, music, "room"), -1);
    EXPECT_EQ(music.musicLoaded, -1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, std::string("room.MID\0", 9));
    EXPECT_EQ(calls[1].registers.bx, 0x0501);
}

TEST_F(MusicLibrary, AnInterruptNumberOfZeroBecomes129) {
    // The default is written back into the state, so later calls use it too. The recorded call
    // shows that 129 is the number the fixture's handler sits on.
    music.musicInterrupt = 0;
    stopMusic(*pc, music);
    EXPECT_EQ(music.musicInterrupt, 129);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MusicLibrary, TheSongStartCallsPlayFiftyTimesWhenPlaying) {
    runSongStartCalls(*pc, music, true);
    EXPECT_TRUE(calls.empty()) << "nothing loaded yet";
    loadMusic(*pc, music, "intro");
    // The load itself was recorded and would spoil the counts that follow.
    calls.clear();
    runSongStartCalls(*pc, music, false);
    EXPECT_TRUE(calls.empty());
    runSongStartCalls(*pc, music, true);
    ASSERT_EQ(calls.size(), 50u);
    for (const DriverCall& call : calls) EXPECT_EQ(call.registers.bx, 0x0501);
}

}  // namespace
