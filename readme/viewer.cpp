// The viewer's life: read the text, show the first page, scroll by the keys, and hand
// back to the title screen.
#include <algorithm>

#include "platform/dos.h"
#include "platform/dos_path.h"
#include "platform/error.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "readme/viewer.h"

namespace readme {

namespace {

// Scan codes of the keys that come as NUL and the code.
inline constexpr int SCAN_HOME = 71, SCAN_UP = 72, SCAN_PAGE_UP = 73, SCAN_LEFT = 75, SCAN_RIGHT = 77,
                     SCAN_END = 79, SCAN_DOWN = 80, SCAN_PAGE_DOWN = 81;
// A page on keeps the page's last line in sight.
inline constexpr int PAGE_STEP = PAGE_LINES - 1;

int scrolledTop(const Viewer& viewer, const std::string& key) {
    if (key == " ") return viewer.top + PAGE_STEP;
    if (key.size() != 2 || key[0] != '\0') return viewer.top;
    switch (static_cast<unsigned char>(key[1])) {
        case SCAN_UP: return viewer.top - 1;
        case SCAN_DOWN: return viewer.top + 1;
        // Left and Right page too, for a pad's d-pad.
        case SCAN_PAGE_UP: case SCAN_LEFT: return viewer.top - PAGE_STEP;
        case SCAN_PAGE_DOWN: case SCAN_RIGHT: return viewer.top + PAGE_STEP;
        case SCAN_HOME: return 1;
        case SCAN_END: return lastTop(viewer);
        default: return viewer.top;
    }
}

}  // namespace

int lastTop(const Viewer& viewer) { return std::max(1, viewer.lineCount - PAGE_LINES + 1); }

KeyAction actOnKey(Viewer& viewer, const std::string& key) {
    if (key.empty()) return KeyAction::NONE;
    if (!viewer.problem.empty()) return KeyAction::LEAVE;
    if (key == "\x1b" || key == "q" || key == "Q") return KeyAction::LEAVE;
    int top = std::clamp(scrolledTop(viewer, key), 1, lastTop(viewer));
    if (top == viewer.top) return KeyAction::NONE;
    viewer.top = top;
    return KeyAction::SCROLL;
}

void readReadme(Viewer& viewer) {
    std::string bytes;
    try {
        bytes = readDosFile(gameFolder(viewer.pc), README_FILE, MAX_TEXT_FILE_BYTES);
    } catch (const BasicError& error) {
        viewer.lineCount = 0;
        viewer.problem = std::string(error.what()) == ERR_FILE_NOT_FOUND
                             ? std::string("There is no ") + README_FILE + "\nin the game folder."
                             : std::string(README_FILE) + " cannot be read:\n" + error.what();
        return;
    }
    viewer.problem.clear();
    layOutText(viewer, bytes);
}

void startViewer(Viewer& viewer) {
    Pc& pc = viewer.pc;
    kitInit(pc, 1, 0);
    setViewerColours(viewer);
    readReadme(viewer);
    showPage(viewer);
    for (;;) {
        KeyAction action = actOnKey(viewer, inkey(pc));
        if (action == KeyAction::LEAVE) leaveViewer(viewer);
        if (action == KeyAction::SCROLL) showPage(viewer);
    }
}

void leaveViewer(Viewer& viewer) {
    attempt(FailurePolicy::SKIP, [&] { replaceProgram(viewer.pc, TITLE_PROGRAM, ""); });
    endProgram(viewer.pc, 0);
}

}  // namespace readme
