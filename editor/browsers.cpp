#include "editor/browsers.h"

#include "editor/canvas.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "shared/palettes.h"

namespace editor {
namespace {

// The entry before ("4") or after ("6") the current one of count entries, wrapping.
int16_t browse(int16_t current, char key, int count) {
    int next = key == '4' ? current - 1 : current + 1;
    if (next < 1) next = count;
    if (next > count) next = 1;
    return static_cast<int16_t>(next);
}

}  // namespace

void chooseBackdrop(Editor& editor) {
    editor.backdropEntry = 1;
    const CatalogueList& names = editor.catalogue.backdropNames;
    for (;;) {
        const std::string key = inkey(editor.pc);
        if ((key == "4" || key == "6") && names.count > 0) {
            editor.backdropEntry = browse(editor.backdropEntry, key[0], names.count);
            const std::string& name = names.names.at(editor.backdropEntry);
            editor.room.backdropName = name;
            const std::string path = editor.catalogue.backdropDir + name;
            loadPicture(gameFolder(editor.pc), path + ".bin", editor.backdropPicture.data());
            loadBackdropPalette(editor.pc, path + ".pal", FailurePolicy::STOP);
            copyToScreenInRetrace(editor, editor.backdropPicture.data());
            presentScreen(editor.pc);
        } else if (key == " " || key == "\r" || key == "\x1b") {
            clearScreenText(editor.pc);
            return;
        }
    }
}

void chooseMusic(Editor& editor) {
    editor.room.musicIndex = 1;
    const CatalogueList& names = editor.catalogue.musicNames;
    for (;;) {
        const std::string key = inkey(editor.pc);
        if ((key == "4" || key == "6") && names.count > 0) {
            editor.room.musicIndex = browse(editor.room.musicIndex, key[0], names.count);
            loadAndPlayMusic(editor.pc, editor.music,
                             editor.catalogue.musicDir + names.names.at(editor.room.musicIndex));
            editor.room.musicPeriod = names.numbers.at(editor.room.musicIndex);
        } else if (key == " " || key == "\x1b") {
            stopMusic(editor.pc, editor.music);
            return;
        }
    }
}

}  // namespace editor
