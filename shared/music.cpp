#include "music.h"

#include <cstdio>
#include <cstring>

#include "platform/error.h"
#include "platform/interrupts.h"
#include "platform/pc.h"
#include "record_file.h"

namespace {

constexpr int DRIVER_LOAD = 0x0500;
constexpr int DRIVER_PLAY = 0x0501;
constexpr int DRIVER_STOP = 0x0502;
constexpr int16_t DEFAULT_MUSIC_INTERRUPT = 129;

// The prepared song name sits in the top 4 KiB of the data segment, clear of the
// program's own data.
constexpr uint16_t NAME_OFFSET = 0xF000;
constexpr size_t NAME_SPACE = 0x1000;

// The flag bits SAHF and LAHF carry (sign, zero, auxiliary carry, parity, carry), and
// bit 1, which always reads as set.
constexpr uint16_t ARITHMETIC_FLAGS = 0xD5;
constexpr uint16_t FIXED_FLAG = 0x02;

constexpr int SONG_START_PLAYS = 50;
constexpr int SONG_START_PAUSE_PASSES = 200;

void ensureInterrupt(MusicState& music) {
    if (music.musicInterrupt == 0) music.musicInterrupt = DEFAULT_MUSIC_INTERRUPT;
}

void callDriver(Pc& pc, MusicState& music, int bx, int ax = 0, int dx = 0) {
    ensureInterrupt(music);
    callInterrupt(pc, music.musicInterrupt, 0, ax, bx, 0, dx, 0, 0, 0, 0, 0);
}

// Copies the prepared name into the data segment and asks the driver to load it.
void sendLoad(Pc& pc, MusicState& music, const std::string& name) {
    std::string prepared = prepareMusicName(name);
    if (prepared.size() > NAME_SPACE) {
        prepared.resize(NAME_SPACE);
        prepared.back() = '\0';
    }
    std::memcpy(dataSegmentBytes(pc) + NAME_OFFSET, prepared.data(), prepared.size());
    callDriver(pc, music, DRIVER_LOAD, NAME_OFFSET, dataSegmentValue(pc));
    music.musicLoaded = -1;
}

}  // namespace

std::string callInterrupt(Pc& pc, int interruptNumber, int flags, int ax, int bx, int cx, int dx,
                          int di, int si, int bp, int ds, int es) {
    if (interruptNumber < 0 || interruptNumber > 255) fail(ERR_ILLEGAL_CALL);
    auto word = [](int value) { return static_cast<uint16_t>(value); };
    Registers r;
    r.flags = static_cast<uint16_t>((word(flags) & ARITHMETIC_FLAGS) | FIXED_FLAG);
    r.ax = word(ax);
    r.bx = word(bx);
    r.cx = word(cx);
    r.dx = word(dx);
    r.di = word(di);
    r.si = word(si);
    r.bp = word(bp);
    // Without a segment of their own, DS and ES are those in force: the program's.
    r.ds = ds != 0 ? word(ds) : dataSegmentValue(pc);
    r.es = es != 0 ? word(es) : dataSegmentValue(pc);
    raiseInterrupt(pc, interruptNumber, r);

    uint16_t reportedFlags = static_cast<uint16_t>((r.flags & ARITHMETIC_FLAGS) | FIXED_FLAG);
    char report[64];
    std::snprintf(report, sizeof report, "%X,%04X,%04X,%04X,%04X,%04X,%04X,%04X,%04X,%04X,%04X", interruptNumber,
                  reportedFlags, r.ax, r.bx, r.cx, r.dx, r.di, r.si, r.bp, r.ds, r.es);
    return report;
}

std::string wordBytes(int value) {
    auto word = static_cast<uint16_t>(value);
    return {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
}

std::string prepareMusicName(std::string name) {
    if (name.find('.') == std::string::npos) name += ".MID";
    if (name.back() != '\0') name.push_back('\0');
    return name;
}

std::string musicFileName(const std::string& name) {
    std::string prepared = prepareMusicName(name);
    return prepared.substr(0, prepared.find('\0'));
}

void loadMusic(Pc& pc, MusicState& music, const std::string& name) { sendLoad(pc, music, name); }

int16_t playMusic(Pc& pc, MusicState& music) {
    if (music.musicLoaded == 0) return 0;
    callDriver(pc, music, DRIVER_PLAY);
    return -1;
}

int16_t loadAndPlayMusic(Pc& pc, MusicState& music, const std::string& name) {
    sendLoad(pc, music, name);
    callDriver(pc, music, DRIVER_PLAY);
    return -1;
}

void stopMusic(Pc& pc, MusicState& music) { callDriver(pc, music, DRIVER_STOP); }

void runSongStartCalls(Pc& pc, MusicState& music, bool playing) {
    RecordFile nullDevice = openRecordFile(gameFolder(pc), "nul", RecordMode::WRITE);
    if (playing) {
        for (int i = 0; i < SONG_START_PLAYS; ++i) playMusic(pc, music);
    }
    // A short wait the driver's start relies on; volatile keeps it from being optimised away.
    volatile int pass = 0;
    while (pass < SONG_START_PAUSE_PASSES) {
        int next = pass + 1;
        pass = next;
    }
    closeRecordFile(nullDevice);
}
