#pragma once
// The emulated PC one program runs on, and its life cycle. Programs reach the PC only
// through the operations declared in the platform headers; the face (a real SDL window
// or the headless one) is chosen once, here, from BRANNOCH_VIDEO.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "error.h"

struct Pc;  // defined in pc_state.h, which only the platform includes
struct GameFolder;

// Program names as they appear in screenshot file names and script sections.
inline constexpr const char* PROGRAM_INTRO = "intro";
inline constexpr const char* PROGRAM_ENGINE = "engine";
inline constexpr const char* PROGRAM_ROOM = "room";
inline constexpr const char* PROGRAM_README = "readme";
inline constexpr const char* PROGRAM_CONFIG = "config";

// Builds the PC for one program from the player's settings ("brannoch.cfg") and the
// environment of the scripted-run contract (BRANNOCH_VIDEO, _AUDIO, _INPUT, _RECORD,
// _SHOTS, _SHOT_AT, _MAX_FRAMES, _SEED, _FPS, _ASPECT, _SOUNDFONT, _TITLE). A setting it
// cannot start with (a malformed input script, no display for the window) is kept for
// runProgram, which reports it.
std::unique_ptr<Pc, void (*)(Pc*)> createPc(const char* programName, int argc, char** argv);
// The same on a game folder of the caller's (tests, tools) instead of the current
// directory: its settings are read there and every name is taken inside it.
std::unique_ptr<Pc, void (*)(Pc*)> createPcInFolder(const GameFolder& folder, const char* programName, int argc,
                                                    char** argv);

// Runs a program body on the PC and returns the process status: 0 when the body
// ends through endProgram, the frame limit, a closed window or the end of the input
// script; 1 after printing the message of a failure that reached it (stop policy);
// 2 after naming a setting the PC could not start with, the body never run.
// On every ending the music is stopped, the kit closed and the "last" screenshot taken.
int runProgram(Pc& pc, const std::function<void()>& body);

// Ends the program with a status (unwinds to runProgram).
[[noreturn]] void endProgram(Pc& pc, int status);

// The game folder, the current directory when the PC was built (or the folder it was
// built on): every file the program opens is named inside it.
const GameFolder& gameFolder(const Pc& pc);

// The command line after the program name, as DOS gives it (arguments joined by spaces).
std::string commandLineArguments(const Pc& pc);

// Frames shown so far in this program (a frame is one copy to the visible screen).
int frameCount(const Pc& pc);

// Called with the frame number each time a frame has been shown, before screenshots
// and the frame limit are handled (the game writes its trace line here).
void setFrameHook(Pc& pc, std::function<void(int frame)> hook);

// Random reals from 0 up to but excluding 1, seeded from BRANNOCH_SEED or the clock.
float randomReal(Pc& pc);

// Services what happens between two steps of a program: the repeating timer event, the
// window's events and, headless, nothing else. Programs call it from long busy loops.
void serviceEvents(Pc& pc);

// Lets time pass: the real face sleeps (servicing events), the headless face advances
// its virtual clock. Used by pauses and foreground tunes.
void elapse(Pc& pc, double seconds);

// Seconds on the PC's clock (virtual headless, real otherwise) since the program began;
// the time the PC spent paused is not in it.
double clockSeconds(const Pc& pc);

// A short status line in the window's title, after the program's name; headless,
// BRANNOCH_TITLE receives each new line as "<frames shown> <text>". It is never drawn on
// the screen. "" clears it.
void setTitleLine(Pc& pc, std::string_view line);

// The skip policy of a program on this PC: every failure it abandons is told, the first
// about each DOS file once on standard error ("File not found: rooms\room0302.dat") and
// every one in BRANNOCH_LOG, a line each: the message, the file, the program and the
// frame. Nothing is drawn on the screen for them.
FailurePolicy skipPolicy(Pc& pc);
