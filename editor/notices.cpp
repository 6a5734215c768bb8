/*
 * Shows the given lines as a message on a cleared screen and holds the program until a key is
 * pressed.
 */
#include "editor/notices.h"

#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"

namespace editor {

void showNotice(Editor& editor, std::initializer_list<std::string> lines) {
    Pc& pc = editor.pc;
    clearScreenText(pc);
    setTextColour(pc, TEXT_COLOUR);
    locate(pc, 1, 1);
    for (const std::string& line : lines) {
        consolePrint(pc, line);
        consoleNewLine(pc);
    }
    consoleNewLine(pc);
    consolePrint(pc, "Press a key");
    presentScreen(pc);
    // Polls, since inkey returns an empty string while no key waits.
    while (inkey(pc).empty()) {
    }
}

}  // namespace editor
