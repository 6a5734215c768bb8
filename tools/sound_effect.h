#pragma once
// Short sound effects synthesised from a few lines of text, written as 8-bit mono WAV:
//
//   rate 22050
//   square 988 988 0.05 60          <wave> <from Hz> <to Hz> <seconds> <volume 0..100> [fade]
//   noise 3000 200 0.20 80 fade     waves: square, triangle, sine, noise
#include <filesystem>
#include <string>
#include <vector>

struct EffectSound {
    int rate = 22050;
    std::vector<float> samples;  // -1..1
};

EffectSound synthesiseEffect(const std::string& text, const std::filesystem::path& file);
std::string wavFile(const EffectSound& sound);
