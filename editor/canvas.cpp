#include "editor/canvas.h"

#include "editor/blitters.h"
#include "editor/catalogue.h"
#include "platform/display.h"

namespace editor {
namespace {

constexpr uint16_t PORT_INPUT_STATUS = 0x3DA;
constexpr uint8_t RETRACE_BIT = 0x08;

// The objects of a table in use, each as pictureOf gives its picture, the kind's
// pictures fetched once for all of them.
template <class T, int N>
void drawTable(Editor& editor, const RowDrawing& drawing, const Table<T, N>& table, ObjectKind kind) {
    const ChosenPictures& chosen = chosenPictures(editor, kind);
    const int count = chosen.count;
    uint8_t* picture = editor.workPicture.data();
    for (int i = 1; i <= N; ++i) {
        const T& o = table.at(i);
        if (!o.inUse) continue;
        const std::span<const uint8_t> image =
            o.kind >= 1 && o.kind <= count ? std::span<const uint8_t>(chosen.images.at(o.kind)) : std::span<const uint8_t>();
        putSprite(drawing, picture, image, o.x, o.y, 0);
    }
}

}  // namespace

void composeRoom(Editor& editor) {
    copyPicture(editor.backdropPicture.data(), editor.workPicture.data());
    const EditorRoom& room = editor.room;
    const RowDrawing& drawing = machineRowDrawing();  // once for the room's hundreds of sprites
    drawTable(editor, drawing, room.blocks, ObjectKind::BLOCK);
    drawTable(editor, drawing, room.backItems, ObjectKind::BACK);
    drawTable(editor, drawing, room.energyItems, ObjectKind::ENERGY);
    drawTable(editor, drawing, room.coins, ObjectKind::COIN);
    for (int i = 1; i <= BADDIE_SLOTS; ++i) {
        const Baddie& b = room.baddies.at(i);
        if (b.inUse) putSprite(drawing, editor.workPicture.data(), baddieFrame(editor, b.firstFrame), b.startX, b.startY, 0);
    }
}

void waitForRetrace(Editor& editor) {
    while (!(inPort(editor.pc, PORT_INPUT_STATUS) & RETRACE_BIT)) {
    }
}

void copyToScreenInRetrace(Editor& editor, const uint8_t* picture) {
    waitForRetrace(editor);
    copyPicture(picture, screenPixels(editor.pc));
}

void showWorkPicture(Editor& editor) {
    copyToScreenInRetrace(editor, editor.workPicture.data());
    presentScreen(editor.pc);
}

void stepObject(int16_t& x, int16_t& y, char key) {
    switch (key) {
        case '8':
            y = sub16(y, 5);
            if (y <= 0) y = 200;
            break;
        case '2':
            y = add16(y, 5);
            if (y > 200) y = 1;
            break;
        case '4':
            x = sub16(x, 5);
            if (x <= 0) x = 300;
            break;
        case '6':
            x = add16(x, 5);
            if (x > 300) x = 1;
            break;
        default:
            break;
    }
}

char arrowAsDigit(const std::string& key) {
    if (key.size() == 1) return key[0];
    if (key.size() != 2 || key[0] != '\0') return 0;
    switch (key[1]) {
        case 72: return '8';  // Up
        case 80: return '2';  // Down
        case 75: return '4';  // Left
        case 77: return '6';  // Right
        default: return 0;
    }
}

int16_t stepPicture(int16_t kind, int step, int count) {
    if (count < 1) return kind;
    // Each direction wraps only at its own end: a kind left out of range by a room opened
    // with other pictures steps back towards them rather than jumping to the far end.
    const int next = kind + step;
    if (step > 0 && next > count) return 1;
    if (step < 0 && next < 1) return static_cast<int16_t>(count);
    return static_cast<int16_t>(next);
}

void showObjectBeingPlaced(Editor& editor, std::span<const uint8_t> picture, int x, int y) {
    composeRoom(editor);
    putSprite(editor.workPicture.data(), picture, x, y, 0);
    showWorkPicture(editor);
}

}  // namespace editor
