// readme: shows "readme.txt" in the game's window and goes back to the title screen.
#include "platform/pc.h"
#include "readme/viewer.h"

int main(int argc, char** argv) {
    auto pc = createPc(PROGRAM_README, argc, argv);
    return runProgram(*pc, [&] {
        readme::Viewer viewer{*pc};
        readme::startViewer(viewer);
    });
}
