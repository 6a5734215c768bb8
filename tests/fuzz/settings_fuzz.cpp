// Random "timer.dat" and "Config.Def": each reading takes its values in order and the
// intro's keeps the ones it read before a failure; a value read writes and reads back
// the same.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shared/record_file.h"
#include "shared/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string data = inputBytes(bytes, size);
    try {
        RecordFile file = recordFileFromData(data);
        const int32_t timer = readTimerValue(file);
        RecordFile out = recordFileInMemory();
        writeRecord(out, {Long{timer}});
        RecordFile back = recordFileFromData(out.data);
        require(readTimerValue(back) == timer, "a timer value written reads back");
    } catch (const BasicError&) {
    }
    try {
        RecordFile file = recordFileFromData(data);
        const EngineConfig config = readEngineConfig(file);
        RecordFile out = recordFileInMemory();
        writeRecord(out, {Integer{config.soundOn}, Integer{config.musicOn}, Integer{config.third}});
        RecordFile back = recordFileFromData(out.data);
        const EngineConfig again = readEngineConfig(back);
        require(again.soundOn == config.soundOn && again.musicOn == config.musicOn && again.third == config.third,
                "the settings written read back");
    } catch (const BasicError&) {
    }
    // Two readings over different old values: each value is the old one or the file's.
    float a[3] = {-1, -2, -3}, b[3] = {-4, -5, -6};
    auto readOver = [&](float (&values)[3]) {
        RecordFile file = recordFileFromData(data);
        try {
            readIntroConfig(file, values);
        } catch (const BasicError&) {
        }
    };
    readOver(a);
    readOver(b);
    bool keptSoFar = false;
    const float oldA[3] = {-1, -2, -3}, oldB[3] = {-4, -5, -6};
    for (int i = 0; i < 3; ++i) {
        const bool kept = a[i] == oldA[i] && b[i] == oldB[i];
        require(kept || a[i] == b[i], "a value is the old one or the file's");
        require(!keptSoFar || kept, "values are read in order until one fails");
        keptSoFar = keptSoFar || kept;
    }
    return 0;
}
