#include "tools/palette_files.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tools/png_io.h"
#include "tools/record_items.h"

namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error(p.string() + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

uint8_t six(long v) { return static_cast<uint8_t>(std::clamp(v, 0L, 63L)); }

}  // namespace

Palette readAnyPalette(const std::filesystem::path& file) {
    if (file.extension() == ".txt") return readPaletteSource(file);
    Palette palette{};
    RecordItems r{readAll(file), 0};
    for (int e = 255; e >= 82; --e) {
        long red = nextNumber(r), green = nextNumber(r), blue = nextNumber(r);
        palette[static_cast<size_t>(e)] = {six(red), six(green), six(blue)};
    }
    return palette;
}

void overlayBackdropPalette(Palette& palette, const std::filesystem::path& palFile) {
    RecordItems r{readAll(palFile), 0};
    for (int e = 0; e <= 82; ++e) {
        long c = nextNumber(r);
        palette[static_cast<size_t>(e)] = {six(c % 256), six((c / 256) % 256), six(c / 65536)};
    }
}

MappedPicture mapFullScreenPicture(const std::vector<uint8_t>& rgba, const Palette& gamePalette) {
    // Count the picture's colours at the palette's 6-bit precision.
    std::map<uint32_t, long> counts;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        uint32_t key = static_cast<uint32_t>((rgba[i] >> 2) << 12 | (rgba[i + 1] >> 2) << 6 | (rgba[i + 2] >> 2));
        ++counts[key];
    }
    auto rgbOf = [](uint32_t key) { return Rgb{static_cast<uint8_t>(key >> 12), static_cast<uint8_t>((key >> 6) & 63), static_cast<uint8_t>(key & 63)}; };
    auto distance = [](Rgb a, Rgb b) {
        long dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
        return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    };
    MappedPicture out;
    out.palette = gamePalette;
    // Greedy: each new entry goes to the colour that the entries so far serve worst,
    // weighted by how many pixels have it.
    std::vector<std::pair<Rgb, long>> colours;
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
            long cost = nearest[i] * colours[i].second;
            if (cost > worst) {
                worst = cost;
                pick = i;
            }
        }
        if (worst <= 0) break;
        out.palette[static_cast<size_t>(e)] = colours[pick].first;
        for (size_t i = 0; i < colours.size(); ++i) nearest[i] = std::min(nearest[i], distance(colours[i].first, colours[pick].first));
    }
    std::map<uint32_t, uint8_t> chosen;
    for (const auto& [key, n] : counts) chosen[key] = nearestEntry(out.palette, rgbOf(key), 0, 255);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        uint32_t key = static_cast<uint32_t>((rgba[i] >> 2) << 12 | (rgba[i + 1] >> 2) << 6 | (rgba[i + 2] >> 2));
        out.pixels.push_back(chosen[key]);
    }
    return out;
}
