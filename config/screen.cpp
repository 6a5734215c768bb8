// One screen of the settings program: a header band with the page's name, the rows with
// the chosen one marked, a hint about it, notes, and the keys at the foot.
#include <algorithm>

#include "config/config.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/images.h"
#include "shared/palettes.h"

namespace config {

namespace {

// Entries of the game palette ("newpal.dat"); the same colours are set by hand when
// that file cannot be read, so the menu stays readable.
struct ConfigColour {
    int entry;
    int r, g, b;
};
inline constexpr ConfigColour COLOUR_HELP{89, 44, 44, 49};
inline constexpr ConfigColour COLOUR_BODY{90, 51, 51, 56};
inline constexpr ConfigColour COLOUR_BRIGHT{91, 58, 58, 63};
inline constexpr ConfigColour COLOUR_HEADING{105, 63, 58, 8};
inline constexpr ConfigColour COLOUR_NOTE{110, 63, 34, 0};
inline constexpr ConfigColour COLOUR_BAND{128, 6, 10, 23};
inline constexpr ConfigColour COLOUR_CHOSEN{129, 10, 15, 29};
// setConfigColours walks this list when the palette file cannot be loaded, so a new colour has to
// be added here as well as above.
inline constexpr ConfigColour ALL_COLOURS[] = {COLOUR_HELP, COLOUR_BODY,  COLOUR_BRIGHT, COLOUR_HEADING,
                                               COLOUR_NOTE, COLOUR_BAND, COLOUR_CHOSEN};

inline constexpr int MARGIN_X = 4;
inline constexpr int LABEL_X = 16;
inline constexpr int VALUE_X = 176;  // VALUE_COLUMNS below counts from here
inline constexpr int HEADER_BOTTOM = 10;
inline constexpr int ROWS_TOP = 22;
inline constexpr int ROW_HEIGHT = 10;
// The 176 repeats VALUE_X, so the two change together; on a screen 320 pixels wide this gives 144
// / 8 = 18 characters.
inline constexpr int VALUE_COLUMNS = (SCREEN_WIDTH - 176) / 8;
inline constexpr int FOOTER_TOP = 187;
inline constexpr int COLUMNS = 39;

void fillRows(Pc& pc, int y1, int y2, int colour) {
    for (int y = y1; y <= y2; ++y) line(pc, WORK_LAYER, 0, y, SCREEN_WIDTH - 1, y, colour);
}

// The text in lines of the screen's width, broken at spaces.
std::vector<std::string> wrapped(const std::string& text, int columns) {
    std::vector<std::string> lines;
    std::string rest = text;
    while (static_cast<int>(rest.size()) > columns) {
        // The search starts at index columns, one past the last character that fits, so a word
        // ending exactly at the edge stays whole: "ab cd" in 2 columns gives "ab" and "cd". A word
        // longer than the line is cut at the edge, which also keeps cut above 0, so each pass
        // shortens the text.
        size_t cut = rest.rfind(' ', static_cast<size_t>(columns));
        if (cut == std::string::npos || cut == 0) cut = static_cast<size_t>(columns);
        lines.push_back(rest.substr(0, cut));
        // When only spaces are left the search gives npos, which min turns into the size, so
        // substr gets a valid start and rest becomes empty.
        rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(' ', cut)));
    }
    if (!rest.empty()) lines.push_back(rest);
    return lines;
}

const char* pageTitle(Page page) {
    switch (page) {
        case Page::GAME: return "SETTINGS - GAME";
        case Page::GRAPHICS: return "SETTINGS - GRAPHICS";
        case Page::KEYBOARD: return "SETTINGS - KEYBOARD";
        case Page::PAD: return "SETTINGS - PAD";
        case Page::MAIN: break;
    }
    return "SETTINGS";
}

const char* footerKeys(const ConfigProgram& config) {
    if (config.capture != Capture::NONE) return "Press it now       Esc: keep it";
    switch (config.page) {
        case Page::MAIN: return "\x18\x19 choose  Enter open  Esc leave";
        case Page::KEYBOARD:
        case Page::PAD: return "\x18\x19 choose  Enter set  Esc back";
        default: break;
    }
    // The codes 18 to 1b are arrows in the PC's character set. The space after \x1a has to stay:
    // without it the c of "change" would be read as another hex digit.
    return "\x18\x19 choose  \x1b\x1a change  Esc back";
}

// A value too long for its column ends in "..." where it is cut.
std::string fitted(std::string value) {
    if (static_cast<int>(value.size()) > VALUE_COLUMNS) value = value.substr(0, VALUE_COLUMNS - 3) + "...";
    return value;
}

void drawRows(ConfigProgram& config) {
    Pc& pc = config.pc;
    for (int r = 1; r <= rowCount(config.page); ++r) {
        const MenuRow row = rowAt(config.page, r);
        const int y = ROWS_TOP + ROW_HEIGHT * (r - 1);
        const bool chosen = r == config.selected;
        if (chosen) {
            // The band is as high as ROW_HEIGHT, so neighbouring bands meet without overlapping:
            // row 1 has its text at 22 and its band at 21 to 30, and row 2's band starts at 31.
            fillRows(pc, y - 1, y + 8, COLOUR_CHOSEN.entry);
            print(pc, WORK_LAYER, MARGIN_X, y, "\x10", COLOUR_HEADING.entry);
        }
        print(pc, WORK_LAYER, LABEL_X, y, row.label, chosen ? COLOUR_BRIGHT.entry : COLOUR_BODY.entry);
        std::string value = fitted(valueText(config, row));
        // The colour is picked from the real value before "?" replaces it, so a waiting row that
        // held "none" keeps the note colour.
        int colour = value == "none" ? COLOUR_NOTE.entry : chosen ? COLOUR_HEADING.entry : COLOUR_HELP.entry;
        if (chosen && config.capture != Capture::NONE) value = "?";
        print(pc, WORK_LAYER, VALUE_X, y, value, colour);
    }
    int y = ROWS_TOP + ROW_HEIGHT * rowCount(config.page) + 8;
    const int hintColour = config.capture != Capture::NONE ? COLOUR_HEADING.entry : COLOUR_HELP.entry;
    // One column fewer than the notes get, because the hint starts at LABEL_X: 16 + 38 * 8 = 320.
    for (const std::string& l : wrapped(hintText(config, chosenRow(config)), COLUMNS - 1)) {
        print(pc, WORK_LAYER, LABEL_X, y, l, hintColour);
        y += 10;
    }
}

void drawNotes(ConfigProgram& config) {
    std::vector<std::string> lines;
    for (int i = 1; i <= config.noteCount; ++i)
        for (const std::string& l : wrapped(config.notes.at(i), COLUMNS)) lines.push_back(l);
    // The block is placed from its foot and grows upwards: two lines start at 187 - 3 - 20 = 164
    // and at 174.
    int y = FOOTER_TOP - 3 - 10 * static_cast<int>(lines.size());
    for (const std::string& l : lines) {
        print(config.pc, WORK_LAYER, MARGIN_X, y, l, COLOUR_NOTE.entry);
        y += 10;
    }
}

}  // namespace

void setConfigColours(ConfigProgram& config) {
    if (attempt(FailurePolicy::SKIP, [&] { loadGamePalette(config.pc, "newpal.dat", PaletteNumbers::INTEGERS); }))
        return;
    // Red is the low byte, then green, then blue: COLOUR_HELP becomes 44 + 256 * 44 + 65536 * 49 =
    // 3222572.
    for (const ConfigColour& c : ALL_COLOURS) setPaletteEntry(config.pc, c.entry, c.r + 256 * c.g + 65536 * c.b);
}

// The page is built on WORK_LAYER and copied once at the end, so no half-drawn state reaches
// SCREEN_LAYER.
void showScreen(ConfigProgram& config) {
    Pc& pc = config.pc;
    clearLayer(pc, WORK_LAYER, 0);
    fillRows(pc, 0, HEADER_BOTTOM, COLOUR_BAND.entry);
    print(pc, WORK_LAYER, MARGIN_X, 2, pageTitle(config.page), COLOUR_HEADING.entry);
    if (config.changed) print(pc, WORK_LAYER, SCREEN_WIDTH - MARGIN_X - 8 * 7, 2, "changed", COLOUR_NOTE.entry);
    drawRows(config);
    drawNotes(config);
    // Drawn after the rows and notes, so text reaching down this far is covered before the keys
    // are printed.
    fillRows(pc, FOOTER_TOP, SCREEN_HEIGHT - 1, COLOUR_BAND.entry);
    print(pc, WORK_LAYER, MARGIN_X, FOOTER_TOP + 3, footerKeys(config), COLOUR_HELP.entry);
    setTitleLine(pc, pageTitle(config.page));
    copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
}

}  // namespace config
