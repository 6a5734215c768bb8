/*
 * Checks reading the catalogue file files.lib and choosing pictures from it by keys. The
 * readCatalogue tests write a files.lib into a temporary folder and compare the lists, or the
 * error text, that come back. The chooseGraphics tests start from a fixture whose catalogue and
 * image files are already in place, queue the keys first and then call the function, which takes
 * them from the queue. What was chosen collects in the editor's choice, and loadChosenGraphics
 * turns it into pictures afterwards, so it has to run after the choosing. Lists and picture slots
 * count from 1.
 */
#include "editor/catalogue.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "platform/error.h"

using namespace editor;

namespace {

// In the file each directory ends in one backslash, so tileDir is expected as gfx and a backslash.
// The line is the first of the eight records that a full catalogue holds.
const char* PATH_LINE = "\"PATH\",\"gfx\\\",\"spr\\\",\"bd\\\",\"mus\\\"\r\n";

// PATH and seven tagged lists make exactly eight records. The 9 after each baddie name differs
// from the 3 and 4 frames in the files, so a frame total of 7 can't have come from these numbers.
std::string fullCatalogue() {
    return std::string(PATH_LINE) +
           "\"[back]\",2,\"b1\",\"b2\"\r\n"
           "\"[blocks]\",3,\"k1\",\"k2\",\"k3\"\r\n"
           "\"[bad]\",2,\"three\",9,\"four\",9\r\n"
           "\"[coins]\",1,\"c1\"\r\n"
           "\"[energy]\",1,\"e1\"\r\n"
           "\"[midi]\",2,\"song\",70,\"tune\",55\r\n"
           "\"[backround]\",1,\"sky\"\r\n";
}

// The image files of fullCatalogue: blocks k1..k3 in colours 11..13, baddie kinds of
// 3 and 4 frames.
void writeImages(const TempDir& folder) {
    // A 20 x 20 image needs 2 header words and 200 words of pixel pairs, 202 in all; the rest of
    // the 405 is zero padding.
    for (int i = 1; i <= 3; ++i) folder.write("gfx/k" + std::to_string(i), textImage(20, 20, uint8_t(10 + i), 405));
    folder.write("gfx/b1", textImage(40, 40, 21, 1605));
    folder.write("gfx/b2", textImage(40, 40, 22, 1605));
    folder.write("gfx/c1", textImage(10, 10, 31, 105));
    folder.write("gfx/e1", textImage(20, 20, 41, 405));
    // Frame colours are base plus frame number: 51 to 53 in this file and 61 to 64 in the next.
    // The tests tell frames apart by them.
    folder.write("spr/three", baddieFile(3, 50));
    folder.write("spr/four", baddieFile(4, 60));
}

// The base constructor has already made the folder, the PC and the editor when this body runs. The
// files must be written before readCatalogue, which looks for files.lib in that folder.
struct CatalogueFixture : EditorFixture {
    CatalogueFixture() {
        folder.write("files.lib", fullCatalogue());
        writeImages(folder);
        editor->catalogue = readCatalogue(*editor);
    }
};

}  // namespace

TEST(ReadCatalogue, ReadsEveryListOfTheEightRecords) {
    EditorFixture f;
    f.folder.write("files.lib", fullCatalogue());
    const Catalogue c = readCatalogue(*f.editor);
    EXPECT_EQ(c.tileDir, "gfx\\");
    EXPECT_EQ(c.musicDir, "mus\\");
    EXPECT_EQ(c.blockNames.count, 3);
    EXPECT_EQ(c.blockNames.names.at(3), "k3");
    EXPECT_EQ(c.baddieNames.names.at(2), "four");
    EXPECT_EQ(c.musicNames.numbers.at(2), 55);
    EXPECT_EQ(c.backdropNames.names.at(1), "sky");
    // Rows 152 to 159 are the twentieth text row, since (20 - 1) * 8 = 152. One lit pixel there is
    // enough; the wording isn't checked.
    bool directoryLineShown = false;
    for (int x = 0; x < 320; ++x)
        for (int y = 152; y < 160; ++y) directoryLineShown |= f.screenAt(x, y) != 0;
    EXPECT_TRUE(directoryLineShown);
}

TEST(ReadCatalogue, CountsAnUnknownTagAsARecordAndLetsARepeatedTagReplace) {
    struct Case {
        const char* what;
        std::string text;
        int blocks;
        int backdrops;
    };
    // PATH counts as record one. In the first case junk is the second record and midi the eighth,
    // so the backdrop list comes ninth and stays empty. In the second case the repeated blocks tag
    // takes the place of midi, and the backdrops are still the eighth.
    const Case cases[] = {
        {"unknown tag: the eighth record is not read", std::string(PATH_LINE) + "\"[junk]\"\r\n\"[blocks]\",1,\"k1\"\r\n\"[back]\",0\r\n\"[bad]\",0\r\n\"[coins]\",0\r\n\"[energy]\",0\r\n\"[midi]\",0\r\n\"[backround]\",1,\"sky\"\r\n", 1, 0},
        {"tag twice: the second list replaces the first", std::string(PATH_LINE) + "\"[blocks]\",2,\"k1\",\"k2\"\r\n\"[blocks]\",1,\"k3\"\r\n\"[back]\",0\r\n\"[bad]\",0\r\n\"[coins]\",0\r\n\"[energy]\",0\r\n\"[backround]\",1,\"sky\"\r\n", 1, 1},
        {"negative count: an empty list", std::string(PATH_LINE) + "\"[blocks]\",-4\r\n\"[back]\",0\r\n\"[bad]\",0\r\n\"[coins]\",0\r\n\"[energy]\",0\r\n\"[midi]\",0\r\n\"[backround]\",1,\"sky\"\r\n", 0, 1},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        f.folder.write("files.lib", c.text);
        const Catalogue cat = readCatalogue(*f.editor);
        EXPECT_EQ(cat.blockNames.count, c.blocks) << c.what;
        EXPECT_EQ(cat.backdropNames.count, c.backdrops) << c.what;
    }
}

// The three names beyond the list's size have to be read and dropped. If they were left in the
// file, the next tag would be looked for among them and the later lists, such as the one with sky,
// would be lost.
TEST(ReadCatalogue, ReadsOverNamesBeyondTheListAndStaysInStep) {
    EditorFixture f;
    std::string blocks = "\"[blocks]\"," + std::to_string(CATALOGUE_ENTRIES + 3);
    for (int i = 1; i <= CATALOGUE_ENTRIES + 3; ++i) blocks += ",\"n" + std::to_string(i) + "\"";
    f.folder.write("files.lib", std::string(PATH_LINE) + blocks + "\r\n\"[back]\",0\r\n\"[bad]\",0\r\n\"[coins]\",0\r\n\"[energy]\",0\r\n\"[midi]\",0\r\n\"[backround]\",1,\"sky\"\r\n");
    const Catalogue c = readCatalogue(*f.editor);
    EXPECT_EQ(c.blockNames.count, CATALOGUE_ENTRIES);
    EXPECT_EQ(c.blockNames.names.at(CATALOGUE_ENTRIES), "n" + std::to_string(CATALOGUE_ENTRIES));
    EXPECT_EQ(c.backdropNames.names.at(1), "sky");
}

TEST(ReadCatalogue, FailsWithTheSystemsMessages) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
        const char* message;
    };
    // The second text ends after two records. In the third, 40000 is above 32767, the largest
    // signed 16-bit number, so the count itself fails before a name is needed.
    const Case cases[] = {
        {"no files.lib", nullptr, "File not found"},
        {"fewer than eight records", "\"[blocks]\",1,\"k1\"\r\n\"[back]\",0\r\n", "Input past end of file"},
        {"a count beyond 16 bits", "\"[blocks]\",40000\r\n", "Overflow"},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        if (c.text) f.folder.write("files.lib", c.text);
        try {
            readCatalogue(*f.editor);
            // Reached when nothing was thrown; without it a call that wrongly succeeds would pass
            // the test.
            ADD_FAILURE() << c.what;
        } catch (const BasicError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

TEST(ChooseGraphics, BrowsesWithWrapAndShowsThePreviewAtTenTen) {
    struct Case {
        const char* keys;
        uint8_t shown;
    };
    // Browsing starts at k1 of three. One 4 wraps back to k3, colour 13, and three 6s come round
    // to k1, colour 11. With x no preview is drawn, so the screen stays 0.
    const Case cases[] = {{"4\r", 13}, {"6\r", 12}, {"666\r", 11}, {"44\r", 12}, {"x\r", 0}};
    for (const Case& c : cases) {
        CatalogueFixture f;
        f.type(c.keys);
        chooseGraphics(*f.editor, ObjectKind::BLOCK);
        EXPECT_EQ(f.screenAt(10, 10), c.shown) << c.keys;
        // The 20 x 20 preview covers 10 to 29 both ways, so 29,29 is its last pixel and 30,30 lies
        // just outside.
        EXPECT_EQ(f.screenAt(29, 29), c.shown) << c.keys;
        EXPECT_EQ(f.screenAt(30, 30), 0) << c.keys;
        EXPECT_EQ(f.editor->choice.blocks.count, 0) << c.keys;
    }
}

TEST(ChooseGraphics, ChoosesInOrderUpToTheKindsMost) {
    struct Case {
        const char* what;
        ObjectKind kind;
        const char* keys;
        std::vector<std::string> chosen;
        bool keysLeft;
    };
    // Blocks take five choices and back items two. The space after the last allowed one is used up
    // and ends the call, which leaves x unread; keysLeft checks for that.
    const Case cases[] = {
        {"Enter at once", ObjectKind::BLOCK, "\r", {}, false},
        {"the same entry twice", ObjectKind::BLOCK, "6  \r", {"k2", "k2"}, false},
        {"a sixth space ends the choice", ObjectKind::BLOCK, "      x", {"k1", "k1", "k1", "k1", "k1"}, true},
        {"in the order chosen", ObjectKind::BLOCK, "4 4 \r", {"k3", "k2"}, false},
        {"two back items at most", ObjectKind::BACK, " 6  x", {"b1", "b2"}, true},
    };
    for (const Case& c : cases) {
        CatalogueFixture f;
        f.type(c.keys);
        chooseGraphics(*f.editor, c.kind);
        const ChosenPictures& chosen = chosenPictures(*f.editor, c.kind);
        // A wrong count has to stop the test here, because the loop below indexes the expected
        // names by it.
        ASSERT_EQ(chosen.count, int(c.chosen.size())) << c.what;
        for (int i = 1; i <= chosen.count; ++i) EXPECT_EQ(chosen.names.at(i), c.chosen[size_t(i - 1)]) << c.what;
        EXPECT_EQ(!f.allTyped(), c.keysLeft) << c.what;
    }
}

TEST(ChooseGraphics, LoadsEachChosenPictureEvenTheSameOneTwice) {
    CatalogueFixture f;
    f.type("6  \r");
    chooseGraphics(*f.editor, ObjectKind::BLOCK);
    f.type(" \r");
    chooseGraphics(*f.editor, ObjectKind::COIN);
    loadChosenGraphics(*f.editor);
    for (int i = 1; i <= 2; ++i) {
        const auto image = pictureOf(*f.editor, ObjectKind::BLOCK, i);
        // 405 words of two bytes each. Four header bytes come first, so byte 4 is the first pixel,
        // 12 for k2.
        ASSERT_EQ(image.size(), 405u * 2);
        EXPECT_EQ(image[0], 160);  // width 20 times 8
        EXPECT_EQ(image[4], 12);
    }
    EXPECT_EQ(pictureOf(*f.editor, ObjectKind::COIN, 1)[4], 31);
    EXPECT_TRUE(pictureOf(*f.editor, ObjectKind::BLOCK, 3).empty());
}

TEST(ChooseGraphics, GivesTwoBaddieKindsConsecutiveFrames) {
    CatalogueFixture f;
    f.type(" 6 \r");
    chooseGraphics(*f.editor, ObjectKind::BADDIE);
    // The total of 3 + 4 is known from the choice alone, before the pictures are loaded.
    EXPECT_EQ(f.editor->choice.totalFrames, 7);
    loadChosenGraphics(*f.editor);
    const GraphicsChoice& g = f.editor->choice;
    ASSERT_EQ(g.baddieKindCount, 2);
    // Both kinds share one run of frames: 1 to 3 belong to the first and 4 to 7 to the second, so
    // frame 8 is empty.
    EXPECT_EQ(g.baddieKinds.at(1).firstFrame, 1);
    EXPECT_EQ(g.baddieKinds.at(2).firstFrame, 4);
    EXPECT_EQ(g.baddieKinds.at(2).frameCount, 4);
    EXPECT_EQ(f.editor->baddieFrameCount, 7);
    EXPECT_EQ(baddieFrame(*f.editor, 3)[4], 53);  // the last frame of the first kind
    EXPECT_EQ(baddieFrame(*f.editor, 4)[4], 61);  // the first of the second
    EXPECT_EQ(baddieFrame(*f.editor, 7)[4], 64);
    EXPECT_TRUE(baddieFrame(*f.editor, 8).empty());
}

TEST(ChooseGraphics, StopsOnAMissingOrShortImageFile) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        const char* message;
    };
    // Enter is the one key typed, so k2 is never browsed to; the error shows that its file is read
    // anyway. An empty bytes field means the file stays removed. A length of 100 cuts the image
    // short of its 202 words.
    const Case cases[] = {
        {"missing", "gfx/k2", "", "File not found"},
        {"fewer numbers than the preview reads", "gfx/k2", textImage(20, 20, 3, 100), "Input past end of file"},
    };
    for (const Case& c : cases) {
        CatalogueFixture f;
        std::filesystem::remove(f.folder.path / c.file);
        if (!c.bytes.empty()) f.folder.write(c.file, c.bytes);
        f.type("\r");
        try {
            chooseGraphics(*f.editor, ObjectKind::BLOCK);
            ADD_FAILURE() << c.what;
        } catch (const BasicError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

TEST(ChooseGraphics, EndsAKindWithAnEmptyListOnEnterOnly) {
    EditorFixture f;
    f.folder.write("files.lib", std::string(PATH_LINE) + "\"[blocks]\",0\r\n\"[back]\",0\r\n\"[bad]\",0\r\n\"[coins]\",0\r\n\"[energy]\",0\r\n\"[midi]\",0\r\n\"[backround]\",0\r\n");
    f.editor->catalogue = readCatalogue(*f.editor);
    // With nothing to browse or choose, 4, 6 and space are read without effect and Enter ends the
    // call.
    f.type("46 \r");
    chooseGraphics(*f.editor, ObjectKind::BLOCK);
    EXPECT_EQ(f.editor->choice.blocks.count, 0);
    EXPECT_TRUE(f.allTyped());
}
