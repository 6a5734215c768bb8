// config: the player's settings as a menu, saved for the title screen and the game.
#include "config/config.h"
#include "platform/pc.h"

int main(int argc, char** argv) {
    auto pc = createPc(PROGRAM_CONFIG, argc, argv);
    return runProgram(*pc, [&] {
        config::ConfigProgram settings{*pc};
        config::startConfig(settings);
    });
}
