/*
 * Composes the one-line texts that tell what the editor is doing: choosing, placing, deleting,
 * browsing or showing the room. The functions read the editor and return a string without changing
 * or drawing anything. Small helpers in the unnamed namespace give shared fragments such as "2 of
 * 7" and " at 45,100", and kindName supplies the object's name in singular or plural. Slots,
 * pictures and list entries count from 1, which leaves 0 free to stand for nothing chosen.
 */
#include "editor/title_lines.h"

#include "editor/catalogue.h"
#include "editor/edges.h"

namespace editor {
namespace {

int mostOf(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::BLOCK: return MAX_BLOCK_IMAGES;
        case ObjectKind::BACK: return MAX_BACK_IMAGES;
        case ObjectKind::COIN: return MAX_COIN_IMAGES;
        case ObjectKind::ENERGY: return MAX_ENERGY_IMAGES;
        // Baddies leave the switch and take the return below it, which also gives the function a
        // result on every path.
        case ObjectKind::BADDIE: break;
    }
    return MAX_BADDIE_KINDS;
}

// The reference points into the catalogue passed in, so it is good only as long as that catalogue
// lives.
const CatalogueList& listOf(const Catalogue& c, ObjectKind kind) {
    switch (kind) {
        case ObjectKind::BLOCK: return c.blockNames;
        case ObjectKind::BACK: return c.backNames;
        case ObjectKind::COIN: return c.coinNames;
        case ObjectKind::ENERGY: return c.energyNames;
        case ObjectKind::BADDIE: break;
    }
    return c.baddieNames;
}

std::string of(int n, int count) { return std::to_string(n) + " of " + std::to_string(count); }

template <class T, int N>
int inUse(const Table<T, N>& table) {
    int n = 0;
    // The comparison adds 1 for a used slot; adding inUse itself would count down, because the
    // editor marks a used slot with -1.
    for (int i = 1; i <= N; ++i) n += table.at(i).inUse != 0;
    return n;
}

std::string pictureName(const Editor& editor, ObjectKind kind, int picture) {
    const ChosenPictures& chosen = chosenPictures(editor, kind);
    // Picture 0 and pictures past the chosen count end here, before the table of names is read.
    if (picture < 1 || picture > chosen.count) return "none chosen";
    return of(picture, chosen.count) + " " + chosen.names.at(picture);
}

std::string at(int x, int y) { return " at " + std::to_string(x) + "," + std::to_string(y); }

std::string placingBaddie(const Editor& editor, int slot, const Baddie& b) {
    std::string line = "baddie " + std::to_string(slot) + at(b.startX, b.startY);
    const GraphicsChoice& g = editor.choice;
    // An empty choice is tested first, because the hint about D or A only helps when there is a
    // kind to pick.
    if (g.baddieKindCount < 1) return line + ", no baddie kind chosen";
    if (editor.baddieKind < 1) return line + ", frame " + std::to_string(b.firstFrame) + " (D or A picks a kind)";
    const BaddieKind& kind = g.baddieKinds.at(editor.baddieKind);
    return line + ", kind " + of(editor.baddieKind, g.baddieKindCount) + " " + kind.name + ", frame " +
           std::to_string(b.firstFrame);
}

template <class T>
std::string placingPicture(const Editor& editor, ObjectKind kind, int slot, const T& o) {
    return kindName(kind) + " " + std::to_string(slot) + at(o.x, o.y) + ", picture " + pictureName(editor, kind, o.kind);
}

}  // namespace

std::string kindName(ObjectKind kind, int count) {
    const char* name = "";
    switch (kind) {
        case ObjectKind::BLOCK: name = "block"; break;
        case ObjectKind::BACK: name = "back item"; break;
        case ObjectKind::COIN: return "cash";
        case ObjectKind::ENERGY: name = "energy item"; break;
        case ObjectKind::BADDIE: name = "baddie"; break;
    }
    // Any count but 1 takes the plural, 0 included: "0 blocks". Cash has returned by then, as it
    // has no plural.
    return count == 1 ? std::string(name) : std::string(name) + "s";
}

std::string choosingTitle(const Editor& editor, ObjectKind kind, int entry, const std::string& note) {
    const CatalogueList& list = listOf(editor.catalogue, kind);
    // Chosen baddie kinds are counted apart from the picture lists, so they need their own branch.
    const int taken = kind == ObjectKind::BADDIE ? editor.choice.baddieKindCount : chosenPictures(editor, kind).count;
    std::string line = "choosing " + (kind == ObjectKind::COIN ? std::string("cash") : kindName(kind, 2)) + ": ";
    // An empty list has no entry to name, so names.at(entry) is reached only when there is at
    // least one.
    if (list.count < 1) line += "the catalogue lists none";
    else line += of(entry, list.count) + " " + list.names.at(entry);
    line += ", " + of(taken, mostOf(kind)) + " taken";
    return note.empty() ? line : line + " - " + note;
}

// The overloads turn the object's type into the ObjectKind that picks its name and its picture
// list.
std::string placingTitle(const Editor& editor, int slot, const Block& o) {
    return placingPicture(editor, ObjectKind::BLOCK, slot, o);
}
std::string placingTitle(const Editor& editor, int slot, const BackItem& o) {
    return placingPicture(editor, ObjectKind::BACK, slot, o);
}
std::string placingTitle(const Editor& editor, int slot, const Coin& o) {
    return placingPicture(editor, ObjectKind::COIN, slot, o);
}
std::string placingTitle(const Editor& editor, int slot, const EnergyItem& o) {
    return placingPicture(editor, ObjectKind::ENERGY, slot, o);
}
std::string placingTitle(const Editor& editor, int slot, const Baddie& b) { return placingBaddie(editor, slot, b); }

std::string deletingTitle(ObjectKind kind, int slot, int x, int y, bool freed) {
    const std::string object = kindName(kind) + " " + std::to_string(slot);
    if (freed) return object + at(x, y) + " freed";
    return "delete " + object + at(x, y) + "? y frees it, n keeps it";
}

std::string backdropTitle(const Editor& editor, bool browsed) {
    const CatalogueList& names = editor.catalogue.backdropNames;
    if (names.count < 1) return "backdrop: the catalogue lists none";
    // Here the number comes from backdropEntry and the name from the room, so both must be set
    // before this is called.
    if (browsed) return "backdrop " + of(editor.backdropEntry, names.count) + ": " + editor.room.backdropName;
    const std::string now = editor.room.backdropName.empty() ? "none" : editor.room.backdropName;
    return "backdrop: " + now + ", 4 and 6 browse " + std::to_string(names.count);
}

std::string musicTitle(const Editor& editor) {
    const CatalogueList& names = editor.catalogue.musicNames;
    const EditorRoom& room = editor.room;
    if (room.musicIndex < 1 || room.musicIndex > names.count) return "music: the catalogue lists none";
    const std::string again =
        room.musicPeriod == 0 ? "plays once" : "again after " + std::to_string(room.musicPeriod) + " s";
    return "music " + of(room.musicIndex, names.count) + ": " + names.names.at(room.musicIndex) + ", " + again;
}

std::string roomTitle(const Editor& editor) {
    const EditorRoom& r = editor.room;
    // Once a file was opened or saved, lastFileDone holds text such as "saved test.dat" and
    // replaces the name of the edited file.
    const std::string file = editor.lastFileDone.empty() ? "editing " + editor.place.fileName : editor.lastFileDone;
    const int blocks = inUse(r.blocks), coins = inUse(r.coins), backs = inUse(r.backItems);
    const int energy = inUse(r.energyItems), baddies = inUse(r.baddies);
    return file + ": " + std::to_string(blocks) + " " + kindName(ObjectKind::BLOCK, blocks) + ", " +
           std::to_string(coins) + " cash, " + std::to_string(backs) + " back, " + std::to_string(energy) +
           " energy, " + std::to_string(baddies) + " " + kindName(ObjectKind::BADDIE, baddies);
}

std::string edgesTitle(const Editor& editor) {
    std::string line = "edges:";
    for (int edge = 1; edge <= 4; ++edge) {
        line += edge == 1 ? " " : ", ";
        line += EDGE_GROUP_NAMES[edge];
        const std::vector<EdgeOpening> openings = openingsOf(editor.room, edge);
        if (openings.empty()) line += " none";
        // An edge with several openings lists them one after the other, so 10-40 and 120-168 give
        // " 10-40 120-168" after the edge's name.
        for (const EdgeOpening& o : openings) line += " " + std::to_string(o.from) + "-" + std::to_string(o.to);
    }
    return line;
}

}  // namespace editor
