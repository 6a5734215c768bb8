/*
 * Lets the user step through the catalogue's backdrops and music, and puts an opened room's own
 * backdrop behind it. Both browsers poll the keyboard in a loop of their own, and each step writes
 * straight into editor.room and loads the entry, so there is no separate confirming step and Esc
 * does not undo a choice. Catalogue entries count from 1. Loading a backdrop goes through one
 * function, which lets failures out; the path for opened rooms catches them and falls back to
 * black.
 */
#include "editor/browsers.h"

#include "editor/canvas.h"
#include "editor/notices.h"
#include "editor/title_lines.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "shared/palettes.h"

namespace editor {
namespace {

// The entry before ("4") or after ("6") the current one of count entries, wrapping.
int16_t browse(int16_t current, char key, int count) {
    // With 5 entries, "4" at 1 gives 0 and so 5, and "6" at 5 gives 6 and so 1. The count must be
    // at least 1, which both callers check first.
    int next = key == '4' ? current - 1 : current + 1;
    if (next < 1) next = count;
    if (next > count) next = 1;
    return static_cast<int16_t>(next);
}

// "4" and "6", or the Left and Right arrows that stand for them; 0 for any other key.
char browseKey(const std::string& key) {
    const char digit = arrowAsDigit(key);
    return digit == '4' || digit == '6' ? digit : 0;
}

}  // namespace

void loadBackdropFiles(Editor& editor, const std::string& name) {
    const std::string path = editor.catalogue.backdropDir + name;
    // Set before the files are read, so after a failure it already holds the new name;
    // showRoomBackdrop clears it again.
    editor.shownBackdrop = name;
    loadPicture(gameFolder(editor.pc), path + ".bin", editor.backdropPicture.data());
    loadBackdropPalette(editor.pc, path + ".pal", FailurePolicy::STOP);
}

void showRoomBackdrop(Editor& editor) {
    const std::string& name = editor.room.backdropName;
    if (name.empty()) {
        editor.backdropPicture.fill(0);
        editor.shownBackdrop.clear();
        return;
    }
    try {
        loadBackdropFiles(editor, name);
    } catch (const BasicError& failure) {
        // The picture is loaded before the palette, so a palette failure can leave the new picture
        // in place; it is blanked here. The room keeps its backdropName.
        editor.backdropPicture.fill(0);
        editor.shownBackdrop.clear();
        const std::string file = editor.catalogue.backdropDir + name;
        setTitleLine(editor.pc, "backdrop " + name + " cannot be shown: " + failure.what());
        showNotice(editor, {"Backdrop " + file, failure.what(), "", "The room is open on black."});
    }
}

void chooseBackdrop(Editor& editor) {
    editor.backdropEntry = 1;
    const CatalogueList& names = editor.catalogue.backdropNames;
    setTitleLine(editor.pc, backdropTitle(editor, false));
    for (;;) {
        const std::string key = inkey(editor.pc);
        if (const char step = browseKey(key); step && names.count > 0) {
            editor.backdropEntry = browse(editor.backdropEntry, step, names.count);
            const std::string& name = names.names.at(editor.backdropEntry);
            editor.room.backdropName = name;
            loadBackdropFiles(editor, name);
            // This shows the bare backdrop and leaves workPicture alone, which is why leaving the
            // loop composes the room again.
            copyToScreenInRetrace(editor, editor.backdropPicture.data());
            presentScreen(editor.pc);
            setTitleLine(editor.pc, backdropTitle(editor, true));
        } else if (key == " " || key == "\r" || key == "\x1b") {
            // The room with the backdrop it now has, rather than a black screen.
            composeRoom(editor);
            showWorkPicture(editor);
            setTitleLine(editor.pc, roomTitle(editor));
            return;
        }
    }
}

void chooseMusic(Editor& editor) {
    editor.room.musicIndex = 1;
    editor.room.musicName.clear();
    const CatalogueList& names = editor.catalogue.musicNames;
    setTitleLine(editor.pc, musicTitle(editor));
    for (;;) {
        const std::string key = inkey(editor.pc);
        if (const char step = browseKey(key); step && names.count > 0) {
            editor.room.musicIndex = browse(editor.room.musicIndex, step, names.count);
            loadAndPlayMusic(editor.pc, editor.music,
                             editor.catalogue.musicDir + names.names.at(editor.room.musicIndex));
            // names and numbers share one index, so the period stored is that of the tune just
            // loaded.
            editor.room.musicPeriod = names.numbers.at(editor.room.musicIndex);
            setTitleLine(editor.pc, musicTitle(editor));
        } else if (key == " " || key == "\x1b") {
            stopMusic(editor.pc, editor.music);
            setTitleLine(editor.pc, roomTitle(editor));
            return;
        }
    }
}

}  // namespace editor
