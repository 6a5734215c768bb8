// png_to_picture <in.png> <out.bin> <out.pal> --palette <palette>
// A 320 × 200 PNG as a backdrop: its own colours in entries 0..82 beside the game's.
#include <cstdio>
#include <exception>
#include <string>

#include "shared/images.h"
#include "shared/palettes.h"
#include "tools/converters.h"
#include "tools/palette_files.h"
#include "tools/source_text.h"

int main(int argc, char** argv) {
    std::string in, bin, pal, palette;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--palette" && i + 1 < argc) palette = argv[++i];
        else if (in.empty()) in = a;
        else if (bin.empty()) bin = a;
        else pal = a;
    }
    if (in.empty() || bin.empty() || pal.empty() || palette.empty()) {
        std::fprintf(stderr, "usage: png_to_picture <in.png> <out.bin> <out.pal> --palette <palette.txt|newpal.dat>\n");
        return 2;
    }
    try {
        RgbaImage png = readPng(in);
        // The mapping below is handed the pixels without their width or height, so the size has to
        // be settled here: 320 x 200 gives 64000 pixels.
        if (png.width != 320 || png.height != 200) throw std::runtime_error("a full-screen picture is 320 x 200");
        MappedPicture m = mapFullScreenPicture(png.rgba, readAnyPalette(palette));
        // Pixels and palette come from one mapping. The numbers in the first file stand for the
        // right colours only with the second, so the two have to be replaced together.
        writeWholeFile(bin, binaryImageFile(m.pixels));
        writeWholeFile(pal, recordsOf([&](RecordFile& f) { writeBackdropPaletteFile(f, m.palette); }));
    } catch (const std::exception& e) {
        // Errors from reading, mapping and writing all end here with exit code 1.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
