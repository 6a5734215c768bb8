#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct Game;

// Cash, the debug text, the energy bar, the border and the exit marks on the work
// layer; energy below 0 goes on to gameOver and does not return.
void drawStatusLine(Game& game);
// "$" and the amount of a cash of 0 or more (the status line makes it so first) in units
// of 100 cents, cut as the status line shows it: written into `out` (CASH_TEXT_ROOM
// characters) with nothing to allocate; its length.
inline constexpr int CASH_TEXT_ROOM = 16;
int cashTextOf(int32_t cash, char* out);
// The same as a string.
std::string cashText(int32_t cash);

}  // namespace engine
