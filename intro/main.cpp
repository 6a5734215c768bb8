// QVintro: the title screen and launcher.
#include "intro/intro.h"
#include "intro/launch.h"
#include "intro/startup.h"
#include "platform/pc.h"

// Builds the machine, then runs the whole intro inside runProgram, with the pad keys set before
// the state exists.
int main(int argc, char** argv) {
    auto pc = createPc(PROGRAM_INTRO, argc, argv);
    return runProgram(*pc, [&] {
        intro::preferTitlePadKeys(*pc);
        intro::Intro state{*pc};
        intro::startIntro(state);
    });
}
