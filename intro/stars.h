#pragma once
// The title's drifting star field.
#include "intro/intro.h"

namespace intro {

void respawnStar(Intro& intro, int s);
void makeStars(Intro& intro);
void drawStars(Intro& intro);

}  // namespace intro
