/*
 * Saves the PC's screen as PNG files, for a scripted run or for the player. Both ways share
 * writeScreen, which expands the screen to RGBA and drops the alpha. They differ in naming and in
 * failure: a scripted shot ends the run, while the player's at most prints a line.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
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
    return writeRgbaAsPng(path, reinterpret_cast<const uint8_t*>(rgba.data()), SCREEN_WIDTH, SCREEN_HEIGHT);
}

}  // namespace

// A screenshot the run asked for that cannot be written ends it (status 2).
void takeScreenshot(Pc& pc, const std::string& label) {
    if (pc.shotDirectory.empty()) return;
    std::string name = std::to_string(pc.chainPlace) + "-" + pc.programName + "-" + label + ".png";
    // Cleared so that a failure that sets no errno is reported by name alone, not with an older
    // error.
    errno = 0;
    if (!writeScreen(pc, pc.shotDirectory + "/" + name))
        runOutputFailed(pc, "BRANNOCH_SHOTS", pc.shotDirectory,
                        runOutputFailure("BRANNOCH_SHOTS", name + (errno ? std::string(": ") + std::strerror(errno) : "")));
}

// Into the game folder, whatever the current directory.
void hostScreenshot(Pc& pc) {
    // Takes the first free number: with shot0001.png there, shot0002.png is written. With all 9999
    // taken nothing is.
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "shot%04d.png", n);
        if (dosFileExists(pc.gameFolder, name)) continue;
        try {
            if (!writeScreen(pc, hostPathForWrite(pc.gameFolder, name)))
                std::fprintf(stderr, "screenshot %s could not be written\n", name);
        } catch (const BasicError&) {
        }
        return;
    }
}
