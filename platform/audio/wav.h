#pragma once
// WAV files decoded into the mixer's form: interleaved stereo 16-bit at AUDIO_RATE.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits, mono or stereo, at any
// rate from 1 Hz to 384 kHz. Anything else (compressed, more channels, a broken or
// missing header) is refused with nullopt. A data chunk cut short by the end of the file
// keeps the whole frames that are there. At most ten minutes are kept.
std::optional<std::vector<int16_t>> decodeWav(std::string_view bytes);
