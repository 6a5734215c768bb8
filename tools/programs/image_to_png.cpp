// image_to_png <image file> <out.png> --palette <palette> [--pal backdrop.pal] [--slot words]
// Shows an image file as a PNG: a full-screen picture as it is, frames side by side.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/converters.h"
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
        Picture sheet = sheetOfFrames(frames);
        writePalettePng(out, sheet, p, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
