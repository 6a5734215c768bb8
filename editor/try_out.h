#pragma once
// Trying the room in the game: the room is saved, the game plays it at its place on the
// level's map, and the editor comes back as it was when the game ends.
#include "editor/editor.h"

namespace editor {

// The try screen of the main menu: the room with its edge marks and the player where
// the game will start it (8 2 4 6 or the arrows move it, L puts it at the level's start);
// Enter saves the room and hands over to the game; "0" or Escape go back.
void tryRoom(Editor& editor);

// At start-up: when the game has handed back ("temp\tryback."), restores the session
// the try left and returns true; the pictures are then loaded, not chosen. Without that
// file, or with a session that cannot be read, false: the ordinary start-up follows.
bool resumeAfterTry(Editor& editor);

// The player's start position as the try screen keeps it: within the game's limits.
void stepTryPosition(int16_t& x, int16_t& y, char digit);

}  // namespace editor
