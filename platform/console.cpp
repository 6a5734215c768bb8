/*
 * Prints text as 8 by 8 glyphs straight into the screen's pixels and reads typed lines back.
 * consolePrint sorts out line ends and bells and sends the rest to putCharacter, which draws at
 * the cursor and moves it on, scrolling when the last row is full. inputLine echoes keys the same
 * way, and inputInteger repeats it until readNumber accepts a number that fits 16 bits. All share
 * the cursor and colour in pc.console, with rows and columns counted from 1.
 */
#include "console.h"

#include <cmath>
#include <cstring>

#include "error.h"
#include "font8x8.h"
#include "pc_internal.h"
#include "speaker.h"

namespace {

inline constexpr int TEXT_ROWS = SCREEN_HEIGHT / 8;    // 25
inline constexpr int TEXT_COLUMNS = SCREEN_WIDTH / 8;  // 40
// Zones begin at columns 1, 15 and 29.
inline constexpr int ZONE_WIDTH = 14;
inline constexpr size_t LONGEST_LINE = 255;
inline constexpr char BELL = 7;
inline constexpr char BACKSPACE = 8;
inline constexpr char ENTER = 13;

void drawCell(Pc& pc, int row, int column, uint8_t code) {
    const uint8_t* glyph = glyphRows(code);
    // Row 2, column 3 starts 8 pixel lines down and 16 pixels in. Nothing is checked here, so the
    // cursor must already be on the screen.
    uint8_t* cell = pc.display.screen.data() + (row - 1) * 8 * SCREEN_WIDTH + (column - 1) * 8;
    uint8_t ink = static_cast<uint8_t>(pc.console.colour);
    // As DOS prints over graphics: the glyph in the text colour on a cell of colour 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) cell[y * SCREEN_WIDTH + x] = (glyph[y] & (0x80 >> x)) ? ink : 0;
}

void scrollUp(Pc& pc) {
    uint8_t* screen = pc.display.screen.data();
    // Source and target overlap, which memmove allows and memcpy does not.
    std::memmove(screen, screen + 8 * SCREEN_WIDTH, (SCREEN_HEIGHT - 8) * SCREEN_WIDTH);
    std::memset(screen + (SCREEN_HEIGHT - 8) * SCREEN_WIDTH, 0, 8 * SCREEN_WIDTH);
}

void newLine(Pc& pc) {
    ConsoleState& c = pc.console;
    c.column = 1;
    if (c.row >= TEXT_ROWS) scrollUp(pc);
    else c.row += 1;
}

void putCharacter(Pc& pc, uint8_t code) {
    ConsoleState& c = pc.console;
    // The wrap waits for the next character: after column 40 the cursor stands at 41, so a line
    // that exactly fills the last row does not scroll yet.
    if (c.column > TEXT_COLUMNS) newLine(pc);
    drawCell(pc, c.row, c.column, code);
    c.column += 1;
}

// A number as a line input reads it: spaces, an optional sign, digits with an
// optional point, an optional exponent (E or D), spaces. An empty line is 0.
bool readNumber(const std::string& text, double& value) {
    size_t i = 0, n = text.size();
    auto skipSpaces = [&] {
        while (i < n && text[i] == ' ') ++i;
    };
    skipSpaces();
    if (i == n) {
        value = 0;
        return true;
    }
    size_t start = i;
    if (text[i] == '+' || text[i] == '-') ++i;
    size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." does not.
    if (digits == 0) return false;
    std::string number = text.substr(start, i - start);
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t mark = i++;
        // The exponent mark is rewritten as e because strtod does not know D: "1.5D3" becomes
        // "1.5e3", 1500.
        std::string exponent = "e";
        if (i < n && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
        size_t expDigits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') exponent += text[i++], ++expDigits;
        if (expDigits == 0) i = mark, exponent.clear();
        number += exponent;
        if (expDigits == 0) return false;
    }
    skipSpaces();
    if (i != n) return false;
    value = std::strtod(number.c_str(), nullptr);
    // A number too large for a double, such as 1E999, comes back infinite and is refused.
    return std::isfinite(value);
}

}  // namespace

void locate(Pc& pc, int row, int column) {
    if (row < 1 || row > TEXT_ROWS || column < 1 || column > TEXT_COLUMNS) fail(ERR_ILLEGAL_CALL);
    pc.console.row = row;
    pc.console.column = column;
}

void setTextColour(Pc& pc, int colour) {
    if (colour < 0 || colour > 255) fail(ERR_ILLEGAL_CALL);
    pc.console.colour = colour;
}

int textColour(const Pc& pc) { return pc.console.colour; }

void consolePrint(Pc& pc, std::string_view text) {
    for (char c : text) {
        if (c == '\n') newLine(pc);
        else if (c == BELL) bell(pc);  // sounds, and takes no cell
        else putCharacter(pc, static_cast<uint8_t>(c));
    }
}

void consoleNewLine(Pc& pc) { newLine(pc); }

void nextPrintZone(Pc& pc) {
    ConsoleState& c = pc.console;
    // From column 20 this gives (19 / 14 + 1) * 14 + 1 = 29; from 29 it gives 43, past the edge,
    // so a new line starts.
    int next = ((c.column - 1) / ZONE_WIDTH + 1) * ZONE_WIDTH + 1;
    if (next > TEXT_COLUMNS) newLine(pc);
    else c.column = next;
}

void clearScreenText(Pc& pc) {
    std::memset(pc.display.screen.data(), 0, SCREEN_BYTES);
    pc.console.row = 1;
    pc.console.column = 1;
}

std::string inputLine(Pc& pc, std::string_view prompt) {
    consolePrint(pc, prompt);
    consolePrint(pc, "? ");
    std::string typed;
    for (;;) {
        std::string key = waitKeystroke(pc);
        if (key.size() != 1) continue;  // extended keys edit nothing
        char c = key[0];
        if (c == ENTER) break;
        if (c == BACKSPACE) {
            // With nothing typed there is nothing to erase, which keeps the prompt intact.
            if (typed.empty()) continue;
            typed.pop_back();
            ConsoleState& con = pc.console;
            // The cursor steps back over the wrap too: from column 1 it goes to column 40 of the
            // row above, where the erased character stands.
            if (con.column > 1) {
                con.column -= 1;
            } else if (con.row > 1) {
                con.row -= 1;
                con.column = TEXT_COLUMNS;
            }
            drawCell(pc, con.row, con.column, ' ');
            continue;
        }
        // The unsigned cast lets codes from 128 up through; as a signed char they would count as
        // below 32.
        if (static_cast<unsigned char>(c) < 32 || typed.size() >= LONGEST_LINE) continue;
        typed += c;
        putCharacter(pc, static_cast<uint8_t>(c));
    }
    newLine(pc);
    return typed;
}

int16_t inputInteger(Pc& pc, std::string_view prompt) {
    for (;;) {
        std::string typed = inputLine(pc, prompt);
        double value = 0;
        if (readNumber(typed, value)) {
            double rounded = std::nearbyint(value);  // halves to the even neighbour
            // The range is tested after rounding: 32767.4 is accepted as 32767, while 32767.5
            // rounds to 32768 and overflows.
            if (rounded >= -32768 && rounded <= 32767) return static_cast<int16_t>(rounded);
            consolePrint(pc, "Overflow\n");
        }
        // Reached after an overflow as well, so that case prints both messages before the prompt
        // returns.
        consolePrint(pc, "Redo from start\n");
    }
}
