/*
 * Reads and writes the small settings files as unnamed items in a fixed order. The folder
 * overloads open the file, pass it to the overload that reads the items, and close it. The writers
 * put the same item types in the same order into a single record, so a change on one side needs
 * the same change on the other.
 */
#include "settings.h"

#include "platform/error.h"
#include "record_file.h"

int32_t readTimerValue(RecordFile& file) { return readLong(file); }

EngineConfig readEngineConfig(RecordFile& file) {
    EngineConfig config;
    config.soundOn = readInteger(file);
    config.musicOn = readInteger(file);
    config.third = readInteger(file);
    return config;
}

void readIntroConfig(RecordFile& file, float (&values)[3]) {
    for (float& value : values) value = readReal(file);
}

int32_t readTimerValue(const GameFolder& folder) {
    RecordFile file = openRecordFile(folder, "timer.dat", RecordMode::READ);
    int32_t value = readTimerValue(file);
    closeRecordFile(file);
    return value;
}

EngineConfig readEngineConfig(const GameFolder& folder) {
    RecordFile file = openRecordFile(folder, "Config.Def", RecordMode::READ);
    EngineConfig config = readEngineConfig(file);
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

float readIntroMusicOn(const GameFolder& folder, const FailurePolicy& policy) {
    // Kept outside the attempt so that items read before a failure survive it: a file that ends
    // after its first item still returns 0.
    float values[3] = {0, 0, 0};
    // One read of three items under the skip policy: a failure abandons the rest of it.
    attempt(policy, [&] {
        // Opened inside the attempt, so the policy covers a failed open as well as a failed read.
        RecordFile file = openRecordFile(folder, "config.def", RecordMode::READ);
        readIntroConfig(file, values);
    });
    return values[1];
}
