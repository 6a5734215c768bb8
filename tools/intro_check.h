#pragma once
// Checks the intro's script the way the intro reads it: its music, its text blocks, and
// frame files and actors that fit the frame table.
#include <filesystem>
#include <string>
#include <vector>

std::vector<std::string> checkIntro(const std::filesystem::path& gameDir);
