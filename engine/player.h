#pragma once
#include "engine/game.h"

namespace engine {

// One step of the player: the baddie contact, the room exit, the move and the block test.
void stepPlayer(Game& game, StepDirection direction);
void applyGravity(Game& game);
void handleKeys(Game& game);
void moveUp(Game& game);
void moveDown(Game& game);
void moveLeft(Game& game);
void moveRight(Game& game);
// At an edge opening in the step's direction with a room beyond: moves the player
// across, switches the room and throws RoomSwitched.
void checkRoomExit(Game& game, StepDirection direction);

// Scan codes of the keys the game reads.
inline constexpr int KEY_ENTER = 28;
inline constexpr int KEY_SPACE = 57;
inline constexpr int KEY_RIGHT = 77;
inline constexpr int KEY_DOWN = 80;
inline constexpr int KEY_UP = 72;
inline constexpr int KEY_LEFT = 75;
inline constexpr int KEY_HOME = 71;
inline constexpr int KEY_PGUP = 73;
inline constexpr int KEY_PGDN = 81;
inline constexpr int KEY_END = 79;
inline constexpr int KEY_Q = 16;

}  // namespace engine
