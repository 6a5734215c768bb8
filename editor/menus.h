#pragma once
// The three text menus and the delete walk.
#include "editor/canvas.h"
#include "editor/editor.h"

namespace editor {

inline constexpr const char* CREDIT_LINE = "Rooms for Brannoch";

// The title screen and main menu; runs until the author ends the program.
[[noreturn]] void mainMenu(Editor& editor);
// The edit menu; returns when the author asks for the main menu.
void editMenu(Editor& editor);
// The delete menu; returns when the author asks for the main menu.
void deleteMenu(Editor& editor);

// Walks over the slots in use of one table, outlining each and freeing it on "y".
template <class T, int N>
PlacingEnd deleteItems(Editor& editor, Table<T, N>& table, int width, int height, bool blocks);

// The outline of a rectangle drawn on the screen, clipped to it.
void drawOutline(uint8_t* screen, int x, int y, int width, int height, uint8_t colour);

}  // namespace editor
