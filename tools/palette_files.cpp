/*
 * Loads palettes from text sources or game record files, and fits a full-screen picture to a
 * palette. readAnyPalette starts from an all-black palette, while overlayBackdropPalette writes
 * into one the caller has already filled, so the base palette has to be loaded first.
 * mapFullScreenPicture keeps entries 83..255, spends 0..82 on the picture's own colours, then
 * looks up the entry for each pixel.
 */
#include "tools/palette_files.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "shared/palettes.h"
#include "tools/converters.h"
#include "tools/source_text.h"

namespace {

// A palette file named on the command line, read through the shared reader; a failure
// names the file.
template <class Read>
void readPaletteRecords(const std::filesystem::path& file, Read read) {
    // Opened outside the try, so only a BasicError from the read itself gets the file name put in
    // front here.
    RecordFile records = recordsFrom(file);
    try {
        read(records);
    } catch (const BasicError& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

}  // namespace

Palette readAnyPalette(const std::filesystem::path& file) {
    if (file.extension() == ".txt") return readPaletteSource(file);
    Palette palette{};
    readPaletteRecords(file, [&](RecordFile& records) { readGamePaletteFile(records, palette); });
    return palette;
}

void overlayBackdropPalette(Palette& palette, const std::filesystem::path& palFile) {
    readPaletteRecords(palFile, [&](RecordFile& records) { readBackdropPaletteFile(records, palette); });
}

MappedPicture mapFullScreenPicture(const std::vector<uint8_t>& rgba, const Palette& gamePalette) {
    // Count the picture's colours at the palette's 6-bit precision.
    std::map<uint32_t, long> counts;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Six bits a component, red on top: RGB 255, 128, 4 becomes 63, 32, 1 and the key 260097.
        // Alpha is dropped.
        uint32_t key = static_cast<uint32_t>((rgba[i] >> 2) << 12 | (rgba[i + 1] >> 2) << 6 | (rgba[i + 2] >> 2));
        ++counts[key];
    }
    auto rgbOf = [](uint32_t key) { return Rgb6{static_cast<uint8_t>(key >> 12), static_cast<uint8_t>((key >> 6) & 63), static_cast<uint8_t>(key & 63)}; };
    auto distance = [](Rgb6 a, Rgb6 b) {
        long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
        return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    };
    MappedPicture out;
    out.palette = gamePalette;
    // Greedy: each new entry goes to the colour that the entries so far serve worst,
    // weighted by how many pixels have it.
    std::vector<std::pair<Rgb6, long>> colours;
    for (const auto& [key, n] : counts) colours.push_back({rgbOf(key), n});
    std::vector<long> nearest(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        long best = -1;
        for (int e = 83; e <= 255; ++e) {
            long d = distance(colours[i].first, gamePalette[static_cast<size_t>(e)]);
            if (best < 0 || d < best) best = d;
        }
        nearest[i] = best;
    }
    for (int e = 0; e <= 82; ++e) {
        size_t pick = 0;
        long worst = -1;
        for (size_t i = 0; i < colours.size(); ++i) {
            // A colour at distance 12 on 100 pixels costs 1200 and goes before one at distance 200
            // on 5 pixels, which costs 1000.
            long cost = nearest[i] * colours[i].second;
            if (cost > worst) {
                worst = cost;
                pick = i;
            }
        }
        // Either every colour is already matched exactly or the picture is empty and worst is
        // still -1; the entries left over keep gamePalette's colours.
        if (worst <= 0) break;
        out.palette[static_cast<size_t>(e)] = colours[pick].first;
        for (size_t i = 0; i < colours.size(); ++i) nearest[i] = std::min(nearest[i], distance(colours[i].first, colours[pick].first));
    }
    std::map<uint32_t, uint8_t> chosen;
    for (const auto& [key, n] : counts) chosen[key] = nearestEntry(out.palette, rgbOf(key), 0, 255);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Must be built just as in the counting loop: a key missing from chosen would be inserted
        // as entry 0.
        uint32_t key = static_cast<uint32_t>((rgba[i] >> 2) << 12 | (rgba[i + 1] >> 2) << 6 | (rgba[i + 2] >> 2));
        out.pixels.push_back(chosen[key]);
    }
    return out;
}
