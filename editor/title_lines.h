#pragma once
// The window's title line as the editor keeps it: what is being chosen or placed, and
// where; the file opened or saved. It is never drawn on the screen.
#include <string>

#include "editor/editor.h"

namespace editor {

// "choosing blocks: 2 of 7 earth, 1 of 5 taken" (a baddie kind adds its frames).
std::string choosingTitle(const Editor& editor, ObjectKind kind, int entry, const std::string& note = "");
// "block 3 at 45,100, picture 2 of 3 stone"; a baddie names its kind and frame.
std::string placingTitle(const Editor& editor, int slot, const Block& object);
std::string placingTitle(const Editor& editor, int slot, const BackItem& object);
std::string placingTitle(const Editor& editor, int slot, const Coin& object);
std::string placingTitle(const Editor& editor, int slot, const EnergyItem& object);
std::string placingTitle(const Editor& editor, int slot, const Baddie& object);
// "delete block 3 at 45,100? y frees it" / "block 3 freed".
std::string deletingTitle(ObjectKind kind, int slot, int x, int y, bool freed);
// The backdrop browser: the entry shown, or what the room has on entering.
std::string backdropTitle(const Editor& editor, bool browsed);
// The music browser: "music 3 of 6: caves, again after 55 s".
std::string musicTitle(const Editor& editor);
// The room as a whole: the file and what it holds.
std::string roomTitle(const Editor& editor);
// The four edges as the room file holds them: "edges: left 120-168, right none, ...".
std::string edgesTitle(const Editor& editor);

// "block", "cash", "back item", "energy item", "baddie"; plural with an "s" where apt.
std::string kindName(ObjectKind kind, int count = 1);

}  // namespace editor
