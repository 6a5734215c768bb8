#pragma once
// Rooms of the level the game folder plays: opened and saved by their map position,
// under the level's room folder and the name the game gives them.
#include <string>

#include "editor/editor.h"
#include "shared/level_file.h"

namespace editor {

// The level the game plays: the name "temp\null." holds, or "level.dat".
std::string playedLevelName(Editor& editor);
// Reads that level; a failure is raised.
LevelFile readPlayedLevel(Editor& editor, const std::string& name);
// The file the game reads for a map position: the level's first room at its start
// position, "room" + column + row + ".dat" elsewhere, in the level's room folder.
std::string levelRoomFile(const LevelInfo& level, int column, int row);

// The level room screen of the main menu: the map, a column and a row, then "1" opens
// that room and "2" saves the room there; "0" or Escape go back. A level or room that
// cannot be read or written is said on the screen until a key is pressed.
void levelRoom(Editor& editor);

}  // namespace editor
