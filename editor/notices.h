#pragma once
// A notice on the screen: what went wrong and with which file, until a key is pressed.
#include <initializer_list>
#include <string>

#include "editor/editor.h"

namespace editor {

// Clears the screen, writes the lines from the top in the menus' colour, adds "Press a
// key", and waits for one key.
void showNotice(Editor& editor, std::initializer_list<std::string> lines);

}  // namespace editor
