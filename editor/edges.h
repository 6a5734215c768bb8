#pragma once
// The room's edges: where the player can leave it, as the room file's "[edges]" groups
// hold them, and the screen that sets them.
#include <cstdint>
#include <vector>

#include "editor/editor.h"

namespace editor {

// The openings the game takes for an edge (1 left, 2 right, 3 up, 4 down): those of the
// last group of that name, as many as its table holds; none without an "[edges]" section.
std::vector<EdgeOpening> openingsOf(const EditorRoom& room, int edge);

// Gives an edge these openings. A room without the section gets the four groups; a
// section of four groups named once each keeps its order; any other is rebuilt as the
// four groups with the openings the game took from it, so the other edges stay.
void setOpenings(EditorRoom& room, int edge, const std::vector<EdgeOpening>& openings);

// Draws the marks the game's status line draws for the openings (colour 200 along the
// screen's border; those of the upper and lower edges 20 pixels to the right).
void drawEdgeMarks(uint8_t* picture, const EditorRoom& room);

// The edges screen of the main menu: the room with its marks and the four edges; "1" to
// "4" ask for one edge's opening, "0" or Escape go back.
void editEdges(Editor& editor);

}  // namespace editor
