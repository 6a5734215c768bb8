#pragma once
#include <string>

namespace engine {

struct Game;

// Reads the level description, sets the start position, energy and first room, clears
// the visited grid and loads the player, shot and sparkle frames.
void loadLevel(Game& game, const std::string& levelFileName);
// The level's file name from "temp\null.", "level.dat" when it is empty or missing.
std::string readLevelFileName(Game& game);
// True when the map holds a room at (column, row); nothing outside the map does.
bool roomExists(const Game& game, int column, int row);

}  // namespace engine
