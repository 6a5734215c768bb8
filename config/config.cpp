// The settings program's life: read the files, show the menu, act on the keys, and hand
// back to the title screen.
#include "config/config.h"
#include "platform/dos.h"
#include "platform/error.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/pc.h"

namespace config {

void startConfig(ConfigProgram& config) {
    Pc& pc = config.pc;
    kitInit(pc, 1, 0);
    setConfigColours(config);
    readSettingsFiles(config);
    showScreen(config);
    for (;;) {
        std::string key = inkey(pc);
        if (stillReleasing(config)) continue;  // the key just bound, repeating
        KeyAction action = config.capture != Capture::NONE ? pollCapture(config, key) : actOnKey(config, key);
        if (action == KeyAction::LEAVE) leaveConfig(config);
        if (action == KeyAction::REDRAW) showScreen(config);
    }
}

void leaveConfig(ConfigProgram& config) {
    attempt(FailurePolicy::SKIP, [&] { replaceProgram(config.pc, TITLE_PROGRAM, ""); });
    endProgram(config.pc, 0);
}

}  // namespace config
