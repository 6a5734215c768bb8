#pragma once
// The room file "test.dat": written whole from the room, read back into it.
#include "editor/editor.h"

namespace editor {

inline constexpr const char* ROOM_FILE = "test.dat";

// Writes every section of the room with the chosen picture names.
void saveRoom(Editor& editor);
// Reads "test.dat" into the room's tables; objects are stored from slot 1 on, and slots
// past a section's count keep what they held. Picture lists are read over.
void openRoom(Editor& editor);

}  // namespace editor
