/*
 * Runs the editor's three text menus as nested key loops and walks the object tables to delete
 * entries. mainMenu calls editMenu, which calls deleteMenu; since editMenu returns as soon as
 * deleteMenu does, the author lands in the main menu again. Each menu has an outer loop that draws
 * it and an inner one that polls keys until a redraw is asked for. In the edit and delete menus
 * that depends on the PlacingEnd which the placing tools and deleteItems return.
 */
#include "editor/menus.h"

#include <cctype>
#include <initializer_list>

#include "editor/browsers.h"
#include "editor/edges.h"
#include "editor/level_rooms.h"
#include "editor/object_editors.h"
#include "editor/room_file.h"
#include "editor/title_lines.h"
#include "editor/try_out.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "platform/speaker.h"

namespace editor {
namespace {

void showMenu(Editor& editor, std::initializer_list<const char*> lines) {
    clearScreenText(editor.pc);
    setTextColour(editor.pc, TEXT_COLOUR);
    locate(editor.pc, 1, 1);
    for (const char* line : lines) {
        consolePrint(editor.pc, line);
        consoleNewLine(editor.pc);
    }
}

// The next key, in capitals; "" when none waits.
std::string menuKey(Editor& editor) {
    std::string key = inkey(editor.pc);
    // Longer key strings pass unchanged, and the cast keeps toupper defined for characters above
    // 127.
    if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

const std::initializer_list<const char*> EDIT_LINES = {"1. Quit", "2. Block", "3. Cash", "4. Back", "5. Energy",
                                                       "6. Baddies", "7. Backround", "8. Midi", "9. Delete",
                                                       "0. Escape; "};
const std::initializer_list<const char*> DELETE_LINES = {"1. Quit", "2. Block", "3. Cash", "4. Back", "5. Energy",
                                                         "6. Baddies", "7. Backround", "8. Midi", "9. Edit",
                                                         "0. Escape; "};

// The overload is picked by the table's type, so deleteItems learns the kind without being told;
// the table itself is not read. A new object table needs an overload here.
ObjectKind kindOf(const Table<Block, BLOCK_SLOTS>&) { return ObjectKind::BLOCK; }
ObjectKind kindOf(const Table<BackItem, BACK_SLOTS>&) { return ObjectKind::BACK; }
ObjectKind kindOf(const Table<Coin, COIN_SLOTS>&) { return ObjectKind::COIN; }
ObjectKind kindOf(const Table<EnergyItem, ENERGY_SLOTS>&) { return ObjectKind::ENERGY; }
ObjectKind kindOf(const Table<Baddie, BADDIE_SLOTS>&) { return ObjectKind::BADDIE; }

// A Baddie has startX and startY in place of x and y. For it these plain functions win over the
// templates below, which would not compile with it.
int16_t xOf(const Baddie& b) { return b.startX; }
int16_t yOf(const Baddie& b) { return b.startY; }
template <class T>
int16_t xOf(const T& o) { return o.x; }
template <class T>
int16_t yOf(const T& o) { return o.y; }

}  // namespace

void drawOutline(uint8_t* screen, int x, int y, int width, int height, uint8_t colour) {
    auto plot = [&](int px, int py) {
        if (px >= 0 && px < SCREEN_WIDTH && py >= 0 && py < SCREEN_HEIGHT) screen[py * SCREEN_WIDTH + px] = colour;
    };
    // The last pixel lies inside the rectangle: x 40 with width 20 runs from 40 to 59.
    const int right = x + width - 1, bottom = y + height - 1;
    for (int px = x; px <= right; ++px) {
        plot(px, y);
        plot(px, bottom);
    }
    for (int py = y; py <= bottom; ++py) {
        plot(x, py);
        plot(right, py);
    }
}

// Stops at each slot in use and waits for a decision: "y" frees it, "n", space or Enter go on,
// Escape ends the walk and keeps the deletions made so far. width and height only size the
// outline. blocks adds a tune to the answers and clears the text after every slot passed, used or
// not.
template <class T, int N>
PlacingEnd deleteItems(Editor& editor, Table<T, N>& table, int width, int height, bool blocks) {
    const ObjectKind kind = kindOf(table);
    for (int slot = 1; slot <= N; ++slot) {
        T& object = table.at(slot);
        if (object.inUse) {
            composeRoom(editor);
            // The outline is drawn on the screen and not in workPicture, so this copy wipes the
            // one of the object before.
            copyToScreenInRetrace(editor, editor.workPicture.data());
            drawOutline(screenPixels(editor.pc), xOf(object), yOf(object), width, height, OUTLINE_COLOUR);
            presentScreen(editor.pc);
            setTitleLine(editor.pc, deletingTitle(kind, slot, xOf(object), yOf(object), false));
            for (;;) {
                const std::string key = inkey(editor.pc);
                if (key == "y" || key == "Y") {
                    if (blocks) playTune(editor.pc, "A");
                    // Only the flag changes; the position stays readable for the title line below.
                    // The key loop goes on, so another key is needed to move to the next slot.
                    object.inUse = 0;
                    setTitleLine(editor.pc, deletingTitle(kind, slot, xOf(object), yOf(object), true));
                } else if (key == "n" || key == "N" || key == " " || key == "\r") {
                    if (blocks) playTune(editor.pc, "A");
                    break;
                } else if (key == "\x1b") {
                    if (blocks) clearScreenText(editor.pc);
                    return PlacingEnd::ESCAPED;
                }
            }
        }
        if (blocks) clearScreenText(editor.pc);
    }
    return PlacingEnd::FINISHED;
}

// The template's body is in this file alone, so other files can link only the versions listed
// here; a new table type needs its own line.
template PlacingEnd deleteItems(Editor&, Table<Block, BLOCK_SLOTS>&, int, int, bool);
template PlacingEnd deleteItems(Editor&, Table<BackItem, BACK_SLOTS>&, int, int, bool);
template PlacingEnd deleteItems(Editor&, Table<Coin, COIN_SLOTS>&, int, int, bool);
template PlacingEnd deleteItems(Editor&, Table<EnergyItem, ENERGY_SLOTS>&, int, int, bool);
template PlacingEnd deleteItems(Editor&, Table<Baddie, BADDIE_SLOTS>&, int, int, bool);

// The loop has no way out of its own; the program ends through endProgram.
void mainMenu(Editor& editor) {
    for (;;) {
        // The entries from "4" on are the editor's own, below the classic ones.
        showMenu(editor, {"TROLLUX Level Editor for QV", CREDIT_LINE, "", "0. Quit", "1. Selection", "2. Save",
                          "3. Open", "4. Edges", "5. Level room", "6. Try"});
        setTitleLine(editor.pc, roomTitle(editor));
        for (bool redraw = false; !redraw;) {
            const std::string key = menuKey(editor);
            if (key == "0") {
                endProgram(editor.pc, 0);
            } else if (key == "1") {
                editMenu(editor);
                redraw = true;
            } else if (key == "2") {
                saveRoom(editor);
                // The default place is "test.dat" with column 0, so the room no longer counts as
                // one of a level.
                editor.place = RoomPlace{};
                redraw = true;
            } else if (key == "3") {
                // A failed open leaves place as it was.
                if (openRoomFile(editor, ROOM_FILE)) editor.place = RoomPlace{};
                redraw = true;
            } else if (key == "4") {
                editEdges(editor);
                redraw = true;
            } else if (key == "5") {
                levelRoom(editor);
                redraw = true;
            } else if (key == "6") {
                tryRoom(editor);
                redraw = true;
            }
        }
    }
}

void editMenu(Editor& editor) {
    for (;;) {
        showMenu(editor, EDIT_LINES);
        setTitleLine(editor.pc, roomTitle(editor));
        for (bool redraw = false; !redraw;) {
            const std::string key = menuKey(editor);
            // Stays FINISHED for keys that match nothing and for the backdrop and music choices,
            // so these do not redraw the menu.
            PlacingEnd end = PlacingEnd::FINISHED;
            if (key == "0") return;
            if (key == "1") endProgram(editor.pc, 0);
            if (key == "2") end = placeBlocks(editor);
            else if (key == "3") end = placeCoins(editor);
            else if (key == "4") end = placeBackItems(editor);
            else if (key == "5") end = placeEnergy(editor);
            else if (key == "6") end = placeBaddies(editor);
            else if (key == "7") chooseBackdrop(editor);
            else if (key == "8") chooseMusic(editor);
            else if (key == "9") {
                deleteMenu(editor);
                return;  // the delete menu leaves for the main menu
            }
            // Only Escape brings the menu text back; after FINISHED the menu keys go on working
            // over the screen as it stands.
            redraw = end == PlacingEnd::ESCAPED;
        }
    }
}

void deleteMenu(Editor& editor) {
    EditorRoom& room = editor.room;
    for (;;) {
        showMenu(editor, DELETE_LINES);
        setTitleLine(editor.pc, roomTitle(editor));
        for (bool redraw = false; !redraw;) {
            const std::string key = menuKey(editor);
            PlacingEnd end = PlacingEnd::FINISHED;
            if (key == "0") return;
            // The numbers are outline sizes in pixels, and blocks alone ask for the tune and the
            // text clearing.
            if (key == "2") end = deleteItems(editor, room.blocks, 20, 20, true);
            else if (key == "3") end = deleteItems(editor, room.coins, 10, 10, false);
            else if (key == "4") end = deleteItems(editor, room.backItems, 40, 40, false);
            else if (key == "5") end = deleteItems(editor, room.energyItems, 20, 20, false);
            else if (key == "6") end = deleteItems(editor, room.baddies, 32, 32, false);
            else if (key == "7") room.backdropName.clear();
            else if (key == "8") room.musicPeriod = 0;
            redraw = end == PlacingEnd::ESCAPED;
        }
    }
}

}  // namespace editor
