#include <cstdio>
#include <vector>

#include "pc_internal.h"
#include "png/png_file.h"

void takeScreenshot(Pc& pc, const std::string& label) {
    if (pc.shotDirectory.empty()) return;
    std::vector<uint32_t> rgba(static_cast<size_t>(SCREEN_BYTES));
    expandScreen(pc, rgba.data());
    std::string path = pc.shotDirectory + "/" + std::to_string(pc.chainPlace) + "-" + pc.programName + "-" + label + ".png";
    if (!writeRgbaAsPng(path, reinterpret_cast<const uint8_t*>(rgba.data()), SCREEN_WIDTH, SCREEN_HEIGHT))
        std::fprintf(stderr, "screenshot %s could not be written\n", path.c_str());
}
