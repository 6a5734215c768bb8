// One screen of the viewer: a header band with the file's name and where the page is,
// a page of text with a scroll bar beside it, and a band with the keys at the foot.
#include <algorithm>

#include "platform/display.h"
#include "platform/error.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "readme/viewer.h"
#include "shared/images.h"
#include "shared/palettes.h"

namespace readme {

namespace {

// Entries of the game palette ("newpal.dat"); the same colours are set by hand when
// that file cannot be read, so the text stays readable.
struct ViewerColour {
    int entry;
    // Components run from 0 to 63, as in a VGA palette, not to 255.
    int r, g, b;
};
inline constexpr ViewerColour COLOUR_HELP{89, 44, 44, 49};
inline constexpr ViewerColour COLOUR_BODY{90, 51, 51, 56};
inline constexpr ViewerColour COLOUR_HEADING{105, 63, 58, 8};
inline constexpr ViewerColour COLOUR_NOTE{110, 63, 34, 0};
inline constexpr ViewerColour COLOUR_RULE{126, 18, 24, 36};
inline constexpr ViewerColour COLOUR_BAND{128, 6, 10, 23};
inline constexpr ViewerColour ALL_COLOURS[] = {COLOUR_HELP, COLOUR_BODY, COLOUR_HEADING,
                                               COLOUR_NOTE, COLOUR_RULE, COLOUR_BAND};

inline constexpr int MARGIN_X = 4;
inline constexpr int HEADER_BOTTOM = 10;
// A page is 21 lines of 8 rows, so text from row 14 ends at row 181, clear of the footer at 187.
inline constexpr int TEXT_TOP = 14;
inline constexpr int FOOTER_TOP = 187;
// 39 characters from x 4 end at x 315, so the two-column bar at 317 and 318 never touches the
// text. A wider line or margin must move it.
inline constexpr int BAR_X = 317;

// BODY leaves the switch and shares the return below it, so a style without a case of its own also
// gets the body colour.
int colourFor(LineStyle style) {
    switch (style) {
        case LineStyle::HEADING: return COLOUR_HEADING.entry;
        case LineStyle::RULE: return COLOUR_RULE.entry;
        case LineStyle::NOTE: return COLOUR_NOTE.entry;
        case LineStyle::BODY: break;
    }
    return COLOUR_BODY.entry;
}

// Both y1 and y2 are filled.
void fillRows(Pc& pc, int y1, int y2, int colour) {
    for (int y = y1; y <= y2; ++y) line(pc, WORK_LAYER, 0, y, SCREEN_WIDTH - 1, y, colour);
}

// Characters are 8 pixels wide. Text wider than the screen starts at the left edge instead of at a
// negative x.
void printCentred(Pc& pc, int y, std::string_view text, int colour) {
    int x = (SCREEN_WIDTH - 8 * static_cast<int>(text.size())) / 2;
    print(pc, WORK_LAYER, std::max(0, x), y, text, colour);
}

// Draws nothing when the text fits on one page. Otherwise the thumb is to the track as the page is
// to the text: with 57 lines, 168 * 21 / 57 gives 61 rows, and a very long text still gets 6.
void drawScrollBar(Viewer& viewer) {
    if (viewer.lineCount <= PAGE_LINES) return;
    Pc& pc = viewer.pc;
    const int trackTop = TEXT_TOP, trackBottom = TEXT_TOP + PAGE_LINES * 8 - 1;
    const int track = trackBottom - trackTop + 1;
    line(pc, WORK_LAYER, BAR_X + 1, trackTop, BAR_X + 1, trackBottom, COLOUR_RULE.entry);
    int thumb = std::max(6, track * PAGE_LINES / viewer.lineCount);
    int travel = track - thumb;
    // Maps top from 1..lastTop onto 0..travel, so the thumb meets the track's end exactly on the
    // last page. With 57 lines travel is 107 and lastTop 37; top 22 gives 107 * 21 / 36 = 62.
    int offset = lastTop(viewer) > 1 ? travel * (viewer.top - 1) / (lastTop(viewer) - 1) : 0;
    for (int x = BAR_X; x <= BAR_X + 1; ++x)
        line(pc, WORK_LAYER, x, trackTop + offset, x, trackTop + offset + thumb - 1, COLOUR_BODY.entry);
}

void drawText(Viewer& viewer) {
    for (int i = 0; i < PAGE_LINES; ++i) {
        // Lines are numbered from 1, so top itself is the first one drawn.
        int n = viewer.top + i;
        if (n > viewer.lineCount) break;
        const ScreenLine& l = viewer.lines.at(n);
        print(viewer.pc, WORK_LAYER, MARGIN_X, TEXT_TOP + 8 * i, l.text, colourFor(l.style));
    }
    drawScrollBar(viewer);
}

void drawProblem(Viewer& viewer) {
    Pc& pc = viewer.pc;
    int y = 72;
    size_t start = 0;
    while (start <= viewer.problem.size()) {
        // Without a further newline find gives npos, which min turns into the text's end; start
        // then passes the size and the loop stops. Two lines land at y 72 and 82, and the prompt
        // at 106.
        size_t end = std::min(viewer.problem.find('\n', start), viewer.problem.size());
        printCentred(pc, y, std::string_view(viewer.problem).substr(start, end - start), COLOUR_NOTE.entry);
        y += 10;
        start = end + 1;
    }
    printCentred(pc, y + 14, "Press any key to go back", COLOUR_BODY.entry);
}

}  // namespace

void setViewerColours(Viewer& viewer) {
    if (attempt(FailurePolicy::SKIP, [&] { loadGamePalette(viewer.pc, "newpal.dat", PaletteNumbers::INTEGERS); }))
        return;
    // Red is in the low byte, then green, then blue: the heading's 63, 58, 8 becomes 539199.
    for (const ViewerColour& c : ALL_COLOURS) setPaletteEntry(viewer.pc, c.entry, c.r + 256 * c.g + 65536 * c.b);
}

// With 57 lines, top 22 gives "22-42 of 57" and top 37 gives "37-57 of 57"; ten lines give "all
// 10". The empty text for a problem also tells showPage to title the window with the file name
// alone.
std::string positionText(const Viewer& viewer) {
    if (!viewer.problem.empty()) return "";
    int last = std::min(viewer.lineCount, viewer.top + PAGE_LINES - 1);
    if (viewer.top == 1 && last == viewer.lineCount) return "all " + std::to_string(viewer.lineCount);
    return std::to_string(viewer.top) + "-" + std::to_string(last) + " of " + std::to_string(viewer.lineCount);
}

// Everything is drawn on the work layer and copied to the screen last, so a half-drawn page is
// never shown. The bands go down before their text, which they would otherwise cover.
void showPage(Viewer& viewer) {
    Pc& pc = viewer.pc;
    clearLayer(pc, WORK_LAYER, 0);
    fillRows(pc, 0, HEADER_BOTTOM, COLOUR_BAND.entry);
    print(pc, WORK_LAYER, MARGIN_X, 2, README_FILE, COLOUR_HEADING.entry);
    std::string where = positionText(viewer);
    print(pc, WORK_LAYER, SCREEN_WIDTH - MARGIN_X - 8 * static_cast<int>(where.size()), 2, where, COLOUR_HELP.entry);
    if (viewer.problem.empty()) drawText(viewer);
    else drawProblem(viewer);
    fillRows(pc, FOOTER_TOP, SCREEN_HEIGHT - 1, COLOUR_BAND.entry);
    // Must agree with actOnKey, where any key leaves once problem is set.
    const char* keys = viewer.problem.empty() ? "\x18\x19 PgUp PgDn Home End    Esc: back" : "Any key: back";
    print(pc, WORK_LAYER, MARGIN_X, FOOTER_TOP + 3, keys, COLOUR_HELP.entry);
    setTitleLine(pc, where.empty() ? std::string(README_FILE) : std::string(README_FILE) + "  " + where);
    copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
}

}  // namespace readme
