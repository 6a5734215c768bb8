#pragma once
// The room drawn off screen, shown in one copy, and the placing loop every object
// editor runs on its table.
#include <span>
#include <string>

#include "editor/blitters.h"
#include "editor/editor.h"
#include "editor/title_lines.h"
#include "platform/int16.h"
#include "platform/keyboard.h"
#include "platform/pc.h"

namespace editor {

// Draws the backdrop and every object in use into workPicture; the screen is untouched.
void composeRoom(Editor& editor);
// Copies workPicture to the screen in the vertical retrace, as one frame.
void showWorkPicture(Editor& editor);
// The copy alone, for callers that draw on the screen before the frame is shown.
void copyToScreenInRetrace(Editor& editor, const uint8_t* picture);
void waitForRetrace(Editor& editor);

enum class PlacingEnd { FINISHED, ESCAPED };

inline int16_t& objectX(Block& o) { return o.x; }
inline int16_t& objectX(BackItem& o) { return o.x; }
inline int16_t& objectX(Coin& o) { return o.x; }
inline int16_t& objectX(EnergyItem& o) { return o.x; }
inline int16_t& objectX(Baddie& o) { return o.startX; }
inline int16_t& objectY(Block& o) { return o.y; }
inline int16_t& objectY(BackItem& o) { return o.y; }
inline int16_t& objectY(Coin& o) { return o.y; }
inline int16_t& objectY(EnergyItem& o) { return o.y; }
inline int16_t& objectY(Baddie& o) { return o.startY; }

// The four arrow digits move in steps of 5 and wrap at the room's edges.
void stepObject(int16_t& x, int16_t& y, char key);

// The digit an arrow key stands for (Up "8", Down "2", Left "4", Right "6"); the key's own
// character for a key of one character, 0 for any other.
char arrowAsDigit(const std::string& key);

// The next (+1) or previous (-1) of count pictures, wrapping; unchanged with none.
int16_t stepPicture(int16_t kind, int step, int count);

// Shows the room with the object being placed drawn over it.
void showObjectBeingPlaced(Editor& editor, std::span<const uint8_t> picture, int x, int y);

// The placing loop over a table. Rules: enter(T&) on entering a free slot,
// pictureStep(T&, step) for D and A, picture(const T&) the image shown, place(T&) on Enter.
// Each free slot shows its object over the room at once, and the title line says what
// is being placed and where.
template <class T, int N, class Rules>
PlacingEnd placeObjects(Editor& editor, Table<T, N>& table, Rules& rules) {
    for (int slot = 1; slot <= N; ++slot) {
        T& object = table.at(slot);
        if (object.inUse) continue;
        rules.enter(object);
        showObjectBeingPlaced(editor, rules.picture(object), objectX(object), objectY(object));
        setTitleLine(editor.pc, placingTitle(editor, slot, object));
        for (;;) {
            const std::string key = inkey(editor.pc);
            const char digit = arrowAsDigit(key);
            if (digit == '8' || digit == '2' || digit == '4' || digit == '6') {
                stepObject(objectX(object), objectY(object), digit);
            } else if (key == "D" || key == "d") {
                rules.pictureStep(object, 1);
            } else if (key == "A" || key == "a") {
                rules.pictureStep(object, -1);
            } else if (key == "\r") {
                rules.place(object);
                if (slot < N && !table.at(slot + 1).inUse) {
                    objectX(table.at(slot + 1)) = objectX(object);
                    objectY(table.at(slot + 1)) = objectY(object);
                }
                break;
            } else if (key == "\x1b") {
                return PlacingEnd::ESCAPED;
            } else {
                composeRoom(editor);
                continue;
            }
            showObjectBeingPlaced(editor, rules.picture(object), objectX(object), objectY(object));
            setTitleLine(editor.pc, placingTitle(editor, slot, object));
        }
    }
    return PlacingEnd::FINISHED;
}

}  // namespace editor
