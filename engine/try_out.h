#pragma once
// A room tried from the editor. Without the editor's "temp\tryout." the game is what it
// always is; with it, the game starts in the room it names and, when the player quits
// or the game is over, hands back to the editor instead of ending.
#include <string>

namespace engine {

struct Game;

// Reads and takes away "temp\tryout." (after the level is read): the room stands at
// its map position, and the player starts where the editor says.
void startTryOut(Game& game);
// The file loadRoom reads for the current room: the tried one at its position, else
// the level's room folder and the room's file name.
std::string roomFileOf(const Game& game);
// Leaves "temp\tryback." and starts the editor in place of the game; returns only when
// the editor cannot be started. The music is stopped and the kit closed by then.
void endTryOut(Game& game, const char* ending);
// Game over during a try: no name is asked and no result written, since a try is no
// game to score; the editor comes back. Returns only when it cannot be started.
void endTryOutAtGameOver(Game& game);

}  // namespace engine
