/*
 * Creates the platform for the engine program and starts one game on it.
 */
#include "engine/game.h"
#include "engine/startup.h"
#include "platform/pc.h"

int main(int argc, char** argv) {
    auto pc = createPc(PROGRAM_ENGINE, argc, argv);
    return runProgram(*pc, [&] {
        engine::Game game{*pc};
        engine::startEngine(game);
    });
}
