#pragma once
// Turns the demo game's sources (content/) into a game directory the programs run in.
#include <filesystem>
#include <string>
#include <vector>

struct BuildOptions {
    // Files a player's machine changes (the high-score table, the settings) are written
    // only when missing, so a rebuild keeps a player's scores; tests ask for all.
    bool overwritePlayerFiles = false;
};

// Returns the DOS names written, in the order written. A source mistake is a SourceError
// naming the file and line.
std::vector<std::string> buildGame(const std::filesystem::path& contentDir, const std::filesystem::path& gameDir,
                                   const BuildOptions& options = {});
