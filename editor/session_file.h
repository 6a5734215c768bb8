#pragma once
// The editor's session, kept in "temp\editing." while the game tries a room: the
// pictures chosen, the room with every slot (free ones too, since their fields carry
// on), the file it belongs to and the browsers' places, so that the editor comes back
// exactly as it was.
#include "editor/editor.h"

struct RecordFile;

namespace editor {

inline constexpr const char* SESSION_FILE = "temp\\editing.";

void writeSession(RecordFile& file, const Editor& editor);
// Reads a session written by writeSession into the editor; a failure is raised and
// leaves the editor part filled (the caller starts afresh then).
void readSession(RecordFile& file, Editor& editor);

}  // namespace editor
