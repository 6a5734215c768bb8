// The 80 x 25 text screen that "mode 80" switches to: what the command processor prints
// is written to it as a terminal writes, scrolling at the bottom.
#include <cstring>

#include "pc_internal.h"

void enterTextScreen(Pc& pc) {
    DisplayState& d = pc.display;
    d.textMode = true;
    d.textCells.fill(' ');
    d.textRow = 0;
    d.textColumn = 0;
    d.textVersion += 1;
    presentNow(pc);
}

void writeTextScreen(Pc& pc, std::string_view text) {
    DisplayState& d = pc.display;
    if (!d.textMode) return;
    for (char ch : text) {
        if (ch == '\r') {
            d.textColumn = 0;
            continue;
        }
        if (ch != '\n') {
            d.textCells[static_cast<size_t>(d.textRow * TEXT_SCREEN_COLUMNS + d.textColumn)] = static_cast<uint8_t>(ch);
            if (++d.textColumn < TEXT_SCREEN_COLUMNS) continue;
        }
        d.textColumn = 0;
        if (++d.textRow == TEXT_SCREEN_ROWS) {
            std::memmove(d.textCells.data(), d.textCells.data() + TEXT_SCREEN_COLUMNS,
                         TEXT_SCREEN_COLUMNS * (TEXT_SCREEN_ROWS - 1));
            std::memset(d.textCells.data() + TEXT_SCREEN_COLUMNS * (TEXT_SCREEN_ROWS - 1), ' ', TEXT_SCREEN_COLUMNS);
            d.textRow = TEXT_SCREEN_ROWS - 1;
        }
    }
    d.textVersion += 1;
    presentNow(pc);
}
