/*
 * Converts between pictures of palette entries and the files that hold them. On the way in,
 * readPng yields RGBA pixels, and picturesFromSheet cuts them into frames and matches the opaque
 * ones through nearestEntry. On the way out, framesInSlots and textFramesFile pad each frame's
 * words to a fixed slot, while sheetOfFrames joins frames into one picture for viewing. Failures
 * are thrown as std::runtime_error.
 */
#include "tools/converters.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/png/png_file.h"

void writePalettePng(const std::filesystem::path& file, const Picture& picture, const Palette& palette, bool zeroTransparent) {
    std::vector<uint8_t> rgba(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    // Bounded by both sizes: a picture with too few pixels leaves the rest transparent black.
    for (size_t i = 0; i < picture.pixels.size() && i * 4 < rgba.size(); ++i) {
        const uint8_t e = picture.pixels[i];
        const Rgb6& c = palette[e];
        rgba[i * 4] = widen(c.r);
        rgba[i * 4 + 1] = widen(c.g);
        rgba[i * 4 + 2] = widen(c.b);
        rgba[i * 4 + 3] = (zeroTransparent && e == 0) ? 0 : 255;
    }
    if (!writeRgbaAsPng(file.string(), rgba.data(), picture.width, picture.height, true))
        throw std::runtime_error(file.string() + ": cannot be written");
}

RgbaImage readPng(const std::filesystem::path& file) {
    RgbaImage image;
    if (!readPngAsRgba(file.string(), image.rgba, image.width, image.height))
        throw std::runtime_error(file.string() + ": not a readable PNG");
    if (image.width > 4096 || image.height > 4096) throw std::runtime_error(file.string() + ": larger than 4096 pixels");
    return image;
}

uint8_t nearestEntry(const Palette& palette, Rgb6 colour, int first, int last) {
    int best = first;
    // A negative distance means nothing has been compared yet. Ties keep the lowest entry, and an
    // empty range returns first.
    long bestDistance = -1;
    for (int e = first; e <= last; ++e) {
        const Rgb6& c = palette[static_cast<size_t>(e)];
        long dr = c.r - colour.r, dg = c.g - colour.g, db = c.b - colour.b;
        // Green counts most and blue least: a difference of 2 costs 16 in green, 12 in red and 8
        // in blue. Only the order matters, so no root is taken.
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    }
    return static_cast<uint8_t>(best);
}

std::vector<uint8_t> framesInSlots(const std::vector<Picture>& frames, int slotWords) {
    std::vector<uint16_t> words;
    for (const Picture& f : frames) {
        std::vector<uint16_t> frame = spriteImageWords(f);
        // Checked before the resize, which would otherwise cut off a large frame silently.
        if (static_cast<int>(frame.size()) > slotWords)
            throw std::runtime_error("a " + std::to_string(f.width) + "x" + std::to_string(f.height) +
                                     " image does not fit a slot of " + std::to_string(slotWords) + " words");
        // Zero padding makes frame k start at word k * slotWords.
        frame.resize(static_cast<size_t>(slotWords), 0);
        words.insert(words.end(), frame.begin(), frame.end());
    }
    return wordBytes(words);
}

std::string textFramesFile(const std::vector<Picture>& frames, int slotWords, bool withFrameCount) {
    std::string out;
    if (withFrameCount) out += std::to_string(frames.size()) + ",0\r\n";
    for (const Picture& f : frames) {
        std::vector<uint16_t> frame = spriteImageWords(f);
        if (static_cast<int>(frame.size()) > slotWords) throw std::runtime_error("an image does not fit its slot");
        frame.resize(static_cast<size_t>(slotWords), 0);
        out += textImageFile(frame);
    }
    return out;
}

std::vector<Picture> picturesFromSheet(const RgbaImage& sheet, int frames, const Palette& palette) {
    // Testing for frames below 1 first keeps the remainder from dividing by zero.
    if (frames < 1 || sheet.width % frames != 0) throw std::runtime_error("the sheet's width does not divide into the frames");
    int w = sheet.width / frames;
    std::vector<Picture> pictures;
    for (int f = 0; f < frames; ++f) {
        Picture p{w, sheet.height, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(sheet.height), 0)};
        for (int y = 0; y < sheet.height; ++y)
            for (int x = 0; x < w; ++x) {
                // With frames 16 wide, x = 3 of frame 2 (counted from 0) reads column 35 of the
                // sheet.
                const uint8_t* px = &sheet.rgba[(static_cast<size_t>(y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(f * w + x)) * 4];
                if (px[3] < 128) continue;
                // Eight-bit components drop to the palette's six bits: 255 becomes 63.
                Rgb6 c{static_cast<uint8_t>(px[0] >> 2), static_cast<uint8_t>(px[1] >> 2), static_cast<uint8_t>(px[2] >> 2)};
                // The search starts at 83, so even an opaque black pixel never turns into the
                // transparent entry 0.
                p.pixels[static_cast<size_t>(y * w + x)] = nearestEntry(palette, c, 83, 255);
            }
        pictures.push_back(std::move(p));
    }
    return pictures;
}

Picture sheetOfFrames(const std::vector<Picture>& frames) {
    int width = 0, height = 0;
    for (const auto& f : frames) {
        // Each frame adds a gap column and the last one is taken off below: widths 16 and 8 give
        // 17 + 9 - 1 = 25. With no frames the width is held at 0 instead of -1.
        width += f.width + 1;
        height = std::max(height, f.height);
    }
    Picture sheet{std::max(0, width - 1), height, {}};
    // The gaps and the space under shorter frames keep this 0.
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(height), 0);
    int x0 = 0;
    for (const auto& f : frames) {
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                sheet.pixels[static_cast<size_t>(y * sheet.width + x0 + x)] = f.pixels[static_cast<size_t>(y * f.width + x)];
        x0 += f.width + 1;
    }
    return sheet;
}
