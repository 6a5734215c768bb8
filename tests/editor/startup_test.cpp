/*
 * Runs the editor's start in a scratch folder with scripted keys and checks what it leaves: the
 * palette, the chosen block images and the room slot. The keys are queued before the call, since
 * startEditor is expected to finish by throwing ProgramEnd; status stays -1 if it returns instead.
 */
#include "editor/startup.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "platform/display.h"
#include "platform/pc_internal.h"

using namespace editor;

TEST(StartEditor, LoadsThePaletteChoosesKindByKindAndEndsInTheMainMenu) {
    EditorFixture f;
    std::string palette;
    // The first line is for entry 255 and the last for entry 82, 174 lines in all; entries 0 to 81
    // must keep the standard palette.
    for (int entry = 255; entry >= 82; --entry) palette += std::to_string(entry % 64) + ",1,2\r\n";
    f.folder.write("newpal.dat", palette);
    f.folder.write("files.lib",
                   "\"PATH\",\"\",\"\",\"\",\"\"\r\n\"[blocks]\",1,\"k\"\r\n\"[back]\",1,\"b\"\r\n\"[coins]\",0\r\n"
                   "\"[energy]\",0\r\n\"[bad]\",0\r\n\"[midi]\",0\r\n\"[backround]\",0\r\n");
    f.folder.write("k", textImage(20, 20, 3, 405));
    f.folder.write("b", textImage(40, 40, 4, 1605));
    f.editor->room.blocks.at(1).inUse = -1;  // the room starts empty
    f.type(" \r\r\r\r\r0");  // the first kind asked for is blocks
    int status = -1;
    try {
        startEditor(*f.editor);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(f.allTyped());
    EXPECT_EQ(f.editor->choice.blocks.count, 1);
    EXPECT_EQ(f.editor->choice.backItems.count, 0);
    EXPECT_EQ(f.editor->choice.blocks.images.at(1)[4], 3);
    EXPECT_EQ(f.editor->room.blocks.at(1).inUse, 0);
    const Palette& p = currentPalette(*f.pc);
    EXPECT_EQ(p[255], (Rgb6{255 % 64, 1, 2}));
    EXPECT_EQ(p[82], (Rgb6{82 % 64, 1, 2}));
    EXPECT_EQ(p[81], standardPalette()[81]);
}
