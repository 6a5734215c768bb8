#pragma once
// Text over the graphics screen in 8 x 8 cells, as DOS prints it.
#include <cstdint>
#include <string>
#include <string_view>

struct Pc;

void locate(Pc& pc, int row, int column);  // 1-based cells
void setTextColour(Pc& pc, int colour);
int textColour(const Pc& pc);
// Prints at the cursor; "\n" starts a new line, "\a" sounds the bell; the screen scrolls
// past row 25.
void consolePrint(Pc& pc, std::string_view text);
void consoleNewLine(Pc& pc);
// Moves the cursor to the next print zone (zones are 14 columns wide).
void nextPrintZone(Pc& pc);
void clearScreenText(Pc& pc);  // clears the screen to colour 0, cursor home

// Prints the prompt and "? ", echoes typed characters (Backspace erases) until Enter,
// then moves to the next line. Returns the line without its Enter.
std::string inputLine(Pc& pc, std::string_view prompt);
// The same, read as a 16-bit number; anything else is answered with "Redo from start"
// and the prompt is shown again.
int16_t inputInteger(Pc& pc, std::string_view prompt);
