#pragma once
// The readme viewer: "readme.txt" laid out in lines of the 8 x 8 font, a page of them on
// the screen, scrolled by the keys; Escape or Q goes back to the title screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table.h"

struct Pc;

namespace readme {

inline constexpr const char* README_FILE = "readme.txt";
inline constexpr const char* TITLE_PROGRAM = "QVintro.Exe";

inline constexpr int TEXT_COLUMNS = 39;   // characters of a screen line
inline constexpr int PAGE_LINES = 21;     // screen lines a page shows
inline constexpr int MAX_SCREEN_LINES = 6000;
// More of a file than a readme ever holds is not read at all.
inline constexpr size_t MAX_README_BYTES = 256 * 1024;

// How a screen line is drawn: the colour says what the line is to the reader.
enum class LineStyle : uint8_t { BODY, HEADING, RULE, NOTE };

struct ScreenLine {
    std::string text;
    LineStyle style = LineStyle::BODY;
};

struct Viewer {
    Pc& pc;
    Table<ScreenLine, MAX_SCREEN_LINES> lines;
    int lineCount = 0;
    int top = 1;          // the first line shown
    std::string problem;  // why there is no text to show; "" when there is

    explicit Viewer(Pc& p) : pc(p) {}
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
};

// text_layout.cpp — the file's bytes as screen lines: DOS line ends, Ctrl-Z ending the
// text, tabs to stops of 8, long lines wrapped at a space with a hanging indent. Lines
// beyond the table are left out, with a last line that says so; blank lines at the end too.
void layOutText(Viewer& viewer, std::string_view bytes);
// Where the second column of a row of a two-column table starts (an indented line with
// a gap of two spaces: "  Enter   fire"); 0 for any other line. A wrapped row keeps its
// second column's indent, or moves that column below the first when it is too narrow.
int secondColumn(std::string_view line);

// page.cpp — the colours, and one whole screen drawn and shown as a frame.
void setViewerColours(Viewer& viewer);
void showPage(Viewer& viewer);
// "lines 22-42 of 57", or what the header says instead.
std::string positionText(const Viewer& viewer);

// viewer.cpp
enum class KeyAction { NONE, SCROLL, LEAVE };
// What a key from the keyboard buffer does; a scroll moves top within its bounds.
KeyAction actOnKey(Viewer& viewer, const std::string& key);
// The highest first line: the last page ends at the last line.
int lastTop(const Viewer& viewer);
// Reads "readme.txt" into lines, or sets problem.
void readReadme(Viewer& viewer);
[[noreturn]] void startViewer(Viewer& viewer);
// Back to the title screen; when it cannot be started the viewer simply ends.
[[noreturn]] void leaveViewer(Viewer& viewer);

}  // namespace readme
