#pragma once
// Finding and reading the files of a built game directory the way the programs name
// them, for the checkers.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A DOS name: case-insensitive components, a trailing point meaning no extension.
std::optional<std::filesystem::path> findFile(const std::filesystem::path& gameDir, const std::string& dosName);
std::string readAll(const std::filesystem::path& file);
std::string lower(std::string text);

// The music driver's file for a name: ".MID" added when the name has no point.
std::string musicFileName(const std::string& name);

// What is wrong with a backdrop (base name without extension): its picture and its
// 83-entry palette of 6-bit colours.
std::vector<std::string> checkBackdrop(const std::filesystem::path& gameDir, const std::string& base);
