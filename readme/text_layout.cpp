// "readme.txt" as lines of the screen: a text written for an 80-column screen is wrapped
// to the window's 39 columns so that every word is seen and the tables still line up.
#include <algorithm>

#include "readme/viewer.h"

namespace readme {

namespace {

inline constexpr char END_OF_TEXT = 0x1A;  // DOS text ends at Ctrl-Z
inline constexpr int TAB_STOP = 8;
// A hanging indent deeper than this leaves too little of the line to read.
inline constexpr size_t MAX_HANGING_INDENT = 24;
// A table's second column narrower than this is set below the first, this much further in.
inline constexpr int MIN_SECOND_COLUMN = 20;
inline constexpr size_t SECOND_COLUMN_STEP = 4;

size_t leadingSpaces(std::string_view line) {
    size_t lead = line.find_first_not_of(' ');
    return lead == std::string_view::npos ? line.size() : lead;
}

// Tabs to their stops, control characters as spaces, no trailing spaces.
std::string cleanLine(std::string_view raw) {
    std::string line;
    for (char c : raw) {
        if (c == '\r') continue;
        if (c == '\t') {
            do line += ' ';
            while (line.size() % TAB_STOP != 0);
        } else {
            line += static_cast<unsigned char>(c) < 32 ? ' ' : c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// Headings are lines in capitals at the left margin; rules are lines of one mark.
LineStyle styleOf(const std::string& line) {
    if (line.size() >= 3 && line.find_first_not_of(line[0]) == std::string::npos &&
        std::string_view("=-*_~#").find(line[0]) != std::string_view::npos)
        return LineStyle::RULE;
    if (line.empty() || line[0] == ' ') return LineStyle::BODY;
    int letters = 0;
    for (char c : line) {
        if (c >= 'a' && c <= 'z') return LineStyle::BODY;
        letters += c >= 'A' && c <= 'Z';
    }
    return letters >= 2 ? LineStyle::HEADING : LineStyle::BODY;
}

// False once the table is full; the last entry then says the rest is left out.
bool addLine(Viewer& viewer, std::string text, LineStyle style) {
    if (viewer.lineCount >= MAX_SCREEN_LINES) return false;
    if (viewer.lineCount == MAX_SCREEN_LINES - 1) {
        viewer.lines.at(++viewer.lineCount) = {"(the rest is too long to show)", LineStyle::NOTE};
        return false;
    }
    viewer.lines.at(++viewer.lineCount) = {std::move(text), style};
    return true;
}

// Wraps a line at spaces; the lines after the first start with indent spaces.
bool wrapLine(Viewer& viewer, const std::string& line, size_t indent, LineStyle style) {
    std::string rest = line;
    std::string prefix;
    for (;;) {
        size_t room = TEXT_COLUMNS - prefix.size();
        if (rest.size() <= room) return addLine(viewer, prefix + rest, style);
        // The last space that leaves a word on this line; a word longer than the line is cut.
        size_t cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut <= leadingSpaces(rest)) cut = room;
        std::string piece = rest.substr(0, cut);
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        if (!addLine(viewer, prefix + piece, style)) return false;
        rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(' ', cut)));
        if (rest.empty()) return true;
        prefix.assign(indent, ' ');
    }
}

bool addWrapped(Viewer& viewer, const std::string& line) {
    LineStyle style = styleOf(line);
    if (line.size() <= static_cast<size_t>(TEXT_COLUMNS)) return addLine(viewer, line, style);
    size_t lead = leadingSpaces(line);
    size_t second = static_cast<size_t>(secondColumn(line));
    if (second == 0) return wrapLine(viewer, line, lead <= MAX_HANGING_INDENT ? lead : 0, style);
    if (second <= static_cast<size_t>(TEXT_COLUMNS - MIN_SECOND_COLUMN)) return wrapLine(viewer, line, second, style);
    // The second column would be too narrow beside the first: it goes below it, indented.
    if (!wrapLine(viewer, line.substr(0, line.find("  ", lead)), lead, style)) return false;
    size_t indent = std::min(lead + SECOND_COLUMN_STEP, MAX_HANGING_INDENT);
    return wrapLine(viewer, std::string(indent, ' ') + line.substr(second), indent, style);
}

}  // namespace

int secondColumn(std::string_view line) {
    size_t lead = leadingSpaces(line);
    if (lead == 0) return 0;
    size_t gap = line.find("  ", lead);
    if (gap == std::string_view::npos) return 0;
    size_t second = line.find_first_not_of(' ', gap);
    return second == std::string_view::npos ? 0 : static_cast<int>(second);
}

void layOutText(Viewer& viewer, std::string_view bytes) {
    viewer.lineCount = 0;
    viewer.top = 1;
    bytes = bytes.substr(0, bytes.find(END_OF_TEXT));
    bool cut = bytes.size() > MAX_README_BYTES;
    bytes = bytes.substr(0, MAX_README_BYTES);
    size_t start = 0;
    int lastText = 0;  // blank lines at the end are dropped
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string line = cleanLine(bytes.substr(start, end - start));
        start = end + 1;
        if (!addWrapped(viewer, line)) return;
        if (!line.empty()) lastText = viewer.lineCount;
    }
    viewer.lineCount = lastText;
    if (cut) addLine(viewer, "(the rest is too long to show)", LineStyle::NOTE);
    if (viewer.lineCount == 0) addLine(viewer, std::string("(") + README_FILE + " is empty)", LineStyle::NOTE);
}

}  // namespace readme
