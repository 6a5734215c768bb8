// The readme viewer's operations in-process: the text laid out for the window, the keys,
// and what a page shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "readme/viewer.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

using namespace readme;
using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

// Both variables are set before createPcInFolder runs, and the last argument 1 makes setenv
// replace a value inherited from the shell. The argument list mirrors main's: a writable name and
// a closing null pointer.
PcPtr makeHeadlessPc(const TempDir& folder) {
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "readme";
    char* argv[] = {name, nullptr};
    return createPcInFolder(folder.folder(), PROGRAM_README, 1, argv);
}

// Members are built in the order they are declared and destroyed in reverse, and each needs the
// one above it: the PC takes the folder, and the viewer holds on to the PC. Reordering them would
// hand makeHeadlessPc an unbuilt folder. GoogleTest makes a new fixture per test, so scrolling or
// a problem set in one test does not reach the next.
class ViewerTest : public ::testing::Test {
protected:
    TempDir folder;
    PcPtr pc = makeHeadlessPc(folder);
    Viewer viewer{*pc};

    // The lines as laid out, joined by "|".
    std::string layOut(std::string_view bytes) {
        layOutText(viewer, bytes);
        std::string joined;
        // Lines are numbered from 1, so the loop runs up to and including lineCount. A blank line
        // shows as two bars together: "a||b" is three lines.
        for (int i = 1; i <= viewer.lineCount; ++i) joined += (i > 1 ? "|" : "") + viewer.lines.at(i).text;
        return joined;
    }
    std::string numberedLines(int n) {
        std::string text;
        // The last line ends with a line end too, yet the text counts as n lines, because blank
        // lines at the end are dropped in the layout.
        for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
        return text;
    }
    // The text of one row of cells on the visible screen.
    std::string screenRow(int x, int y, int columns) {
        // x and y are pixels, columns are character cells. The screen is one byte per pixel, row
        // after row. The pixel at the left edge of the same row serves as the background colour,
        // so the row must have no text at x 0.
        const uint8_t* screen = screenPixels(*pc);
        PixelAt at = [screen](int px, int py) { return uint32_t{screen[py * SCREEN_WIDTH + px]}; };
        return readCells(at, x, y, columns, at(0, y));
    }
    // The header's right-hand text, which ends at the right margin.
    std::string headerPosition() {
        std::string row = screenRow(220, 2, 12);
        // On a blank row find_first_not_of gives npos, and substr would throw for a start beyond
        // the end. Taking the smaller of the two positions gives an empty string instead.
        return row.substr(std::min(row.size(), row.find_first_not_of(' ')));
    }
};

TEST_F(ViewerTest, LaysOutTheTextForTheWindow) {
    struct Case {
        const char* what;
        std::string bytes, lines;
    };
    // The expected lines follow from a width of 39 columns. "Gold pieces and rubies add to your"
    // is 34 characters, and " cash;" would make it 40, so the break comes before it. A tab after
    // "12345678" runs from column 8 to 16, hence eight spaces. The text with a zero byte is given
    // its length, and "\x1A" stands apart from "after" because the hex escape would otherwise take
    // in the "a" and "f".
    const Case cases[] = {
        {"DOS and host line ends", "ONE\r\ntwo\nthree", "ONE|two|three"},
        {"Ctrl-Z ends the text", "kept\r\n\x1Alost\r\n", "kept"},
        {"tabs to stops of 8", "a\tb\r\n12345678\tc", "a       b|12345678        c"},
        {"control characters as spaces", std::string("a\x01z\0y", 5), "a z y"},
        {"blank lines inside kept, at the end dropped", "a\r\n\r\nb\r\n\r\n  \r\n", "a||b"},
        {"prose wrapped at the last space that fits",
         "Gold pieces and rubies add to your cash; flasks give energy.",
         "Gold pieces and rubies add to your|cash; flasks give energy."},
        {"a word longer than the line is cut", std::string(50, 'x'), std::string(39, 'x') + "|" + std::string(11, 'x')},
        {"an indented paragraph keeps its indent",
         "    The level editor, room, builds rooms from the pictures it lists.",
         "    The level editor, room, builds|    rooms from the pictures it lists."},
        {"a table row keeps its second column",
         "  P   play a game, and find the vault beneath the castle",
         "  P   play a game, and find the vault|      beneath the castle"},
        {"a too narrow second column goes below the first",
         "  Enter or Space     fire a bolt (each one costs 3 energy; a kill gives 6)",
         "  Enter or Space|      fire a bolt (each one costs 3|      energy; a kill gives 6)"},
        {"a row that fits stays as it is", "  Left, Right        walk", "  Left, Right        walk"},
        {"a gap of two spaces in prose is no table", "Rooms remember.  What you took and whom you beat stays so.",
         "Rooms remember.  What you took and whom|you beat stays so."},
        {"nothing to show", "\r\n\r\n", "(readme.txt is empty)"},
        {"only Ctrl-Z", "\x1A" "after", "(readme.txt is empty)"},
    };
    for (const Case& c : cases) {
        // The same viewer is laid out again for every case, so a line left over from the longer
        // text before it would show up here.
        EXPECT_EQ(layOut(c.bytes), c.lines) << c.what;
        for (int i = 1; i <= viewer.lineCount; ++i)
            EXPECT_LE(viewer.lines.at(i).text.size(), static_cast<size_t>(TEXT_COLUMNS)) << c.what;
        EXPECT_EQ(viewer.top, 1) << c.what;
    }
}

TEST_F(ViewerTest, HeadingsRulesAndBodyAreTold) {
    // "THE TITLE SCREEN" is a heading, but the single letter "A" stays body text although it is a
    // capital with a rule below it.
    layOutText(viewer, "THE TITLE SCREEN\r\n================\r\n  P   play\r\nDeep in the hills\r\nA\r\n---\r\n");
    // A wrong count stops the test here, before the loop compares six lines with six expected
    // styles.
    ASSERT_EQ(viewer.lineCount, 6);
    const LineStyle expected[] = {LineStyle::HEADING, LineStyle::RULE, LineStyle::BODY,
                                  LineStyle::BODY,    LineStyle::BODY, LineStyle::RULE};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(viewer.lines.at(i).style, expected[i - 1]) << viewer.lines.at(i).text;
}

TEST_F(ViewerTest, TooMuchTextIsCutWithANoteAndEveryLineFits) {
    // The fixed seed gives the same junk on each run, so a failure can be repeated.
    std::mt19937 random(5);
    std::string junk(200000, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    // Too many lines, one endless word and random bytes. The junk can hold a Ctrl-Z that ends it
    // early, so the loop checks bounds and not an exact count.
    for (const std::string& bytes : {numberedLines(MAX_SCREEN_LINES + 50), std::string(400000, 'x'), junk}) {
        layOutText(viewer, bytes);
        ASSERT_GE(viewer.lineCount, 1);
        ASSERT_LE(viewer.lineCount, MAX_SCREEN_LINES);
        for (int i = 1; i <= viewer.lineCount; ++i)
            ASSERT_LE(viewer.lines.at(i).text.size(), static_cast<size_t>(TEXT_COLUMNS));
    }
    // The loop above left the junk in the viewer, so the long text is laid out again before its
    // last lines are looked at.
    layOutText(viewer, numberedLines(MAX_SCREEN_LINES + 50));
    EXPECT_EQ(viewer.lineCount, MAX_SCREEN_LINES);
    // The note takes the last place in the table, which leaves MAX_SCREEN_LINES - 1 places for the
    // text itself.
    EXPECT_EQ(viewer.lines.at(MAX_SCREEN_LINES - 1).text, "line " + std::to_string(MAX_SCREEN_LINES - 1));
    EXPECT_EQ(viewer.lines.at(MAX_SCREEN_LINES).style, LineStyle::NOTE);
    // A file longer than is read ends with the note too, though its lines fit the table.
    layOutText(viewer, std::string(MAX_README_BYTES, 'x') + "\r\nmore");
    EXPECT_EQ(viewer.lines.at(viewer.lineCount).style, LineStyle::NOTE);
}

TEST_F(ViewerTest, KeysScrollWithinTheTextAndLeave) {
    layOutText(viewer, numberedLines(50));  // the last page starts at line 30
    struct Step {
        std::string key;
        KeyAction action;
        int top;
    };
    // The length 2 is needed because these keys begin with a zero byte, which would end an
    // ordinary C string at once.
    const std::string up("\0H", 2), down("\0P", 2), pageUp("\0I", 2), pageDown("\0Q", 2), home("\0G", 2),
        end("\0O", 2);
    // The steps build on one another: each expected top follows from the one before. A page moves
    // by 20 of its 21 lines, so 1 goes to 21, and the next would be 41 but stops at 30, since 50 -
    // 21 + 1 = 30. Going back gives 10 and then 1. A scroll key that cannot move the text reports
    // NONE.
    const Step steps[] = {
        {up, KeyAction::NONE, 1},        {home, KeyAction::NONE, 1},      {down, KeyAction::SCROLL, 2},
        {up, KeyAction::SCROLL, 1},      {pageDown, KeyAction::SCROLL, 21}, {pageDown, KeyAction::SCROLL, 30},
        {pageDown, KeyAction::NONE, 30}, {down, KeyAction::NONE, 30},     {pageUp, KeyAction::SCROLL, 10},
        {pageUp, KeyAction::SCROLL, 1},  {end, KeyAction::SCROLL, 30},    {home, KeyAction::SCROLL, 1},
        {" ", KeyAction::SCROLL, 21},    {"x", KeyAction::NONE, 21},      {"", KeyAction::NONE, 21},
        {std::string("\0M", 2), KeyAction::SCROLL, 30}, {std::string("\0K", 2), KeyAction::SCROLL, 10},
        {std::string("\0Q", 2), KeyAction::SCROLL, 30}, {home, KeyAction::SCROLL, 1}, {" ", KeyAction::SCROLL, 21},
        {std::string("\0;", 2), KeyAction::NONE, 21},  // F1
        {"\x1b", KeyAction::LEAVE, 21},  {"q", KeyAction::LEAVE, 21},     {"Q", KeyAction::LEAVE, 21},
    };
    for (const Step& s : steps) {
        // The message is put together after the call and on failure alone, so it names the top the
        // key led to.
        EXPECT_EQ(actOnKey(viewer, s.key), s.action) << "top " << viewer.top;
        EXPECT_EQ(viewer.top, s.top);
    }
}

TEST_F(ViewerTest, AShortTextDoesNotScrollAndAProblemLeavesOnAnyKey) {
    // Exactly one full page is the longest text that needs no scrolling; one more line would make
    // lastTop 2.
    layOutText(viewer, numberedLines(PAGE_LINES));
    for (const std::string& key : {std::string("\0Q", 2), std::string("\0O", 2), std::string("\0P", 2)})
        EXPECT_EQ(actOnKey(viewer, key), KeyAction::NONE);
    EXPECT_EQ(lastTop(viewer), 1);
    viewer.problem = "There is no readme.txt";
    // No key at all must not count as "any key", or the message would vanish before it was read.
    EXPECT_EQ(actOnKey(viewer, ""), KeyAction::NONE);
    for (const std::string& key : {std::string("\0Q", 2), std::string("x"), std::string("\r")})
        EXPECT_EQ(actOnKey(viewer, key), KeyAction::LEAVE);
}

TEST_F(ViewerTest, APageShowsItsLinesAndWhereItIs) {
    kitInit(*pc, 1, 0);
    layOutText(viewer, "HOW TO PLAY\r\n" + numberedLines(49));
    showPage(viewer);
    EXPECT_EQ(screenRow(4, 2, 10), "readme.txt");
    EXPECT_EQ(headerPosition(), "1-21 of 50");
    EXPECT_EQ(screenRow(4, 14, 20), "HOW TO PLAY");
    // Text rows start at y 14 and are 8 pixels high, so row 21 is at 14 + 8 * 20 = 174.
    EXPECT_EQ(screenRow(4, 14 + 8 * 20, 20), "line 20");
    actOnKey(viewer, std::string("\0Q", 2));
    showPage(viewer);
    EXPECT_EQ(headerPosition(), "21-41 of 50");
    // The last row of the page before comes back as the first row of this one.
    EXPECT_EQ(screenRow(4, 14, 20), "line 20");
    // The last page ends with the last line; a short text says it is all there.
    actOnKey(viewer, std::string("\0O", 2));
    showPage(viewer);
    EXPECT_EQ(screenRow(4, 14 + 8 * 20, 20), "line 49");
    layOutText(viewer, "short\r\n");
    showPage(viewer);
    EXPECT_EQ(headerPosition(), "all 1");
    // The second text row is empty, so nothing of the longer page drawn before remains.
    EXPECT_EQ(screenRow(4, 22, 20), "");
    // showPage ran four times, and each call made one frame; laying out text and acting on keys
    // made none.
    EXPECT_EQ(frameCount(*pc), 4);
}

TEST_F(ViewerTest, AProblemIsSaidOnTheScreen) {
    kitInit(*pc, 1, 0);
    viewer.problem = "There is no readme.txt\nin the game folder.";
    showPage(viewer);
    // Each line is centred by itself: 22 cells of 8 pixels are 176, which leaves 72 on both sides
    // of 320. The 19 cells below take 152 and leave 84.
    EXPECT_EQ(screenRow(72, 72, 22), "There is no readme.txt");
    EXPECT_EQ(screenRow(84, 82, 19), "in the game folder.");
    EXPECT_EQ(screenRow(4, 190, 20), "Any key: back");
}

TEST(ViewerFiles, TheReadmeIsReadOrItsAbsenceSaid) {
    const std::string missing = "There is no readme.txt\nin the game folder.";
    struct Case {
        const char* what;
        const char* name;
        std::string bytes, seen;
    };
    // What is seen is the problem, if there is one, then the line count and the first line. A
    // missing readme therefore ends in " 0". Writing "readme.txt/inside" makes readme.txt a
    // folder, which must be reported like an absent file.
    const Case cases[] = {
        {"found in any case", "README.TXT", "HELLO\r\n", "1 HELLO"},
        {"missing", "other.txt", "HELLO\r\n", missing + " 0"},
        {"a folder of that name", "readme.txt/inside", "not a file", missing + " 0"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write(c.name, c.bytes);
        PcPtr pc = makeHeadlessPc(dir);
        Viewer viewer{*pc};
        readReadme(viewer);
        std::string seen = viewer.problem + (viewer.problem.empty() ? "" : " ") + std::to_string(viewer.lineCount) +
                           (viewer.lineCount ? " " + viewer.lines.at(1).text : "");
        EXPECT_EQ(seen, c.seen) << c.what;
    }
}

TEST(ViewerFiles, TheColoursAreTheGamesOrTheViewersOwnWithoutIt) {
    std::string palette;
    for (int i = 0; i < 174; ++i) palette += "10,20,30\r\n";
    // The colours are entry 90 and then entry 128. A file that breaks off after "1,2" must give
    // the same colours as no file.
    const std::pair<std::string, std::string> cases[] = {
        {palette, "10,20,30 10,20,30"}, {"", "51,51,56 6,10,23"}, {"1,2\r\n", "51,51,56 6,10,23"}};
    for (const auto& [file, colours] : cases) {
        TempDir dir;
        if (!file.empty()) dir.write("newpal.dat", file);
        PcPtr pc = makeHeadlessPc(dir);
        Viewer viewer{*pc};
        setViewerColours(viewer);
        const Rgb6& body = currentPalette(*pc)[90];
        const Rgb6& band = currentPalette(*pc)[128];
        // Both colours are compared as one text. On failure the file size tells the case: 1740, 0
        // or 5 bytes.
        EXPECT_EQ(std::to_string(body.r) + "," + std::to_string(body.g) + "," + std::to_string(body.b) + " " +
                      std::to_string(band.r) + "," + std::to_string(band.g) + "," + std::to_string(band.b),
                  colours)
            << file.size();
    }
}

}  // namespace
