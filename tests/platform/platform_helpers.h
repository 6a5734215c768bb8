#pragma once
// A headless PC for one test, with its own temporary game directory and settings.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "support/temp_dir.h"

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

// Sets the scripted-run variables (headless, no audio, seed 1, plus `settings`) and
// builds the PC on the directory as its game folder. An input script, when given, is
// written to the directory first.
PcPtr headlessPc(const TempDir& dir, const std::string& script = "",
                 const std::map<std::string, std::string>& settings = {});

std::string readWholeFile(const std::filesystem::path& path);

// The faces this build has, by their BRANNOCH_VIDEO names: "headless", and the window's.
std::vector<std::string> facesBuilt();

struct ChildResult {
    int status = -1;
    std::string out, err;
};
// Runs a program as a child in its own directory with extra environment variables.
struct RunningChild {
    int pid = -1;
    std::filesystem::path out, err;
};
RunningChild startChild(const std::string& program, const std::vector<std::string>& arguments,
                        const std::filesystem::path& directory, const std::map<std::string, std::string>& settings);
// Waits for a started child to end.
ChildResult finishChild(const RunningChild& child);
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::filesystem::path& directory, const std::map<std::string, std::string>& settings);
