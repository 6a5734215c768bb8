/*
 * Prints through the console and reads the result back from the screen's pixels, so that cursor,
 * font and scrolling are tested together. rowText turns a row of cells into characters by matching
 * each one against the font. The input tests feed keys from a script and check the value returned,
 * and several of them also the echo left on the screen.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/error.h"
#include "platform/font8x8.h"
#include "platform_helpers.h"

namespace {

// The characters shown in a row of the screen, read back through the font.
std::string rowText(Pc& pc, int row) {
    std::string text;
    for (int column = 1; column <= 40; ++column) {
        // A cell that matches no glyph reads as a space, just as an empty one does.
        int best = ' ';
        for (int code = 32; code < 127; ++code) {
            const uint8_t* glyph = glyphRows(static_cast<uint8_t>(code));
            bool same = true;
            for (int y = 0; y < 8 && same; ++y)
                for (int x = 0; x < 8 && same; ++x) {
                    // Rows and columns count from 1 and a cell is 8 x 8 pixels: row 13, column 25
                    // starts at y 96, x 192.
                    uint8_t pixel = screenPixels(pc)[((row - 1) * 8 + y) * 320 + (column - 1) * 8 + x];
                    // Any colour but 0 counts as ink, and the top bit of a glyph row is its
                    // leftmost pixel.
                    same = (pixel != 0) == ((glyph[y] & (0x80 >> x)) != 0);
                }
            if (same) {
                best = code;
                break;
            }
        }
        text += static_cast<char>(best);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(Console, PrintsAtTheCursorInTheTextColour) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    locate(*pc, 13, 25);
    setTextColour(*pc, 105);
    consolePrint(*pc, "Hi");
    EXPECT_EQ(rowText(*pc, 13), std::string(24, ' ') + "Hi");
    bool inked = false;
    for (int y = 96; y < 104; ++y)
        for (int x = 192; x < 200; ++x) inked |= screenPixels(*pc)[y * 320 + x] == 105;
    EXPECT_TRUE(inked);
    EXPECT_THROW(locate(*pc, 26, 1), BasicError);
    EXPECT_THROW(locate(*pc, 1, 41), BasicError);
}

TEST(Console, ZonesAreFourteenColumnsWide) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    consolePrint(*pc, "A");
    nextPrintZone(*pc);
    consolePrint(*pc, "B");
    nextPrintZone(*pc);
    consolePrint(*pc, "C");
    // Zones start at columns 1, 15 and 29; the next would start at 43, so the cursor goes to a new
    // line.
    nextPrintZone(*pc);  // no fourth zone fits in 40 columns
    consolePrint(*pc, "D");
    EXPECT_EQ(rowText(*pc, 1), "A             B             C");
    EXPECT_EQ(rowText(*pc, 2), "D");
    locate(*pc, 3, 14);
    nextPrintZone(*pc);
    consolePrint(*pc, "E");
    EXPECT_EQ(rowText(*pc, 3), std::string(14, ' ') + "E");
}

TEST(Console, LongLinesWrapAndTheScreenScrollsPastTheLastRow) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    locate(*pc, 25, 39);
    consolePrint(*pc, "xyz");
    // x and y fill columns 39 and 40 of row 25. The z needs another row, so the screen scrolls and
    // takes them up to row 24.
    EXPECT_EQ(rowText(*pc, 24), std::string(38, ' ') + "xy");
    EXPECT_EQ(rowText(*pc, 25), "z");
}

TEST(Console, LineInputShowsThePromptEchoesAndErases) {
    TempDir dir;
    // \b is a real backspace byte in the script and rubs out the x, while \\n is the script's
    // spelling of Enter.
    PcPtr pc = headlessPc(dir, "type Bobx\ntype \b\\n\n");
    std::string typed = inputLine(*pc, "Name");
    EXPECT_EQ(typed, "Bob");
    EXPECT_EQ(rowText(*pc, 1), "Name? Bob");
    consolePrint(*pc, "next");
    EXPECT_EQ(rowText(*pc, 2), "next");
}

TEST(Console, ExtendedKeysAndBackspaceAtTheStartEditNothing) {
    TempDir dir;
    PcPtr pc = headlessPc(dir, "type \b\b\n@0 press Left\ntype ok\\n\n");
    EXPECT_EQ(inputLine(*pc, ""), "ok");
}

TEST(Console, NumbersAreReadAsBasicReadsThem) {
    struct Case {
        const char* typed;
        int value;
    } cases[] = {
        {"42", 42},   {"  -7 ", -7}, {"+3", 3},    {"", 0},         {"2.5", 2},  {"3.5", 4},
        {"1E3", 1000}, {"1.5d1", 15}, {".5", 0},  {"-32768", -32768}, {"32767", 32767},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PcPtr pc = headlessPc(dir, std::string("line ") + c.typed + "\n");
        EXPECT_EQ(inputInteger(*pc, "N"), c.value) << c.typed;
    }
}

TEST(Console, ABadNumberIsAnsweredWithRedoFromStart) {
    TempDir dir;
    // 12abc is no number at all, while 40000 is one but lies past 32767, so it gets the extra line
    // "Overflow".
    PcPtr pc = headlessPc(dir, "line 12abc\nline 40000\nline 9\n");
    EXPECT_EQ(inputInteger(*pc, "X"), 9);
    EXPECT_EQ(rowText(*pc, 1), "X? 12abc");
    EXPECT_EQ(rowText(*pc, 2), "Redo from start");
    EXPECT_EQ(rowText(*pc, 3), "X? 40000");
    EXPECT_EQ(rowText(*pc, 4), "Overflow");
    EXPECT_EQ(rowText(*pc, 5), "Redo from start");
    EXPECT_EQ(rowText(*pc, 6), "X? 9");
}

TEST(Console, TheBellCharacterSoundsInsteadOfTakingACell) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    consolePrint(*pc, "A\aB");
    EXPECT_EQ(rowText(*pc, 1), "AB");

    std::string wav = (dir.path / "bell.wav").string();
    PcPtr ringing = headlessPc(dir, "", {{"BRANNOCH_AUDIO", wav}});
    runProgram(*ringing, [&] {
        consolePrint(*ringing, "\a");
        elapse(*ringing, 0.5);
    });
    std::string bytes = readWholeFile(wav);
    // A plain WAV header takes 44 bytes, so anything after it is sound data.
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_NE(bytes.find_first_not_of('\0', 44), std::string::npos);  // not silence
}

TEST(Console, ClearingTheScreenHomesTheCursor) {
    TempDir dir;
    PcPtr pc = headlessPc(dir);
    locate(*pc, 5, 5);
    consolePrint(*pc, "gone");
    clearScreenText(*pc);
    consolePrint(*pc, "A");
    EXPECT_EQ(rowText(*pc, 1), "A");
    EXPECT_EQ(rowText(*pc, 5), "");
}

}  // namespace
