// The readme viewer reached from the title screen and left back to it, as a player does:
// R on the title, the first page, Page Down, Escape, the title again.
#include <gtest/gtest.h>

#include "e2e/intro_helpers.h"
#include "e2e/game_helpers.h"
#include "support/screen_text.h"

namespace {

using namespace intro_e2e;

// The title screen with one text block, the viewer beside it as "readme.com" would be;
// no game palette, so the viewer shows its own colours.
void writeTitleAndViewer(const TempDir& dir) {
    dir.writeLines("Intro.Dat", {"\"[text]\"", "1,1,0", "0,10,300,60,1,100,110,0,400,1", "\"PRESS R\""});
    dir.write("temp/keep", "");
    dir.copyProgram(BRANNOCH_QVINTRO_PATH, "QVintro");
    dir.copyProgram(BRANNOCH_README_PATH, "readme");
}

std::vector<std::string> numberedLines(const std::string& heading, int n) {
    std::vector<std::string> lines{heading};
    for (int i = 2; i <= n; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

RunResult runChain(const TempDir& dir, const std::string& script) {
    dir.write("input.txt", script);
    return runProgram(dir, (dir / "QVintro").string(), {},
                      {{"BRANNOCH_INPUT", (dir / "input.txt").string()},
                       {"BRANNOCH_SHOTS", (dir / "shots").string()},
                       {"BRANNOCH_SHOT_AT", "1,2,last"},
                       {"BRANNOCH_TITLE", (dir / "titles.txt").string()},
                       {"BRANNOCH_MAX_FRAMES", "3"}});
}

// The first text line of the page and the header's position text.
std::string pageTop(const Screenshot& shot) { return readCells(pixelsOf(shot), 4, 14, 38, shot.at(0, 14)); }
std::string header(const Screenshot& shot) { return readCells(pixelsOf(shot), 4, 2, 39, shot.at(0, 2)); }

TEST(ReadmeViewer, TheTitleKeyROpensItAndEscapeComesBack) {
    TempDir dir;
    writeTitleAndViewer(dir);
    dir.writeLines("readme.txt", numberedLines("HOW TO PLAY", 50));
    RunResult r = runChain(dir, "== intro\n@2 type r\n== readme\n@1 press PgDn\n@2 release PgDn\n@3 type \\e\n== intro\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Screenshot first = readScreenshot((dir / "shots/2-readme-1.png").string());
    Screenshot next = readScreenshot((dir / "shots/2-readme-2.png").string());
    ASSERT_EQ(first.width, 320);
    ASSERT_EQ(next.width, 320);
    EXPECT_EQ(pageTop(first), "HOW TO PLAY");
    EXPECT_EQ(header(first).substr(0, 11), "readme.txt ");
    EXPECT_TRUE(header(first).ends_with(" 1-21 of 50")) << header(first);
    // A page on keeps the last line of the page before in sight.
    EXPECT_EQ(pageTop(next), "line 21");
    EXPECT_TRUE(header(next).ends_with(" 21-41 of 50")) << header(next);
    // Escape replaced the viewer with the title screen, which ran on to the frame limit.
    EXPECT_TRUE(dir.has("shots/3-intro-2.png"));
    EXPECT_EQ(readScreenshot((dir / "shots/2-readme-last.png").string()).pixels, next.pixels);
    // The window's title says where the page is.
    EXPECT_NE(dir.read("titles.txt").find("0 readme.txt  1-21 of 50\n1 readme.txt  21-41 of 50\n"), std::string::npos)
        << dir.read("titles.txt");
}

TEST(ReadmeViewer, QAlsoLeavesAndWithoutTheTitleProgramTheViewerJustEnds) {
    TempDir dir;
    writeTitleAndViewer(dir);
    dir.writeLines("readme.txt", {"short"});
    std::filesystem::remove((dir / "QVintro"));
    dir.write("input.txt", "@1 type q\n");
    RunResult r = runProgram(dir, (dir / "readme").string(), {}, {{"BRANNOCH_INPUT", (dir / "input.txt").string()}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("input script ended"), std::string::npos) << r.err;
}

TEST(ReadmeViewer, AMissingOrDamagedReadmeIsSaidAndAnyKeyGoesBack) {
    struct Case {
        const char* what;
        std::string name, bytes;
        std::string firstLine;  // what the screen says
        int row;
    };
    std::string junk;
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 256);
    const Case cases[] = {
        {"missing", "other.txt", "", "There is no readme.txt", 72},
        {"a folder", "readme.txt/x", "", "There is no readme.txt", 72},
        {"binary junk", "readme.txt", junk, "", 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeTitleAndViewer(dir);
        dir.write(c.name, c.bytes);
        // x leaves a problem screen; junk is text to scroll, and Escape leaves it.
        RunResult r = runChain(dir, "== intro\n@2 type r\n== readme\n@1 type x\n@1 press End\n@2 type \\e\n== intro\n");
        ASSERT_EQ(r.status, 0) << c.what << r.err;
        Screenshot shot = readScreenshot((dir / "shots/2-readme-1.png").string());
        ASSERT_EQ(shot.width, 320) << c.what;
        if (c.row) EXPECT_EQ(readCells(pixelsOf(shot), 72, c.row, 22, shot.at(0, c.row)), c.firstLine) << c.what;
        else EXPECT_EQ(header(shot).substr(0, 10), "readme.txt") << c.what;
        EXPECT_TRUE(dir.has("shots/3-intro-1.png")) << c.what;
    }
}

}  // namespace
