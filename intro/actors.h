#pragma once
// The title's animated sprites: they move as the game's baddies do and touch nothing.
#include "intro/intro.h"

void moveActor(IntroActor& actor);
void moveActors(Intro& intro);
void drawActors(Intro& intro);
