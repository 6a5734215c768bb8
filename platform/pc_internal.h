#pragma once
// What the platform's own files share with each other; programs never include this.
#include <string>
#include <string_view>

#include "pc_state.h"

// Unwinds a program to runProgram. Deliberately not a BasicError, so the skip policy
// never swallows the end of a program.
struct ProgramEnd {
    int status;
};

// Opens the PC's face and, when the run asks for the face's own sound, its audio; on a
// failure the program's status and message are set and false returned.
bool openFace(Pc& pc);
// Stops the face's audio and closes it (before a hand-over and at the end).
void closeFace(Pc& pc);

// A frame was copied to the visible screen.
void frameShown(Pc& pc);
// Keeps the frames to the pace limit: the real face sleeps until the next one is due.
void paceFrame(Pc& pc);
// Shows the screen on the face as it is now.
void presentNow(Pc& pc);
// Between two steps of the program: the host's events, a pause, the timer event.
void serviceStep(Pc& pc);
void serviceTimer(Pc& pc);
// Asks the face for the host's events; unless forced, at most every few milliseconds.
void pollInput(Pc& pc, bool force = false);
// Lets time pass on the PC's clock, keeping the face alive (pauses, tunes, waits).
void letTimePass(Pc& pc, double seconds);
// The program found nothing to read: the next scripted event comes, or the face waits a
// moment for the player; headless with nothing left, the run ends.
void waitForInput(Pc& pc);
// Seconds on the host since the program began, pauses included: what the sound plays to.
double outputClock(const Pc& pc);
// While the PC is paused: holds the program, the sound and the clock until it goes on.
void holdWhilePaused(Pc& pc);
// Pauses or goes on for one reason; the PC stays paused while either holds.
void setPausedByKey(Pc& pc, bool paused);
void setPausedByFocus(Pc& pc, bool paused);

// Keys from the script, the keyboard or a pad.
void setKeyHeld(Pc& pc, int scanCode, bool held);
void pressKey(Pc& pc, int scanCode);
void releaseKey(Pc& pc, int scanCode);
// A keystroke that reached the keyboard (character or NUL + scan code): into the
// buffer unless the kit's handler holds the keyboard.
void keystroke(Pc& pc, const std::string& key);
// The next waiting keystroke for a reader: the buffer first, then the untimed script
// queue; "" when nothing waits. Not a poll by itself.
std::string takeKeystroke(Pc& pc);
// Waits until a keystroke is there and takes it (line input, "pause").
std::string waitKeystroke(Pc& pc);

// The input script of BRANNOCH_INPUT and the recording of BRANNOCH_RECORD; false with
// the program's setup failure set when either cannot be had.
bool loadInputScript(Pc& pc);
bool openRecording(Pc& pc);
void applyEvent(Pc& pc, const InputEvent& event);
// The next character of the untimed script events, as the program reads it; "" for none.
std::string takeUntimedCharacter(Pc& pc);
// Timed events whose frame has been shown.
void applyDueEvents(Pc& pc);
// For a program waiting on input: applies the next timed event, moving the clock to
// its frame; false when none is left.
bool applyNextTimedEvent(Pc& pc);
[[noreturn]] void endOfInputScript(Pc& pc);
void recordLine(Pc& pc, const std::string& line);

// The run's line files (run_output.h): opening one as the message of why it cannot be
// ("" when it can), closing it, and what a file that cannot be written does: names the
// variable once and ends the program with status 2 (while ending, only the status).
std::string openOutputFile(RunOutput& out, const char* variable, const std::string& path, bool fromStart);
void closeOutputFile(RunOutput& out);
std::string runOutputFailure(const char* variable, const std::string& why);
void runOutputFailed(Pc& pc, const char* variable, const std::string& path, const std::string& why);

// The report of the PC's SKIP policy (see skipPolicy).
void reportSkippedFailure(Pc& pc, const BasicError& error);

// Writes <dir>/<n>-<program>-<label>.png when screenshots are asked for.
void takeScreenshot(Pc& pc, const std::string& label);
// Expands the screen through the palette (see expandView).
void expandScreen(const Pc& pc, uint32_t* rgba, PixelOrder order = PixelOrder::RGBA_BYTES);
// 6-bit DAC component to 8 bits: v<<2 | v>>4, so 63 becomes 255 and 0 stays 0.
inline uint8_t expandComponent(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// Opens the audio file of a run; a program later in a chain carries on the file the
// one before it wrote. Returns why it cannot be written, or "". Writes that fail end the
// run (status 2).
std::string openAudioFile(Pc& pc, const std::string& path);
// Opens an audio file written before to write on after its data; false when it is none.
bool carryOnAudioFile(Pc& pc, const std::string& path);
// Renders the audio file up to the PC's output clock.
void renderAudioToClock(Pc& pc);
void closeAudioFile(Pc& pc);

// Everything every ending of a program does: music stopped, kit closed, the "last"
// screenshot, the recording and the audio file finished, output flushed.
void finishProgram(Pc& pc);
// After a hand-over that finished the program and closed its face but could not start
// the next program: the face, the recording and the audio file carry on, and the
// program's own ending is still to come.
void resumeAfterHandOver(Pc& pc);

// The text screen of "mode 80": cleared when entered, then written like a terminal.
void enterTextScreen(Pc& pc);
void writeTextScreen(Pc& pc, std::string_view text);
// Output of the command processor: standard output, and the text screen after "mode 80".
void commandOutput(Pc& pc, const std::string& text);
