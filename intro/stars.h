#pragma once
// The title's drifting star field.
#include "intro/intro.h"

void respawnStar(Intro& intro, int s);
void makeStars(Intro& intro);
void drawStars(Intro& intro);
