#pragma once
// The game's main loop: one pass per displayed frame, paced by the busy count of
// "timer.dat".
#include <cstdint>

namespace engine {

struct Game;

// Passes until the program ends; a room crossing starts a new pass in the new room.
[[noreturn]] void runMainLoop(Game& game);
// One pass of the main loop. Throws RoomSwitched when a step crossed into another room.
void runPass(Game& game);

// The number of empty iterations of a pass's delay: the low 16 bits of timerValue * 4,
// taken as signed, so 8192 and up wrap.
int pacingCount(int32_t timerValue);
void runPacingDelay(Game& game);

}  // namespace engine
