#pragma once
// The title's animated sprites: they move as the game's baddies do and touch nothing.
#include "intro/intro.h"

namespace intro {

void moveActor(IntroActor& actor);
void moveActors(Intro& intro);
void drawActors(Intro& intro);

}  // namespace intro
