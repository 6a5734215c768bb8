#include <cstdio>
#include <vector>

#include "dos_path.h"
#include "error.h"
#include "input.h"
#include "pc_internal.h"
#include "png/png_file.h"

namespace {

bool writeScreen(const Pc& pc, const std::string& path) {
    std::vector<uint32_t> rgba(static_cast<size_t>(SCREEN_BYTES));
    expandScreen(pc, rgba.data());
    bool written = writeRgbaAsPng(path, reinterpret_cast<const uint8_t*>(rgba.data()), SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!written) std::fprintf(stderr, "screenshot %s could not be written\n", path.c_str());
    return written;
}

}  // namespace

void takeScreenshot(Pc& pc, const std::string& label) {
    if (pc.shotDirectory.empty()) return;
    writeScreen(pc, pc.shotDirectory + "/" + std::to_string(pc.chainPlace) + "-" + pc.programName + "-" + label + ".png");
}

// Into the game folder, whatever the current directory.
void hostScreenshot(Pc& pc) {
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "shot%04d.png", n);
        if (dosFileExists(pc.gameFolder, name)) continue;
        try {
            writeScreen(pc, hostPathForWrite(pc.gameFolder, name));
        } catch (const BasicError&) {
        }
        return;
    }
}
