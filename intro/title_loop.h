#pragma once
// The endless title loop.
#include "intro/intro.h"

namespace intro {

// One pass: composes and shows one frame; a menu key leaves through launchChoice.
void runTitleFrame(Intro& intro);
[[noreturn]] void runTitleLoop(Intro& intro);

}  // namespace intro
