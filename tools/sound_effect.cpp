/*
 * Builds a sound effect from lines of text and packs it as a WAV file. Each line that names a wave
 * adds its samples after those of the lines before, as numbers around zero; wavFile later turns
 * them into bytes behind a header. The wave's phase and the noise state run on from part to part.
 * The noise starts from a fixed number, so the same text gives the same samples each time.
 */
#include "tools/sound_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "tools/source_text.h"

namespace {

double parseReal(const std::string& w, const std::filesystem::path& file, int line) {
    std::istringstream in(w);
    double v = 0;
    // The whole word must be used up: "12x" leaves the x unread, the stream is not at its end and
    // the word is refused.
    if (!(in >> v) || !in.eof()) sourceFail(file, line, "'" + w + "' is not a number");
    return v;
}

// Puts the lowest byte first, as WAV headers need: 0x1234 in 2 bytes becomes 34 12.
void littleEndian(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

EffectSound synthesiseEffect(const std::string& text, const std::filesystem::path& file) {
    EffectSound sound;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    uint32_t noise = 0x1234567u;
    double phase = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isBlankOrComment(line)) continue;
        auto w = splitWords(line);
        if (w[0] == "rate") {
            // Belongs before the first wave. Parts are measured out at the rate in force when they
            // are read, while the file carries only the last one.
            sound.rate = parseNumber(w.at(1), file, number);
            if (sound.rate < 8000 || sound.rate > 44100) sourceFail(file, number, "rates are 8000..44100");
            continue;
        }
        if (w.size() < 5) sourceFail(file, number, "expected <wave> <from Hz> <to Hz> <seconds> <volume> [fade]");
        const std::string& wave = w[0];
        if (wave != "square" && wave != "triangle" && wave != "sine" && wave != "noise")
            sourceFail(file, number, "waves are square, triangle, sine and noise");
        double from = parseReal(w[1], file, number), to = parseReal(w[2], file, number);
        double seconds = parseReal(w[3], file, number), volume = parseReal(w[4], file, number) / 100.0;
        bool fade = w.size() > 5 && w[5] == "fade";
        if (seconds <= 0 || seconds > 2) sourceFail(file, number, "a part lasts at most 2 seconds");
        // Cut down to whole samples: 0.05 seconds at 22050 is 1102.5, so 1102.
        int n = static_cast<int>(seconds * sound.rate);
        double held = 0;
        for (int i = 0; i < n; ++i) {
            double t = i / double(n);
            // Equal times give equal ratios: from 1000 to 250 Hz the middle is 500, not 625. The
            // max keeps a start of 0 from dividing by zero.
            double hz = from * std::pow(to / std::max(1.0, from), t);  // glides sound even in pitch
            // Adding up small steps, rather than computing the phase from the time, keeps the wave
            // unbroken while the pitch glides. Only the fraction of a period is kept.
            phase += hz / sound.rate;
            phase -= std::floor(phase);
            double v = 0;
            if (wave == "square") v = phase < 0.5 ? 1 : -1;
            else if (wave == "triangle") v = 4 * std::abs(phase - 0.5) - 1;
            else if (wave == "sine") v = std::sin(phase * 6.283185307);
            else {
                // Noise held for one period of the pitch, so its pitch falls with it.
                held += hz / sound.rate;
                // The first sample draws a new value at once. After that, at 1000 Hz and a rate of
                // 22050, one value lasts about 22 samples.
                if (held >= 1 || i == 0) {
                    held -= std::floor(held);
                    noise = noise * 1103515245u + 12345u;
                }
                // Fifteen bits, 0..32767, are spread over -1..1.
                v = ((noise >> 16) & 0x7FFF) / 16383.5 - 1;
            }
            double envelope = fade ? std::pow(1 - t, 1.5) : 1.0;
            // Each part rises over its first 40 samples and falls over its last 40, so parts meet
            // near silence. One shorter than 80 never reaches full volume.
            double edge = std::min({1.0, i / 40.0, (n - i) / 40.0});  // no clicks at the joins
            sound.samples.push_back(static_cast<float>(v * volume * envelope * edge));
        }
    }
    if (sound.samples.empty()) sourceFail(file, 1, "the effect has no sound");
    return sound;
}

std::string wavFile(const EffectSound& sound) {
    std::string data;
    // Unsigned 8-bit sound has its silence at 128: 1 becomes 255 and -1 becomes 1. The clamp
    // catches volumes above 100.
    for (float s : sound.samples) data += static_cast<char>(std::clamp(static_cast<int>(std::lround(128 + 127 * s)), 0, 255));
    std::string out = "RIFF";
    // The 36 counts what follows this field before the samples: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's head.
    littleEndian(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    littleEndian(out, 16, 4);
    littleEndian(out, 1, 2);  // PCM
    littleEndian(out, 1, 2);  // mono
    littleEndian(out, static_cast<uint32_t>(sound.rate), 4);
    // Bytes a second, equal to the rate because a mono 8-bit sample is one byte.
    littleEndian(out, static_cast<uint32_t>(sound.rate), 4);
    littleEndian(out, 1, 2);
    littleEndian(out, 8, 2);
    out += "data";
    littleEndian(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}
