#pragma once
// The editor's start-up: palette, catalogue, choice and loading of pictures, then menus.
#include "editor/editor.h"

namespace editor {

// Runs the whole start-up and then the menus, until the author ends the program.
[[noreturn]] void startEditor(Editor& editor);

}  // namespace editor
