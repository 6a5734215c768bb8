#pragma once
// Runs the real programs as child processes in a temporary game directory.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_child.h"

namespace intro_e2e {

struct GameDir {
    std::filesystem::path root;
    GameDir();
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;
    // Writes a file (parent folders made); lines are joined with CR LF.
    void write(const std::string& relative, const std::string& bytes) const;
    void writeLines(const std::string& relative, const std::vector<std::string>& lines) const;
    void writeExecutable(const std::string& relative, const std::string& text) const;
    void copyProgram(const std::string& from, const std::string& relative) const;
    bool exists(const std::string& relative) const;
    std::string read(const std::string& relative) const;
    std::filesystem::path path(const std::string& relative) const { return root / relative; }
};

struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs the program with the game directory as its working directory, the headless face
// and the given extra environment; killed after a minute.
RunResult runProgram(const GameDir& dir, const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment);

// A binary image file holding one w x h image of one colour.
std::string solidImageFile(int w, int h, int colour);

}  // namespace intro_e2e
