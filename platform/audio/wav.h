#pragma once
// WAV files decoded into the mixer's form: interleaved stereo 16-bit at AUDIO_RATE.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sounds played: rates from 4 to 192 kHz, and at most a minute, so that what a file
// converts to stays small (a minute of 44.1 kHz stereo, 10.6 MB, at most).
inline constexpr uint32_t WAV_LOWEST_RATE = 4000;
inline constexpr uint32_t WAV_HIGHEST_RATE = 192000;
inline constexpr uint32_t WAV_MOST_SECONDS = 60;

// PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits, mono or stereo, within
// the bounds above. Anything else (compressed, more channels, another rate, longer, a
// broken or missing header) is refused with nullopt, and `why`, when given, says why. A
// data chunk cut short by the end of the file keeps the whole frames that are there.
std::optional<std::vector<int16_t>> decodeWav(std::string_view bytes, std::string* why = nullptr);
