#pragma once
// The line files a scripted run writes where its environment says: the game's trace
// (BRANNOCH_TRACE), the title lines (BRANNOCH_TITLE), the failure log (BRANNOCH_LOG) and
// the recording (BRANNOCH_RECORD). Each line goes straight to the file, so a file that
// cannot be written is known at once: the run then ends with status 2 and a message
// naming the variable, at the start when the file cannot be opened, else at the first
// write that fails. A FIFO is written as a stream while something reads it.
#include <string_view>

struct Pc;

// Opens the file the variable names, to append to; false when it names none. One that
// cannot be opened ends the program (status 2).
bool openRunOutput(Pc& pc, const char* variable);
// Writes to the variable's file when it is open; a failed write ends the program.
void writeRunOutput(Pc& pc, const char* variable, std::string_view text);
