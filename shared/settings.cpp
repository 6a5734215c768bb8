#include "settings.h"

#include "platform/error.h"
#include "record_file.h"

int32_t readTimerValue(const GameFolder& folder) {
    RecordFile file = openRecordFile(folder, "timer.dat", RecordMode::READ);
    int32_t value = readLong(file);
    closeRecordFile(file);
    return value;
}

EngineConfig readEngineConfig(const GameFolder& folder) {
    RecordFile file = openRecordFile(folder, "Config.Def", RecordMode::READ);
    EngineConfig config;
    config.soundOn = readInteger(file);
    config.musicOn = readInteger(file);
    config.third = readInteger(file);
    closeRecordFile(file);
    return config;
}

void writeTimerValue(const GameFolder& folder, int32_t timerValue) {
    RecordFile file = openRecordFile(folder, "timer.dat", RecordMode::WRITE);
    writeRecord(file, {Long{timerValue}});
    closeRecordFile(file);
}

void writeEngineConfig(const GameFolder& folder, const EngineConfig& config) {
    RecordFile file = openRecordFile(folder, "Config.Def", RecordMode::WRITE);
    writeRecord(file, {Integer{config.soundOn}, Integer{config.musicOn}, Integer{config.third}});
    closeRecordFile(file);
}

float readIntroMusicOn(const GameFolder& folder) {
    float values[3] = {0, 0, 0};
    // One read of three items under the skip policy: a failure abandons the rest of it.
    attempt(FailurePolicy::SKIP, [&] {
        RecordFile file = openRecordFile(folder, "config.def", RecordMode::READ);
        for (float& value : values) value = readReal(file);
    });
    return values[1];
}
