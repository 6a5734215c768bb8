#pragma once
// Temporary directories, the demo game built into one, and checks run inside a game
// directory in a child process (the file layer works relative to the current
// directory, and a test process keeps its own).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct ScratchDir {
    std::filesystem::path path;
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    void put(const std::string& name, const std::string& bytes) const;
    std::string get(const std::string& name) const;
};

std::filesystem::path contentDir();

// The demo game built from content/ into dir (player files included).
void buildDemoInto(const std::filesystem::path& dir);

// The check's result text, or "error: <message>" when it threw.
std::string runInside(const std::filesystem::path& dir, const std::function<std::string()>& check);

struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and error together
};
// Runs a program with its own working directory, extra environment entries and
// arguments.
ProgramRun runProgram(const std::string& program, const std::filesystem::path& cwd,
                      const std::vector<std::string>& environment, int timeoutSeconds = 60,
                      const std::vector<std::string>& arguments = {});
