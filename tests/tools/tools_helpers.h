#pragma once
// The demo game built into a temporary folder, and the tools run as programs.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shared/images.h"
#include "support/temp_dir.h"
#include "tools/palette_source.h"

std::filesystem::path contentDir();

// Fixture files made by the shared writers.
std::string gamePaletteFile(const Palette& palette);
std::string backdropPaletteFile(const Palette& palette);
std::string binaryFramesFile(const std::vector<Picture>& frames, int slotWords);

// The demo game built from content/ into dir (player files included).
void buildDemoInto(const std::filesystem::path& dir);

// The loudest second of a 16-bit stereo WAV file, as a root mean square.
double loudestSecond(const std::string& wav);

struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and error together
};
// Runs a program with its own working directory, extra environment entries and
// arguments.
ProgramRun runProgram(const std::string& program, const std::filesystem::path& cwd,
                      const std::vector<std::string>& environment, int timeoutSeconds = 60,
                      const std::vector<std::string>& arguments = {});
