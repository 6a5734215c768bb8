#pragma once
// Runs the real programs as child processes in a temporary game directory.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_child.h"
#include "support/temp_dir.h"

namespace intro_e2e {


struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs the program with the game directory as its working directory, the headless face
// and the given extra environment; killed after a minute.
RunResult runProgram(const TempDir& dir, const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment);

// A binary image file holding one w x h image of one colour.
std::string solidImageFile(int w, int h, int colour);

}  // namespace intro_e2e
