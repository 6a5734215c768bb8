#pragma once
// The music library: a register-level interrupt call and the four music operations
// that speak to the resident driver on musicInterrupt.
#include <cstdint>
#include <functional>
#include <string>

struct Pc;

struct MusicState {
    int16_t musicInterrupt = 129;
    int16_t musicLoaded = 0;
};

// Raises the interrupt with the register set and returns the register report: the
// number in hexadecimal, then ",XXXX" for flags (low byte only), AX, BX, CX, DX, DI,
// SI, BP, DS, ES after the call. A ds or es of 0 leaves that segment as it is.
std::string callInterrupt(Pc& pc, int interruptNumber, int flags, int ax, int bx, int cx, int dx,
                          int di, int si, int bp, int ds, int es);

// The low byte and then the high byte of a 16-bit value.
std::string wordBytes(int value);

// ".MID" added when the name has no point anywhere, then one NUL at the end.
std::string prepareMusicName(std::string name);
// The file the driver opens for a name: the prepared name up to its NUL.
std::string musicFileName(const std::string& name);

void loadMusic(Pc& pc, MusicState& music, const std::string& name);
int16_t playMusic(Pc& pc, MusicState& music);
int16_t loadAndPlayMusic(Pc& pc, MusicState& music, const std::string& name);
void stopMusic(Pc& pc, MusicState& music);

// Steps 2 to 5 of the song start sequence: the null device opened, playMusic 50 times
// when playing is true, an empty loop of 200 passes, the null device closed. Callers
// load the song before it and arm the replay timer where their own rules say.
void runSongStartCalls(Pc& pc, MusicState& music, bool playing);
