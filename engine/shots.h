#pragma once

namespace engine {

struct Game;

void fireShot(Game& game);
void countFireCooldown(Game& game);
void updateShots(Game& game);
bool anyShotActive(const Game& game);

}  // namespace engine
