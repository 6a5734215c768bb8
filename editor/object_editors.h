#pragma once
// The five object editors of the edit menu, each a placing loop over its table, and the
// values they ask for.
#include "editor/canvas.h"
#include "editor/editor.h"

namespace editor {

PlacingEnd placeBlocks(Editor& editor);
PlacingEnd placeCoins(Editor& editor);
PlacingEnd placeBackItems(Editor& editor);
PlacingEnd placeEnergy(Editor& editor);
PlacingEnd placeBaddies(Editor& editor);

// The picture a new energy item starts with: the fourth chosen, or the last chosen when
// fewer were, or 1 when none was.
int16_t firstEnergyPicture(const Editor& editor);

// Steps the current baddie kind and gives the baddie that kind's first frame; with no
// kind chosen nothing changes.
void stepBaddieKind(Editor& editor, Baddie& baddie, int step);

// The frame span offered for a new baddie: the current kind's frames less one, -1
// before any kind was picked.
int16_t proposedFrameSpan(const Editor& editor);

// Asks a baddie's values from "move type" to "Bad traslate speed", starting again at
// "move type" whenever one is out of its range; then the baddie is in use.
void askBaddieValues(Editor& editor, Baddie& baddie);

}  // namespace editor
