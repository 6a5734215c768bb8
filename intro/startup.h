#pragma once
// The intro's start-up: the palette, the backdrop, the settings, the script, the stars
// and the high scores, ending in the title loop.
#include "intro/intro.h"

namespace intro {

// The whole start-up; ends in the title loop and never returns.
void startIntro(Intro& intro);
void setIntroPalette(Intro& intro);
void setRandomColours(Intro& intro);

}  // namespace intro
