#include "editor/startup.h"

#include "editor/catalogue.h"
#include "editor/menus.h"
#include "editor/try_out.h"
#include "platform/console.h"
#include "platform/display.h"
#include "shared/palettes.h"

namespace editor {

void startEditor(Editor& editor) {
    editor.music = MusicState{};
    setGraphicsMode(editor.pc);
    loadGamePalette(editor.pc, "newpal.dat", PaletteNumbers::INTEGERS);
    editor.catalogue = readCatalogue(editor);
    // Back from trying the room in the game, the pictures and the room are the ones
    // chosen and made before.
    if (!resumeAfterTry(editor)) {
        for (ObjectKind kind : {ObjectKind::BLOCK, ObjectKind::BACK, ObjectKind::COIN, ObjectKind::ENERGY,
                                ObjectKind::BADDIE})
            chooseGraphics(editor, kind);
        editor.room = EditorRoom{};
        editor.workPicture.fill(0);
        editor.backdropPicture.fill(0);
        loadChosenGraphics(editor);
    }
    clearScreenText(editor.pc);
    mainMenu(editor);
}

}  // namespace editor
