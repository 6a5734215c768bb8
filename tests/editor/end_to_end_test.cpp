// The real editor, run headless in a small game folder, as an author would use it.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor_helpers.h"

namespace fs = std::filesystem;

namespace {

// The same colour 174 times; these tests check saved text and messages, not colours.
std::string gamePalette() {
    std::string text;
    for (int i = 0; i < 174; ++i) text += "10,20,30\r\n";
    return text;
}

// One entry per kind is enough, except for blocks: with two, choosing stone shows that browsing
// works. The catalogue gives bat the number 2, and its file holds two frames.
void writeSmallGame(const TempDir& folder) {
    folder.write("newpal.dat", gamePalette());
    folder.write("files.lib",
                 "\"PATH\",\"gfx\\\",\"spr\\\",\"bd\\\",\"mus\\\"\r\n"
                 "\"[back]\",1,\"bush\"\r\n"
                 "\"[blocks]\",2,\"brick\",\"stone\"\r\n"
                 "\"[bad]\",1,\"bat\",2\r\n"
                 "\"[coins]\",1,\"coin\"\r\n"
                 "\"[energy]\",1,\"heart\"\r\n"
                 "\"[midi]\",1,\"song\",70\r\n"
                 "\"[backround]\",1,\"sky\"\r\n");
    folder.write("gfx/bush", textImage(40, 40, 5, 1605));
    folder.write("gfx/brick", textImage(20, 20, 6, 405));
    folder.write("gfx/stone", textImage(20, 20, 7, 405));
    folder.write("gfx/coin", textImage(10, 10, 8, 105));
    folder.write("gfx/heart", textImage(20, 20, 9, 405));
    folder.write("spr/bat", baddieFile(2, 40));
}

// Chooses the second block and one picture of every other kind.
const char* CHOOSE =
    "type 6 \\n\n"
    "type  \\n\n"
    "type  \\n\n"
    "type  \\n\n"
    "type  \\n\n";

}  // namespace

TEST(RoomProgram, PlacesABlockAndACoinSavesThemAndOpensThemAgain) {
    TempDir folder;
    writeSmallGame(folder);
    const std::string script = std::string(CHOOSE) +
                               "type 1\n"        // edit menu
                               "type 2\n"        // blocks
                               "type 6622\\n\n"  // one block at (10, 10)
                               "type \\e\n"
                               "type 3\n"        // cash
                               "type 6\\n\n"
                               "line 250\n"
                               "type \\e\n"
                               "type 0\n"        // main menu
                               "type 2\n"        // save
                               "type 0\n";
    const RoomRun run = runRoom(folder.path, script);
    ASSERT_EQ(run.status, 0) << run.err;
    // An arrow digit moves by 5 pixels, so 6622 puts the block at 10,10 and a single 6 puts the
    // coin at 5,0. The 250 typed as a line ends the coin's record. No backdrop or music was
    // picked, which leaves empty names and a 0. Kinds with a chosen picture but nothing placed
    // still save the picture and a count of 0.
    const std::string expected =
        "\"[backround]\"\r\n\"\"\r\n\"[midi]\"\r\n\"\",0\r\n"
        "\"[back]\"\r\n1\r\n\"bush\",1\r\n0\r\n"
        "\"[blocks]\"\r\n1\r\n\"stone\",1\r\n1\r\n10,10,1\r\n"
        "\"[energy]\"\r\n1\r\n\"heart\",1\r\n0\r\n"
        "\"[coins]\"\r\n1\r\n\"coin\",1\r\n1\r\n5,0,1,250\r\n"
        "\"[bad]\"\r\n1\r\n\"bat\",1\r\n0\r\n";
    EXPECT_EQ(folder.read("test.dat"), expected);

    // A new run opens the room and saves it again unchanged.
    fs::rename(folder.path / "test.dat", folder.path / "first.dat");
    fs::copy_file(folder.path / "first.dat", folder.path / "test.dat");
    // The picture choice comes up in each run, so CHOOSE is needed again before 3 opens the room,
    // 2 saves it and 0 ends.
    const RoomRun again = runRoom(folder.path, std::string(CHOOSE) + "type 3\ntype 2\ntype 0\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(folder.read("test.dat"), expected);
}

TEST(RoomProgram, StopsWithTheMessageWhenTheCatalogueIsMissing) {
    TempDir folder;
    // The palette is supplied so that its absence can't be the cause of the message; files.lib is
    // what the test leaves out.
    folder.write("newpal.dat", gamePalette());
    const RoomRun run = runRoom(folder.path, "type 0\n");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("File not found"), std::string::npos) << run.err;
}

TEST(RoomProgram, BuildsARoomFromTheDemoGamesCatalogue) {
    const fs::path game = fs::path(BRANNOCH_BINARY_DIR) / "game";
    // The demo game is a product of the build, so a build without it skips the test instead of
    // failing.
    if (!fs::exists(game / "files.lib")) GTEST_SKIP() << "no demo game built in " << game;
    TempDir folder;
    // The run works on a copy, because saving would otherwise write into the built game.
    fs::copy(game, folder.path, fs::copy_options::recursive | fs::copy_options::skip_symlinks);
    // A room file that came with the game must go, or the checks below could pass on it without a
    // save.
    fs::remove(folder.path / "test.dat");
    // The lines follow the menus: five picture choices, the edit menu, a backdrop, a block moved
    // down twice, then a baddie whose twelve numbers are asked one at a time. The order of the
    // line entries is the order of the questions, so a new question would shift the answers after
    // it.
    const std::string script =
        "type 6 \\n\n"
        "type  \\n\n"
        "type  \\n\n"
        "type  \\n\n"
        "type  \\n\n"
        "type 1\n"
        "type 7\n"           // backdrop browser: the second backdrop
        "type 6 \n"
        "type 2\n"
        "type 22\\n\n"
        "type \\e\n"
        "type 6\n"           // a baddie of the first kind
        "type d\\n\n"
        "line 1\nline 0\nline 0\nline 0\nline 1\nline 0\nline 0\nline 300\nline 200\nline 0\nline 0\nline 4\n"
        "type \\e\n"
        "type 0\n"
        "type 2\n"
        "type 0\n";
    const RoomRun run = runRoom(folder.path, script);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = folder.read("test.dat");
    // Searching backwards from position 0 can match only at the very start, so this checks what
    // the file begins with.
    EXPECT_EQ(text.rfind("\"[backround]\"\r\n\"", 0), 0u) << text;
    EXPECT_EQ(text.find("\"[backround]\"\r\n\"\"\r\n"), std::string::npos) << "a backdrop was chosen";
    // One block at 0,10 with picture 1, followed directly by the next section, so no second block
    // was placed.
    EXPECT_NE(text.find("1\r\n0,10,1\r\n\"[energy]\""), std::string::npos) << text;
    // The count 1 comes before the baddie's record, whose last eight numbers are the last eight
    // typed: 1, 0, 0, 300, 200, 0, 0, 4.
    EXPECT_NE(text.find("\r\n1\r\n0,0,1,0,0,0,1,1,0,0,300,200,0,0,4\r\n"), std::string::npos) << text;
}
