/*
 * Turns colour plan text into a palette. readPaletteSource starts all black and hands the lines to
 * applyPaletteLine in file order, so a later line overwrites entries set by an earlier one.
 * Numbers pass through readEntry and readRgb, which check their ranges before anything is stored
 * in the palette.
 */
#include "tools/palette_source.h"

#include "tools/source_text.h"

namespace {

Rgb6 readRgb(const std::vector<std::string>& words, size_t at, const std::filesystem::path& file, int line) {
    Rgb6 c;
    uint8_t* parts[3] = {&c.r, &c.g, &c.b};
    for (int k = 0; k < 3; ++k) {
        int v = parseNumber(words.at(at + static_cast<size_t>(k)), file, line);
        // Tested while still an int: narrowed first, 256 would become 0 and pass.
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
        Rgb6 a = readRgb(words, 3, file, line);
        Rgb6 b = readRgb(words, 6, file, line);
        if (last < first) sourceFail(file, line, "a ramp runs from its first entry up to its last");
        int span = last - first;
        for (int e = first; e <= last; ++e) {
            auto mix = [&](uint8_t from, uint8_t to) {
                // A ramp of one entry takes its first colour; the formula below would divide by
                // zero.
                if (span == 0) return from;
                // Adding span / 2 rounds to the nearest step, and both ends come out exact: 0 to
                // 63 over entries 10..14 gives 0, 16, 32, 47, 63.
                return static_cast<uint8_t>((from * (span - (e - first)) + to * (e - first) + span / 2) / span);
            };
            palette[static_cast<size_t>(e)] = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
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

// The top two bits are repeated at the bottom to reach the full range: 63 gives 255, 32 gives 130
// and 0 stays 0.
uint8_t widen(uint8_t sixBit) { return static_cast<uint8_t>((sixBit << 2) | (sixBit >> 4)); }
