#pragma once
// Room files: "test.dat", or a room of the level, written whole from the room and read
// back into it.
#include <string>

#include "editor/editor.h"

struct RecordFile;

namespace editor {

inline constexpr const char* ROOM_FILE = "test.dat";

// The records the editor writes for its room: every object section with the chosen
// picture names, then "[edges]" when the room has one.
RoomFile roomFileOf(const Editor& editor);
// Writes "test.dat" (a failure stops the program).
void saveRoom(Editor& editor);
// Writes the room under a DOS name; failures are the caller's.
void saveRoomFile(Editor& editor, const std::string& dosName);

// Reads "test.dat" into the room: objects are stored from slot 1 on, slots past a
// section's count keep what they held, picture lists are read over; the backdrop, the
// music (by its name in the catalogue) and "[edges]" are the file's. A file that cannot
// be read leaves the room as it was and says why on the screen until a key is pressed.
void openRoom(Editor& editor);
// The same for any DOS name; false when the file could not be read.
bool openRoomFile(Editor& editor, const std::string& dosName);
// The reading itself, into a room of the caller's; a failure is raised where it
// happens. backdropRead tells whether the file had a "[backround]" section.
void readRoomInto(const Editor& editor, RecordFile& file, EditorRoom& room, bool& backdropRead);

}  // namespace editor
