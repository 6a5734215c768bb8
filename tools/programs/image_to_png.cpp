// image_to_png <image file> <out.png> --palette <palette> [--pal backdrop.pal] [--slot words]
// Shows an image file as a PNG: a full-screen picture as it is, frames side by side.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "shared/images.h"
#include "shared/limits.h"
#include "tools/converters.h"
#include "tools/palette_files.h"
#include "tools/source_text.h"

int main(int argc, char** argv) {
    std::string in, out, palette, pal;
    // Zero means no --slot was given, and the choices below depend on that.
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
        const std::string file = readWholeFile(in);
        if (announcedImageBytes(file) > file.size() - 7) throw std::runtime_error(in + ": shorter than its header says");
        const std::string_view bytes = binaryImageData(file);
        const std::vector<uint8_t> data(bytes.begin(), bytes.end());
        // Data of exactly one full screen is shown as it is, with entry 0 left opaque. Giving
        // --slot skips this test, so frames that happen to add up to the same size can still be
        // laid out as frames.
        if (data.size() == PICTURE_BYTES && slot == 0) {
            writePalettePng(out, Picture{320, 200, data}, p, false);
            return 0;
        }
        // Without --slot the size is inferred: the first one whose bytes (two a word) divide the
        // data evenly wins, so the order of the list decides when several fit. If none fits, slot
        // goes on as 0.
        if (slot == 0)
            for (int words : {SLOT_WORDS_SPRITE, SLOT_WORDS_TILE, SLOT_WORDS_SMALL, SLOT_WORDS_BACK})
                if (data.size() % static_cast<size_t>(words * 2) == 0) {
                    slot = words;
                    break;
                }
        auto frames = framesOfImageData(data, slot);
        if (frames.empty()) throw std::runtime_error("the file holds no image");
        Picture sheet = sheetOfFrames(frames);
        // Entry 0 is the see-through colour of frames, so here it is written as transparent.
        writePalettePng(out, sheet, p, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
