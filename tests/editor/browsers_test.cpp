/*
 * Runs the backdrop and music choosers on key presses queued beforehand, then checks what they
 * left in the room, the palette and the screen. The keys must be queued before the chooser is
 * called, and must include one that ends it. The backdrop tests read real files from the fixture's
 * folder, whose colours and reds differ by entry, so one pixel or palette value tells which
 * backdrop was loaded.
 */
#include "editor/browsers.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/pc_internal.h"

using namespace editor;

namespace {

std::string pictureFile(uint8_t colour) {
    std::string file = {char(0xFD), 0, 0, 0, 0, char(0x00), char(0xFA)};
    return file + std::string(64000, char(colour));
}

// A palette that sets entry 0 to red = colour and leaves the others as they are.
std::string paletteFile(int red) {
    std::string text = std::to_string(red) + "\r\n";
    for (int i = 1; i <= 82; ++i) text += "-1\r\n";
    return text;
}

// Three backdrops "a", "b", "c" in colours 1, 2, 3 with palettes giving entry 0 red 11, 12, 13.
struct BackdropFixture : EditorFixture {
    BackdropFixture() {
        editor->catalogue.backdropDir = "bd\\";
        CatalogueList& names = editor->catalogue.backdropNames;
        names.count = 3;
        const char* all[] = {"a", "b", "c"};
        // Catalogue entries count from 1 while the array counts from 0, so entry 2 is "b", with
        // pixels of colour 2 and a red of 12.
        for (int i = 1; i <= 3; ++i) {
            names.names.at(i) = all[i - 1];
            folder.write(std::string("bd/") + all[i - 1] + ".bin", pictureFile(uint8_t(i)));
            folder.write(std::string("bd/") + all[i - 1] + ".pal", paletteFile(10 + i));
        }
    }
};

}  // namespace

TEST(ChooseBackdrop, BrowsesWithWrapAndShowsPictureAndPalette) {
    struct Case {
        const char* keys;
        const char* name;
        uint8_t colour;
    };
    // Browsing starts at "a": 4 steps back and wraps to "c", 6 steps on, and "666" comes round to
    // "a" again. Other keys such as x do nothing. Space, Enter and Escape all end the browsing and
    // keep the backdrop on show.
    const Case cases[] = {{"4 ", "c", 3}, {"6\r", "b", 2}, {"666\x1b", "a", 1}, {"46x ", "a", 1}};
    for (const Case& c : cases) {
        BackdropFixture f;
        f.type(c.keys);
        chooseBackdrop(*f.editor);
        EXPECT_EQ(f.editor->room.backdropName, c.name) << c.keys;
        EXPECT_EQ(f.editor->backdropPicture[1234], c.colour) << c.keys;
        EXPECT_EQ(currentPalette(*f.pc)[0].r, 10 + c.colour) << c.keys;
        EXPECT_EQ(f.screenAt(100, 100), c.colour) << c.keys;  // the room on its backdrop, not a black screen
        EXPECT_TRUE(f.allTyped()) << c.keys;
    }
}

TEST(ChooseBackdrop, LeavingAtOnceKeepsThePreviousBackdrop) {
    BackdropFixture f;
    f.editor->room.backdropName = "old";
    f.type(" ");
    chooseBackdrop(*f.editor);
    // Only browsing sets the name; coming back round to the first backdrop would give "a", not
    // "old".
    EXPECT_EQ(f.editor->room.backdropName, "old");
}

TEST(ChooseBackdrop, StopsOnAMissingFileOrAColourOutOfRange) {
    struct Case {
        const char* what;
        const char* remove;
        const char* palette;
        const char* message;
    };
    const Case cases[] = {
        {"no picture", "bd/b.bin", nullptr, "File not found"},
        {"no palette", "bd/b.pal", nullptr, "File not found"},
        {"a red of 64", nullptr, "64", "Illegal function call"},
    };
    for (const Case& c : cases) {
        BackdropFixture f;
        if (c.remove) std::filesystem::remove(f.folder.path / c.remove);
        // The case's palette text only switches this on; the 64 is written here. It is one above
        // 63, the largest VGA colour component.
        if (c.palette) f.folder.write("bd/b.pal", paletteFile(64));
        f.type("6 ");
        try {
            chooseBackdrop(*f.editor);
            // Reached only when no error was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.what;
        } catch (const BasicError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

TEST(ChooseMusic, MakesTheFirstEntryTheRoomsMusicAndTakesThePeriodOfTheOneHeard) {
    struct Case {
        const char* keys;
        int index;
        int period;
    };
    // The period starts at 9, which belongs to no entry, so a 9 afterwards means no entry was
    // browsed to. The index becomes 1 even then, while "666" wraps to entry 1 and does take its
    // 70. Enter does not end this chooser: in "\r " the space must be consumed as well.
    const Case cases[] = {{" ", 1, 9}, {"6\x1b", 2, 62}, {"4 ", 3, 55}, {"66 ", 3, 55}, {"666\x1b", 1, 70}, {"\r ", 1, 9}};
    for (const Case& c : cases) {
        EditorFixture f;
        Editor& e = *f.editor;
        e.catalogue.musicDir = "mus\\";
        CatalogueList& names = e.catalogue.musicNames;
        names.count = 3;
        names.names.at(1) = "caves";
        names.numbers.at(1) = 70;
        names.names.at(2) = "dusk";
        names.numbers.at(2) = 62;
        names.names.at(3) = "halls";
        names.numbers.at(3) = 55;
        e.room.musicPeriod = 9;
        f.type(c.keys);
        chooseMusic(e);
        EXPECT_EQ(e.room.musicIndex, c.index) << c.keys;
        EXPECT_EQ(e.room.musicPeriod, c.period) << c.keys;
        EXPECT_TRUE(f.allTyped()) << c.keys;
    }
}

TEST(ChooseBackdrop, TheLeftAndRightArrowsBrowseAsFourAndSix) {
    struct Case {
        std::vector<int> scanCodes;
        const char* name;
    };
    const int LEFT = 75, RIGHT = 77, UP = 72;
    const Case cases[] = {{{LEFT}, "c"}, {{RIGHT, RIGHT}, "c"}, {{UP, RIGHT}, "b"}};  // Up browses nothing
    for (const Case& c : cases) {
        BackdropFixture f;
        for (int code : c.scanCodes) {
            pressKey(*f.pc, code);
            releaseKey(*f.pc, code);
        }
        f.type(" ");
        chooseBackdrop(*f.editor);
        EXPECT_EQ(f.editor->room.backdropName, c.name) << c.name;
    }
}
