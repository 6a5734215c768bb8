#include "tools/backdrop_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/source_text.h"

namespace {

// A small generator of our own so the same recipe always gives the same picture.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
};

const int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

struct Canvas {
    Picture& p;
    void set(int x, int y, int c) {
        if (x < 0 || x >= 320 || y < 0 || y >= 200) return;
        p.pixels[static_cast<size_t>(y * 320 + x)] = static_cast<uint8_t>(c);
    }
    // A position t in 0..1 along the ramp c0..c1, dithered so the ramp looks smooth.
    void shade(int x, int y, double t, int c0, int c1) {
        t = std::clamp(t, 0.0, 1.0);
        double pos = t * (c1 - c0);
        int base = static_cast<int>(std::floor(pos));
        double frac = pos - base;
        int c = c0 + base;
        if (frac * 16 > BAYER[y & 3][x & 3] + 0.5 && c < c1) ++c;
        set(x, y, c);
    }
};

int clampX(int x) { return std::clamp(x, 0, 319); }
int clampY(int y) { return std::clamp(y, 0, 199); }

struct Recipe {
    const std::filesystem::path& file;
    int line;
    std::vector<std::string> words;
    int n(size_t i) const {
        if (i >= words.size()) sourceFail(file, line, "'" + words[0] + "' needs more numbers");
        return parseNumber(words[i], file, line);
    }
};

// hills <seed> <y> <amplitude> <c0> <c1>: a ridge made of a few seeded waves, filled
// below; "ceiling" fills above it instead, for rock hanging from a cave roof.
void drawHills(Canvas& cv, const Recipe& r, bool fromAbove) {
    Noise noise(static_cast<uint32_t>(r.n(1)));
    int base = r.n(2), amp = r.n(3), c0 = r.n(4), c1 = r.n(5);
    double phase[3], freq[3], weight[3] = {0.6, 0.3, 0.1};
    for (int k = 0; k < 3; ++k) {
        phase[k] = noise.unit() * 6.283;
        freq[k] = (1.0 + k * 2.3 + noise.unit()) * 6.283 / 320.0;
    }
    for (int x = 0; x < 320; ++x) {
        double h = 0;
        for (int k = 0; k < 3; ++k) h += weight[k] * std::sin(x * freq[k] + phase[k]);
        // Narrow spikes for a ceiling, so it reads as hanging rock.
        int top = fromAbove ? base + static_cast<int>(std::pow(std::abs(h), 3.0) * amp * 3) : base - static_cast<int>(h * amp);
        if (fromAbove)
            for (int y = 0; y <= std::min(199, top); ++y) cv.shade(x, y, (top - y) / 40.0, c0, c1);
        else
            for (int y = std::max(0, top); y < 200; ++y) cv.shade(x, y, (y - top) / 60.0, c0, c1);
    }
}

void drawClouds(Canvas& cv, const Recipe& r) {
    // clouds <seed> <count> <y0> <y1> <c0> <c1>: soft flat blobs, lighter on top.
    Noise noise(static_cast<uint32_t>(r.n(1)));
    int count = std::clamp(r.n(2), 0, 200), y0 = r.n(3), y1 = r.n(4), c0 = r.n(5), c1 = r.n(6);
    for (int k = 0; k < count; ++k) {
        int cx = noise.below(360) - 20, cy = y0 + noise.below(std::max(1, y1 - y0));
        int rx = 18 + noise.below(30), ry = 4 + noise.below(6);
        for (int puff = 0; puff < 4; ++puff) {
            int px = cx + noise.below(rx) - rx / 2, py = cy + noise.below(ry) - ry / 2;
            for (int y = py - ry; y <= py + ry; ++y)
                for (int x = px - rx; x <= px + rx; ++x) {
                    double d = std::pow((x - px) / double(rx), 2) + std::pow((y - py) / double(ry), 2);
                    if (d <= 1.0) cv.shade(x, y, 1.0 - (y - (py - ry)) / double(2 * ry + 1), c0, c1);
                }
        }
    }
}

void drawBricks(Canvas& cv, const Recipe& r) {
    // bricks <x0> <y0> <x1> <y1> <w> <h> <mortar> <c0> <c1> <seed>
    int x0 = clampX(r.n(1)), y0 = clampY(r.n(2)), x1 = clampX(r.n(3)), y1 = clampY(r.n(4));
    int w = std::clamp(r.n(5), 2, 320), h = std::clamp(r.n(6), 2, 200);
    int mortar = r.n(7), c0 = r.n(8), c1 = r.n(9);
    Noise noise(static_cast<uint32_t>(r.n(10)));
    for (int by = y0; by <= y1; by += h) {
        int row = (by - y0) / h;
        int offset = (row % 2) * (w / 2);
        for (int bx = x0 - offset; bx <= x1; bx += w) {
            int tone = noise.below(c1 - c0 + 1);
            for (int y = by; y < by + h && y <= y1; ++y)
                for (int x = std::max(bx, x0); x < bx + w && x <= x1; ++x) {
                    bool joint = y == by || x == bx;
                    int c = joint ? mortar : c0 + tone;
                    if (!joint && y == by + 1 && tone < c1 - c0) ++c;  // a lit upper edge
                    if (!joint && noise.below(9) == 0) c = std::max(c0, c - 1);
                    cv.set(x, y, c);
                }
        }
    }
}

void drawArt(Canvas& cv, const Recipe& r, const ArtSheets& art) {
    // art <sheet> <frame> <x> <y> <scale>: colour 0 of the art leaves the picture as it is.
    auto it = art.find(r.words.at(1));
    if (it == art.end()) sourceFail(r.file, r.line, "no art sheet '" + r.words[1] + "'");
    int frame = r.n(2), x0 = r.n(3), y0 = r.n(4), scale = std::clamp(r.n(5), 1, 16);
    if (frame < 1 || frame > static_cast<int>(it->second.frames.size())) sourceFail(r.file, r.line, "no such frame");
    const Picture& p = it->second.frames[static_cast<size_t>(frame - 1)];
    for (int y = 0; y < p.height * scale; ++y)
        for (int x = 0; x < p.width * scale; ++x) {
            int c = p.pixels[static_cast<size_t>((y / scale) * p.width + x / scale)];
            if (c != 0) cv.set(x0 + x, y0 + y, c);
        }
}

}  // namespace

Backdrop readBackdropRecipe(const std::filesystem::path& file, const Palette& gamePalette, const ArtSheets& art) {
    Backdrop b;
    b.dosName = "backdrop\\" + file.stem().string() + ".bin";
    b.picture = {320, 200, std::vector<uint8_t>(64000, 0)};
    Palette own{};
    Canvas cv{b.picture};
    for (const auto& l : readSourceLines(file)) {
        if (isBlankOrComment(l.text)) continue;
        Recipe r{file, l.number, splitWords(l.text)};
        const std::string& op = r.words[0];
        if (op == "set" || op == "ramp") {
            applyPaletteLine(own, l.text, file, l.number);
        } else if (op == "file") {
            b.dosName = r.words.at(1);
        } else if (op == "nopalette") {
            b.withPalette = false;
        } else if (op == "fill") {
            std::fill(b.picture.pixels.begin(), b.picture.pixels.end(), static_cast<uint8_t>(r.n(1)));
        } else if (op == "gradient") {
            // gradient <y0> <y1> <c0> <c1>: rows y0..y1 run through the ramp c0..c1.
            int y0 = r.n(1), y1 = r.n(2), c0 = r.n(3), c1 = r.n(4);
            for (int y = clampY(y0); y <= clampY(y1); ++y)
                for (int x = 0; x < 320; ++x) cv.shade(x, y, (y - y0) / double(std::max(1, y1 - y0)), c0, c1);
        } else if (op == "hills" || op == "ceiling") {
            drawHills(cv, r, op == "ceiling");
        } else if (op == "clouds") {
            drawClouds(cv, r);
        } else if (op == "bricks") {
            drawBricks(cv, r);
        } else if (op == "noise") {
            // noise <x0> <y0> <x1> <y1> <c0> <c1> <seed> <percent>: speckles over the area.
            int x0 = clampX(r.n(1)), y0 = clampY(r.n(2)), x1 = clampX(r.n(3)), y1 = clampY(r.n(4)), c0 = r.n(5), c1 = r.n(6);
            Noise noise(static_cast<uint32_t>(r.n(7)));
            int percent = r.n(8);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (noise.below(100) < percent) cv.set(x, y, c0 + noise.below(c1 - c0 + 1));
        } else if (op == "stars") {
            // stars <seed> <count> <y1> <c0> <c1>: single bright pixels above row y1.
            Noise noise(static_cast<uint32_t>(r.n(1)));
            int count = std::clamp(r.n(2), 0, 64000), y1 = r.n(3), c0 = r.n(4), c1 = r.n(5);
            for (int k = 0; k < count; ++k) cv.set(noise.below(320), noise.below(std::max(1, y1)), c0 + noise.below(c1 - c0 + 1));
        } else if (op == "disc") {
            // disc <cx> <cy> <radius> <c0> <c1>: a shaded ball, lit from the upper left.
            int cx = r.n(1), cy = r.n(2), rad = std::clamp(r.n(3), 1, 400), c0 = r.n(4), c1 = r.n(5);
            for (int y = cy - rad; y <= cy + rad; ++y)
                for (int x = cx - rad; x <= cx + rad; ++x) {
                    double d = std::hypot(x - cx, y - cy);
                    if (d <= rad) cv.shade(x, y, std::hypot(x - cx + rad / 3.0, y - cy + rad / 3.0) / (1.4 * rad), c0, c1);
                }
        } else if (op == "rect") {
            // rect <x0> <y0> <x1> <y1> <c>
            for (int y = clampY(r.n(2)); y <= clampY(r.n(4)); ++y)
                for (int x = clampX(r.n(1)); x <= clampX(r.n(3)); ++x) cv.set(x, y, r.n(5));
        } else if (op == "art") {
            drawArt(cv, r, art);
        } else {
            sourceFail(file, l.number, "unknown recipe step '" + op + "'");
        }
    }
    for (int e = 0; e <= 82; ++e) b.palette[static_cast<size_t>(e)] = own[static_cast<size_t>(e)];
    for (int e = 83; e <= 255; ++e) b.palette[static_cast<size_t>(e)] = gamePalette[static_cast<size_t>(e)];
    return b;
}
