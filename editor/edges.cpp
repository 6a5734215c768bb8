/*
 * Shows where a room can be left on its four sides and lets the author retype those openings.
 * Reading goes through openingsOf and writing through setOpenings, which first makes sure that
 * every edge has exactly one group. editEdges runs the key loop: askOpening changes the room in
 * memory, then showEdges composes the picture again, so the marks follow the new values. Nothing
 * here writes a file.
 */
#include "editor/edges.h"

#include <array>
#include <string>
#include <utility>

#include "editor/canvas.h"
#include "editor/title_lines.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/pc.h"

namespace editor {
namespace {

// As the game's status line places them.
constexpr int MARK_SHIFT = 20;
constexpr int LEFT_X = 1, RIGHT_X = 319, TOP_Y = 1, BOTTOM_Y = 198;

const char* const EDGE_LABELS[5] = {"", "Left", "Right", "Up", "Down"};

// Drops points outside the picture. x needs its own test, because an x past the end of a row would
// land on the next row.
void plot(uint8_t* picture, int x, int y) {
    if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT) picture[y * SCREEN_WIDTH + x] = OUTLINE_COLOUR;
}

// Every pixel from one end to the other, both included, whichever way round they are.
void markAlong(uint8_t* picture, int edge, int from, int to) {
    if (from > to) std::swap(from, to);
    for (int v = from; v <= to; ++v) {
        switch (edge) {
            case 1: plot(picture, LEFT_X, v); break;
            case 2: plot(picture, RIGHT_X, v); break;
            // The opening 100-140 of the upper edge is marked from x 120 to x 160.
            case 3: plot(picture, v + MARK_SHIFT, TOP_Y); break;
            default: plot(picture, v + MARK_SHIFT, BOTTOM_Y); break;
        }
    }
}

// True when each of the four edges has exactly one group and no group has another name, which
// seen[0] counts. setOpenings may then edit the section in place.
bool namedOnceEach(const EdgeSection& section) {
    int seen[5] = {};
    for (const EdgeGroup& group : section.groups) seen[edgeOfGroupName(group.name)] += 1;
    return seen[0] == 0 && seen[1] == 1 && seen[2] == 1 && seen[3] == 1 && seen[4] == 1;
}

std::string openingsText(const EditorRoom& room, int edge) {
    const std::vector<EdgeOpening> openings = openingsOf(room, edge);
    if (openings.empty()) return "none";
    std::string text;
    for (const EdgeOpening& o : openings)
        text += (text.empty() ? "" : " ") + std::to_string(o.from) + "-" + std::to_string(o.to);
    return text;
}

// Two lines across the middle of the room, so that its border, where the marks are,
// stays in view.
constexpr int TEXT_ROW = 11;

void showEdges(Editor& editor) {
    // The room is composed first so that the marks of an earlier opening vanish, and the text
    // comes after the copy, which would otherwise cover it.
    composeRoom(editor);
    drawEdgeMarks(editor.workPicture.data(), editor.room);
    copyToScreenInRetrace(editor, editor.workPicture.data());
    Pc& pc = editor.pc;
    setTextColour(pc, TEXT_COLOUR);
    locate(pc, TEXT_ROW, 1);
    consolePrint(pc, "Edges: 1 left 2 right 3 up 4 down 0 back");
    // With one opening on the right the line reads "L none R 80-120 U none D none"; what goes past
    // 40 characters is cut off.
    std::string values;
    for (int edge = 1; edge <= 4; ++edge)
        values += std::string(edge == 1 ? "" : " ") + EDGE_LABELS[edge][0] + " " + openingsText(editor.room, edge);
    locate(pc, TEXT_ROW + 1, 1);
    consolePrint(pc, values.substr(0, 40));
    presentScreen(pc);
    setTitleLine(pc, edgesTitle(editor));
}

// One edge's opening, typed: the player passes where from < y < to (x for the upper and
// lower edges). Two numbers that leave no pixel between them (Enter twice) mean none.
void askOpening(Editor& editor, int edge) {
    Pc& pc = editor.pc;
    const bool alongY = edge == 1 || edge == 2;
    const std::string axis = alongY ? "y" : "x";
    showEdges(editor);
    setTextColour(pc, TEXT_COLOUR);
    locate(pc, TEXT_ROW + 2, 1);
    consolePrint(pc, std::string(EDGE_LABELS[edge]) + ": open where from < " + axis + " < to");
    locate(pc, TEXT_ROW + 3, 1);
    consolePrint(pc, "0 and 0 for none");
    locate(pc, TEXT_ROW + 4, 1);
    setTitleLine(pc, std::string(EDGE_GROUP_NAMES[edge]) + " edge: the player passes where from < " + axis +
                         " < to; 0 and 0 for none");
    const int16_t from = inputInteger(pc, "from " + axis);
    const int16_t to = inputInteger(pc, "to " + axis);
    // 80 and 82 let the player pass at 81 alone; 80 and 81 leave nothing and clear the edge, as
    // does a pair in the wrong order. The new opening replaces the edge's whole list.
    if (to > from + 1) setOpenings(editor.room, edge, {{from, to}});
    else setOpenings(editor.room, edge, {});
}

}  // namespace

std::vector<EdgeOpening> openingsOf(const EditorRoom& room, int edge) {
    std::vector<EdgeOpening> openings;
    if (!room.hasEdges) return openings;
    // Each match overwrites the one before, so the last group of that name wins, even when it is
    // empty.
    for (const EdgeGroup& group : room.edges.groups)
        if (edgeOfGroupName(group.name) == edge) openings = group.openings;
    if (openings.size() > static_cast<size_t>(MAX_OPENINGS)) openings.resize(MAX_OPENINGS);
    return openings;
}

void setOpenings(EditorRoom& room, int edge, const std::vector<EdgeOpening>& openings) {
    if (!room.hasEdges || !namedOnceEach(room.edges)) {
        std::array<std::vector<EdgeOpening>, 4> kept;
        // Read before room.edges is replaced, since openingsOf takes them from there; without a
        // section it yields four empty lists.
        for (int e = 1; e <= 4; ++e) kept[static_cast<size_t>(e - 1)] = openingsOf(room, e);
        room.edges = edgeSectionOf(kept);
        room.hasEdges = true;
    }
    for (EdgeGroup& group : room.edges.groups)
        if (edgeOfGroupName(group.name) == edge) {
            group.openings = openings;
            group.count = static_cast<int16_t>(openings.size());
        }
}

void drawEdgeMarks(uint8_t* picture, const EditorRoom& room) {
    for (int edge = 1; edge <= 4; ++edge)
        for (const EdgeOpening& o : openingsOf(room, edge)) markAlong(picture, edge, o.from, o.to);
}

void editEdges(Editor& editor) {
    showEdges(editor);
    for (;;) {
        const std::string key = inkey(editor.pc);
        // The size is tested first, as inkey gives an empty string while no key waits.
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') {
            askOpening(editor, key[0] - '0');
            showEdges(editor);
        } else if (key == "0" || key == "\x1b") {
            return;
        }
    }
}

}  // namespace editor
