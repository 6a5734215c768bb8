#pragma once
// "timer.dat" and "Config.Def": the player's machine settings.
#include <cstdint>

#include "platform/error.h"

struct GameFolder;
struct RecordFile;

struct EngineConfig {
    int16_t soundOn = 0;
    int16_t musicOn = 0;
    int16_t third = 0;
};

// The game's reading: one Long from "timer.dat".
int32_t readTimerValue(const GameFolder& folder);
// The game's reading: three Integers from "Config.Def".
EngineConfig readEngineConfig(const GameFolder& folder);
// The settings program's writing: each file rewritten whole, atomically, in the layout
// the readings above take.
void writeTimerValue(const GameFolder& folder, int32_t timerValue);
void writeEngineConfig(const GameFolder& folder, const EngineConfig& config);
// The intro's reading: three Reals from "config.def", one operation under the policy
// (the intro's SKIP); returns the second (musicOn). Values not read keep 0.
float readIntroMusicOn(const GameFolder& folder, const FailurePolicy& policy = FailurePolicy::SKIP);

// The same readings from a file already open; each value is set as it is read.
int32_t readTimerValue(RecordFile& file);
EngineConfig readEngineConfig(RecordFile& file);
void readIntroConfig(RecordFile& file, float (&values)[3]);
