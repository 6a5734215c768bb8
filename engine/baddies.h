#pragma once

namespace engine {

struct Baddie;
struct Game;

void dropFallingBaddies(Game& game);
void moveBaddies(Game& game);
void moveBaddie(Game& game, int i);
// One baddie's animation step and move within its box, by its move type.
void moveBaddie(Baddie& baddie);
// The wide contact test before every player step, at the position before the step.
void checkBaddieContact(Game& game);
// The close contact test of checkTouches.
void checkBaddieTouches(Game& game);
void touchBaddie(Game& game, int i, bool withSound);

}  // namespace engine
