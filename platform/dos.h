#pragma once
// DOS services: environment, program replacement, the command processor, pause and
// the repeating timer event.
#include <functional>
#include <string>
#include <string_view>

struct Pc;

// The environment; BLASTER defaults to "A220 I7 D1 H5 T6" when the host has none, and an
// empty host BLASTER means no card.
std::string environmentText(const Pc& pc, std::string_view name);

// Replaces the running program with a program file of the game directory ("data.dat",
// "QVintro.Exe": a name ending in .exe/.com also matches the file without it), passing
// the argument text. Music is stopped, the kit closed and the "last" screenshot taken
// first. Returns only when the file is missing or cannot be started.
bool replaceProgram(Pc& pc, std::string_view dosProgram, std::string_view arguments);

// Runs one command line through our own command processor ("mode 80", "type FILE",
// "echo.", "pause", "sound\sbsim /u >nul", "sound\sbmidi /u >nul"; anything else
// answers "Bad command or file name") and waits for it. Output goes to standard output.
void runCommand(Pc& pc, std::string_view commandLine);

// A pause of whole seconds.
void pauseSeconds(Pc& pc, int seconds);

// One repeating timer event: the handler runs once per period, only between steps
// (serviceEvents, presents, keyboard polls). Arming replaces the previous event and
// counts the period from now; a period below 1 second arms nothing.
void armTimer(Pc& pc, double periodSeconds, std::function<void()> handler);
void setTimerEnabled(Pc& pc, bool enabled);
