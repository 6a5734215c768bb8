#pragma once
// Checks a built game directory the way a player would find its faults: rooms missing
// from the map, openings that lead nowhere or have no way back, tables overfilled,
// images too large for their slots, places where the player would be stuck, rooms,
// openings and pick-ups no way from the start reaches, and doors that let the player in
// on the way of a baddie; and warns of rooms where the blocks underfoot stop most shots.
#include <filesystem>
#include <string>
#include <vector>

// The problems found, each one line naming the file; empty when the level is sound.
std::vector<std::string> checkLevel(const std::filesystem::path& gameDir, const std::string& levelFile = "level.dat");

// The problems, and what a player would find hard though the level works: a room with
// something to shoot where from most places to stand the blocks underfoot stop every
// shot before it is seen.
struct LevelReview {
    std::vector<std::string> problems, warnings;
};
LevelReview reviewLevel(const std::filesystem::path& gameDir, const std::string& levelFile = "level.dat");
