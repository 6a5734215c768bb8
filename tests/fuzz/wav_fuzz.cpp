// Random WAV files: what a file decodes to is never more than a minute of the mixer's
// sound, is as long as its frames at its rate make, and a file refused says why.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/audio/audio.h"
#include "platform/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string why;
    const auto samples = decodeWav(inputBytes(bytes, size), &why);
    if (!samples) {
        require(!why.empty(), "a refused sound says why");
        return 0;
    }
    require(samples->size() % 2 == 0, "the sound is whole stereo frames");
    require(samples->size() / 2 <= static_cast<size_t>(AUDIO_RATE) * WAV_MOST_SECONDS, "at most a minute of sound");
    require(samples->size() <= size * 2 * AUDIO_RATE / WAV_LOWEST_RATE + 2, "no more frames than the file's at its rate");
    return 0;
}
