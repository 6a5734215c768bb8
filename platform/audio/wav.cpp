/*
 * Decodes the bytes of a WAV file into interleaved stereo 16-bit samples at AUDIO_RATE. decodeWav
 * walks the chunks until it has found the format and the sound data, then lets unsupported judge
 * the format before any sample is read. Each sample passes through sampleAt as a float of -1 to 1
 * and through toSample back to 16 bits, with interpolation in between when the rates differ.
 * Nothing is kept between calls, and every refusal returns nullopt with a reason.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "audio.h"

namespace {

constexpr int FORMAT_PCM = 1;
constexpr int FORMAT_FLOAT = 3;
constexpr int FORMAT_EXTENSIBLE = 0xFFFE;

// Builds the value from its highest byte down, so the lowest address ends up lowest: 44 AC 00 00
// in hex gives 0xAC44, 44100. The caller makes sure the bytes are there, and size is at most 4.
uint32_t readLe(std::string_view bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

struct Format {
    int tag = 0;
    int channels = 0;
    uint32_t rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// A float sample beyond full scale plays at full scale; one that is no number is silence.
float fullScale(double v) { return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0, 1.0)) : 0.0f; }

// One sample as -1..1.
float sampleAt(std::string_view data, size_t at, const Format& f) {
    if (f.tag == FORMAT_FLOAT) {
        if (f.bits == 32) {
            uint32_t raw = readLe(data, at, 4);
            float v;
            // Copying the bits reinterprets them as a float; a cast would convert the integer's
            // value instead.
            std::memcpy(&v, &raw, 4);
            return fullScale(v);
        }
        uint64_t raw = static_cast<uint64_t>(readLe(data, at, 4)) | (static_cast<uint64_t>(readLe(data, at + 4, 4)) << 32);
        double v;
        std::memcpy(&v, &raw, 8);
        return fullScale(v);
    }
    switch (f.bits) {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes 127 / 128.
        case 8: return (static_cast<int>(static_cast<uint8_t>(data[at])) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(readLe(data, at, 2)) / 32768.0f;
        case 24: {
            // Moving the 24 bits to the top puts their sign in bit 31, and the shift back spreads
            // it: FF FF FF becomes -1, not 16777215.
            int32_t v = static_cast<int32_t>(readLe(data, at, 3) << 8) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<int32_t>(readLe(data, at, 4))) / 2147483648.0f;
    }
}

// Why the format cannot be played, or "".
std::string unsupported(const Format& f) {
    if (f.channels < 1 || f.channels > 2) return std::to_string(f.channels) + " channels (mono and stereo are played)";
    if (f.rate < WAV_LOWEST_RATE || f.rate > WAV_HIGHEST_RATE)
        return "a sample rate of " + std::to_string(f.rate) + " Hz (" + std::to_string(WAV_LOWEST_RATE) + " to " +
               std::to_string(WAV_HIGHEST_RATE) + " Hz are played)";
    bool pcm = f.tag == FORMAT_PCM && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool floats = f.tag == FORMAT_FLOAT && (f.bits == 32 || f.bits == 64);
    if (!pcm && !floats) return "samples of format " + std::to_string(f.tag) + ", " + std::to_string(f.bits) + " bits";
    // sampleAt finds samples by this size, so it must match exactly: 16-bit stereo needs 2 * 16 /
    // 8 = 4. It also rules out 0, by which decodeWav would otherwise divide.
    if (f.blockAlign != f.channels * f.bits / 8) return "a block size that does not fit its samples";
    return "";
}

int16_t toSample(float v) {
    // Full scale is not symmetric in 16 bits: -1 becomes -32768, but 1 becomes 32768 and is held
    // to 32767.
    float scaled = std::round(v * 32768.0f);
    if (scaled > 32767.0f) return 32767;
    if (scaled < -32768.0f) return -32768;
    return static_cast<int16_t>(scaled);
}

}  // namespace

std::optional<std::vector<int16_t>> decodeWav(std::string_view bytes, std::string* why) {
    auto refuse = [&](const std::string& reason) -> std::optional<std::vector<int16_t>> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return refuse("no WAV file");
    std::optional<Format> format;
    std::string_view data;
    bool haveData = false;
    size_t at = 12;
    // Each pass moves past one chunk header, so the walk ends at the end of the bytes.
    while (at + 8 <= bytes.size() && !haveData) {
        std::string_view id = bytes.substr(at, 4);
        uint64_t size = readLe(bytes, at + 4, 4);
        size_t body = at + 8;
        size_t available = bytes.size() - body;
        if (id == "fmt ") {
            // Both tests are needed: size is what the chunk claims, available what the bytes
            // really hold.
            if (size < 16 || available < 16) return refuse("a format chunk cut short");
            Format f;
            f.tag = static_cast<int>(readLe(bytes, body, 2));
            f.channels = static_cast<int>(readLe(bytes, body + 2, 2));
            f.rate = readLe(bytes, body + 4, 4);
            f.blockAlign = static_cast<int>(readLe(bytes, body + 12, 2));
            f.bits = static_cast<int>(readLe(bytes, body + 14, 2));
            if (f.tag == FORMAT_EXTENSIBLE) {
                // The sub-format's first two bytes carry the plain format tag.
                if (size < 40 || available < 40) return refuse("a format chunk cut short");
                f.tag = static_cast<int>(readLe(bytes, body + 24, 2));
                int validBits = static_cast<int>(readLe(bytes, body + 18, 2));
                // A count of 0 is taken as not stated; any other must equal the container size,
                // because sampleAt scales by all of the bits.
                if (validBits != 0 && validBits != f.bits) return refuse("samples with bits left unused");
            }
            format = f;
        } else if (id == "data") {
            if (!format) return refuse("sound data before its format");
            data = bytes.substr(body, static_cast<size_t>(std::min<uint64_t>(size, available)));
            haveData = true;
        }
        // Leaving here keeps the next position from being computed out of a size that reaches past
        // the bytes.
        if (size > available) break;
        // Chunks start at even offsets, so an odd size is followed by a padding byte: 5 bytes of
        // body move on by 6.
        at = body + static_cast<size_t>(size) + (size & 1);
    }
    if (!format) return refuse("no format chunk");
    if (!haveData) return refuse("no sound data");
    if (std::string reason = unsupported(*format); !reason.empty()) return refuse(reason);

    const Format& f = *format;
    // The division drops an incomplete last frame, so channelAt stays within the data.
    size_t frames = data.size() / static_cast<size_t>(f.blockAlign);
    // Checked before any output is reserved, so the length of the source bounds the memory used.
    if (frames > static_cast<size_t>(f.rate) * WAV_MOST_SECONDS)
        return refuse("more than " + std::to_string(WAV_MOST_SECONDS) + " seconds of sound");
    size_t sampleBytes = static_cast<size_t>(f.bits / 8);
    auto channelAt = [&](size_t frame, int channel) {
        // A mono source gives its one channel to both sides.
        int source = f.channels == 2 ? channel : 0;
        return sampleAt(data, frame * static_cast<size_t>(f.blockAlign) + static_cast<size_t>(source) * sampleBytes, f);
    };

    std::vector<int16_t> out;
    if (frames == 0) return out;
    // At the same rate each frame is converted directly, without interpolation.
    if (f.rate == static_cast<uint32_t>(AUDIO_RATE)) {
        out.reserve(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            out.push_back(toSample(channelAt(i, 0)));
            out.push_back(toSample(channelAt(i, 1)));
        }
        return out;
    }
    // Linear interpolation between neighbouring source frames.
    size_t outFrames = static_cast<size_t>((static_cast<uint64_t>(frames) * AUDIO_RATE + f.rate - 1) / f.rate);
    out.reserve(outFrames * 2);
    // Source frames per output frame: a source at half of AUDIO_RATE gives 0.5, so outputs 0, 1, 2
    // read positions 0, 0.5 and 1.
    double step = static_cast<double>(f.rate) / AUDIO_RATE;
    for (size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * step;
        size_t index = static_cast<size_t>(position);
        if (index >= frames) index = frames - 1;
        // The last frame has no right neighbour and serves as its own, so the end holds its value
        // instead of reading past the data.
        size_t next = index + 1 < frames ? index + 1 : index;
        float weight = static_cast<float>(position - static_cast<double>(index));
        for (int channel = 0; channel < 2; ++channel) {
            float a = channelAt(index, channel);
            float b = channelAt(next, channel);
            out.push_back(toSample(a + (b - a) * weight));
        }
    }
    return out;
}
