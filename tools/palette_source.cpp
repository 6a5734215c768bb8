#include "tools/palette_source.h"

#include "tools/source_text.h"

namespace {

Rgb readRgb(const std::vector<std::string>& words, size_t at, const std::filesystem::path& file, int line) {
    Rgb c;
    uint8_t* parts[3] = {&c.red, &c.green, &c.blue};
    for (int k = 0; k < 3; ++k) {
        int v = parseNumber(words.at(at + static_cast<size_t>(k)), file, line);
        if (v < 0 || v > 63) sourceFail(file, line, "colour components are 0..63");
        *parts[k] = static_cast<uint8_t>(v);
    }
    return c;
}

int readEntry(const std::string& word, const std::filesystem::path& file, int line) {
    int entry = parseNumber(word, file, line);
    if (entry < 0 || entry > 255) sourceFail(file, line, "palette entries are 0..255");
    return entry;
}

}  // namespace

void applyPaletteLine(Palette& palette, const std::string& text, const std::filesystem::path& file, int line) {
    auto words = splitWords(text.substr(0, text.find('#')));
    if (words.empty()) return;
    if (words[0] == "set" && words.size() == 5) {
        palette[static_cast<size_t>(readEntry(words[1], file, line))] = readRgb(words, 2, file, line);
    } else if (words[0] == "ramp" && words.size() == 9) {
        int first = readEntry(words[1], file, line);
        int last = readEntry(words[2], file, line);
        Rgb a = readRgb(words, 3, file, line);
        Rgb b = readRgb(words, 6, file, line);
        if (last < first) sourceFail(file, line, "a ramp runs from its first entry up to its last");
        int span = last - first;
        for (int e = first; e <= last; ++e) {
            auto mix = [&](uint8_t from, uint8_t to) {
                if (span == 0) return from;
                return static_cast<uint8_t>((from * (span - (e - first)) + to * (e - first) + span / 2) / span);
            };
            palette[static_cast<size_t>(e)] = {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
        }
    } else {
        sourceFail(file, line, "expected 'set <entry> r g b' or 'ramp <first> <last> r g b r g b'");
    }
}

Palette readPaletteSource(const std::filesystem::path& file) {
    Palette palette{};
    for (const auto& l : readSourceLines(file))
        if (!isBlankOrComment(l.text)) applyPaletteLine(palette, l.text, file, l.number);
    return palette;
}

std::string gamePaletteFile(const Palette& palette) {
    std::string out;
    for (int e = 255; e >= 82; --e) {
        const Rgb& c = palette[static_cast<size_t>(e)];
        out += std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "\r\n";
    }
    return out;
}

std::string backdropPaletteFile(const Palette& palette) {
    std::string out;
    for (int e = 0; e <= 82; ++e) {
        const Rgb& c = palette[static_cast<size_t>(e)];
        long packed = c.red + 256L * c.green + 65536L * c.blue;
        out += std::to_string(packed) + "\r\n";
    }
    return out;
}

uint8_t widen(uint8_t sixBit) { return static_cast<uint8_t>((sixBit << 2) | (sixBit >> 4)); }
