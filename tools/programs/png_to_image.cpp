// png_to_image <in.png> <out> --kind <kind> --palette <palette> [--frames n] [--text]
// Turns a drawn sheet (frames side by side, transparent where colour 0 belongs) into an
// image file: binary for the game, or the editor's text form.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "shared/images.h"
#include "tools/converters.h"
#include "tools/palette_files.h"
#include "tools/source_text.h"

int main(int argc, char** argv) {
    std::string in, out, kind = "block", palette;
    int frames = 1;
    bool text = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--kind" && i + 1 < argc) kind = argv[++i];
        else if (a == "--palette" && i + 1 < argc) palette = argv[++i];
        else if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (a == "--text") text = true;
        else if (in.empty()) in = a;
        else out = a;
    }
    if (in.empty() || out.empty() || palette.empty() || frames < 1) {
        std::fprintf(stderr, "usage: png_to_image <in.png> <out> --kind <block|coin|energy|back|baddie|player|shot|sparkle> --palette <palette.txt|newpal.dat> [--frames n] [--text]\n");
        return 2;
    }
    try {
        ImageKind k = imageKindNamed(kind);
        Palette pal = readAnyPalette(palette);
        std::vector<Picture> pictures = picturesFromSheet(readPng(in), frames, pal);
        writeWholeFile(out, text ? textFramesFile(pictures, textSlotWordsOf(k), k == ImageKind::BADDIE)
                                 : binaryImageFile(framesInSlots(pictures, slotWordsOf(k))));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
