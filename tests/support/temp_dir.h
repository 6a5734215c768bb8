#pragma once
// A fresh folder of its own for one test, removed with it. It serves as a game folder:
// a PC or a tool is pointed at it, so no test changes its own current directory.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/error.h"

struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes a file (host name relative to the folder, "/" separators, folders made) and
    // returns its host path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // Writes a file and gives its DOS name in the folder (backslashes for "/").
    std::string put(const std::string& name, const std::string& bytes) const;
    // The lines joined with CR LF, each ended by one.
    void writeLines(const std::string& name, const std::vector<std::string>& lines) const;
    // A file the owner may run.
    void writeExecutable(const std::string& name, const std::string& bytes) const;
    void copyProgram(const std::string& from, const std::string& name) const;
    // The file's bytes, "<missing>" when there is none.
    std::string read(const std::string& name) const;
    bool has(const std::string& name) const;
    // Every name in the folder (or a folder below it), not deeper.
    std::set<std::string> names(const std::string& sub = "") const;
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    // The folder as the game folder DOS names are taken in.
    GameFolder folder() const { return GameFolder{path.string()}; }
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

// The same as a person reads it: the message and the DOS file it names ("File not
// found: rooms\room0302.dat").
template <class F>
std::string namedFailureOf(F&& operation) {
    try {
        operation();
        return "";
    } catch (const BasicError& error) {
        return failureText(error);
    }
}

// What a check returns, or "error: <message>" when it failed.
template <class F>
std::string textOf(F&& check) {
    try {
        return check();
    } catch (const BasicError& error) {
        return std::string("error: ") + error.what();
    }
}
