#pragma once
// The player's shots. How one flies against the room's blocks is told apart from the
// game's tables, so the level checker follows a shot by the game's own rules.

namespace engine {

struct Game;
struct Player;
struct RoomContent;
struct Shot;

void fireShot(Game& game);
void countFireCooldown(Game& game);
void updateShots(Game& game);
bool anyShotActive(const Game& game);

// A shot leaving the player: at the feet, 20 pixels ahead when facing right.
void aimShot(Shot& shot, const Player& player);
// Eight pixels along the shot's way; it ends beyond x 1..300.
void advanceShot(Shot& shot);
// Whether the shot's 10 x 10 box meets a block's 20 x 20 one, which stops it.
bool shotMeetsBlock(const RoomContent& room, const Shot& shot);

}  // namespace engine
