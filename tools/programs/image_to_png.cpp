// image_to_png <image file> <out.png> --palette <palette> [--pal backdrop.pal] [--slot words]
// Shows an image file as a PNG: a full-screen picture as it is, frames side by side.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/image_file.h"
#include "tools/palette_files.h"
#include "tools/png_io.h"
#include "tools/source_text.h"

int main(int argc, char** argv) {
    std::string in, out, palette, pal;
    int slot = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--palette" && i + 1 < argc) palette = argv[++i];
        else if (a == "--pal" && i + 1 < argc) pal = argv[++i];
        else if (a == "--slot" && i + 1 < argc) slot = std::atoi(argv[++i]);
        else if (in.empty()) in = a;
        else out = a;
    }
    if (in.empty() || out.empty() || palette.empty()) {
        std::fprintf(stderr, "usage: image_to_png <image file> <out.png> --palette <palette.txt|newpal.dat> [--pal backdrop.pal] [--slot words]\n");
        return 2;
    }
    try {
        Palette p = readAnyPalette(palette);
        if (!pal.empty()) overlayBackdropPalette(p, pal);
        auto data = binaryImageData(readWholeFile(in));
        if (data.size() == 64000 && slot == 0) {
            writePalettePng(out, Picture{320, 200, data}, p, false);
            return 0;
        }
        if (slot == 0)
            for (int words : {1029, 405, 105, 11})
                if (data.size() % static_cast<size_t>(words * 2) == 0) {
                    slot = words;
                    break;
                }
        auto frames = framesFromData(data, slot);
        if (frames.empty()) throw std::runtime_error("the file holds no image");
        int width = 0, height = 0;
        for (const auto& f : frames) {
            width += f.width + 1;
            height = std::max(height, f.height);
        }
        Picture sheet{width - 1, height, std::vector<uint8_t>(static_cast<size_t>((width - 1) * height), 0)};
        int x0 = 0;
        for (const auto& f : frames) {
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x)
                    sheet.pixels[static_cast<size_t>(y * sheet.width + x0 + x)] = f.pixels[static_cast<size_t>(y * f.width + x)];
            x0 += f.width + 1;
        }
        writePalettePng(out, sheet, p, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
