#pragma once
// A temporary game directory for file tests. The DOS name layer works relative to the
// current directory, and a test process must not change its own, so each check runs in
// a forked child that enters the directory and hands its result back as text.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/error.h"
#include "support/run_inside.h"

struct GameDir {
    std::filesystem::path path;

    GameDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brannoch-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~GameDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    // Host names relative to the directory, with "/" separators.
    void put(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        if (!in) return "<missing>";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    bool has(const std::string& name) const { return std::filesystem::exists(path / name); }
    // Every name in the directory (not below it).
    std::set<std::string> names(const std::string& sub = "") const {
        std::set<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path / sub))
            result.insert(entry.path().filename().string());
        return result;
    }

    // Runs the check inside the directory in a child process (tests/support/run_inside.h).
    std::string run(const std::function<std::string()>& check, const std::string& sub = "") const {
        return runInsideDirectory(path / sub, check);
    }
};

// Runs an operation and gives its failure message, or "" when it did not fail.
template <class F>
std::string failureOf(F&& operation) {
    try {
        operation();
        return "";
    } catch (const BasicError& error) {
        return error.what();
    }
}
