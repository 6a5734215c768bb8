#pragma once
// The two browsers of the edit menu: the room's backdrop picture and its music.
#include <string>

#include "editor/editor.h"

namespace editor {

void chooseBackdrop(Editor& editor);
void chooseMusic(Editor& editor);

// Loads a backdrop of the catalogue into backdropPicture and palette entries 0 to 82;
// a missing or bad file is raised.
void loadBackdropFiles(Editor& editor, const std::string& name);
// Shows the room's own backdrop behind it, as an opened room names it: none is black.
// A backdrop that cannot be loaded leaves the room on black and says so on the screen.
void showRoomBackdrop(Editor& editor);

}  // namespace editor
