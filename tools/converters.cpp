#include "tools/converters.h"

#include <algorithm>
#include <stdexcept>

std::vector<Picture> picturesFromSheet(const RgbaImage& sheet, int frames, const Palette& palette) {
    if (frames < 1 || sheet.width % frames != 0) throw std::runtime_error("the sheet's width does not divide into the frames");
    int w = sheet.width / frames;
    std::vector<Picture> pictures;
    for (int f = 0; f < frames; ++f) {
        Picture p{w, sheet.height, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(sheet.height), 0)};
        for (int y = 0; y < sheet.height; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* px = &sheet.rgba[(static_cast<size_t>(y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(f * w + x)) * 4];
                if (px[3] < 128) continue;
                Rgb c{static_cast<uint8_t>(px[0] >> 2), static_cast<uint8_t>(px[1] >> 2), static_cast<uint8_t>(px[2] >> 2)};
                p.pixels[static_cast<size_t>(y * w + x)] = nearestEntry(palette, c, 83, 255);
            }
        pictures.push_back(std::move(p));
    }
    return pictures;
}

Picture sheetOfFrames(const std::vector<Picture>& frames) {
    int width = 0, height = 0;
    for (const auto& f : frames) {
        width += f.width + 1;
        height = std::max(height, f.height);
    }
    Picture sheet{std::max(0, width - 1), height, {}};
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
