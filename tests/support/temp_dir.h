#pragma once
// A fresh directory of its own for one test, removed with it.
#include <filesystem>
#include <string>

struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Writes a file (host name relative to the directory, folders made) and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // The directory as a DOS prefix relative to the test's cwd ("..\..\tmp\x\").
    std::string dosPrefix() const;
};
using TempFolder = TempDir;
