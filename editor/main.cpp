/*
 * Creates the Pc for PROGRAM_ROOM and runs the editor, its state on the heap, inside runProgram.
 */
#include <memory>

#include "editor/editor.h"
#include "editor/startup.h"
#include "platform/pc.h"

int main(int argc, char** argv) {
    auto pc = createPc(PROGRAM_ROOM, argc, argv);
    return runProgram(*pc, [&] {
        auto editor = std::make_unique<editor::Editor>(*pc);
        editor::startEditor(*editor);
    });
}
