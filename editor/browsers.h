#pragma once
// The two browsers of the edit menu: the room's backdrop picture and its music.
#include "editor/editor.h"

namespace editor {

void chooseBackdrop(Editor& editor);
void chooseMusic(Editor& editor);

}  // namespace editor
