#pragma once
// The PC speaker: tune strings of the music macro language and the bell.
#include <string_view>

struct Pc;

// Plays a tune (MF/MB modes, T tempo, L length, O octave, < >, notes A-G with # + -
// and dots, P/R pauses, N note numbers). In foreground mode the call returns when the
// tune has ended; in background mode at once. Settings carry over between calls.
void playTune(Pc& pc, std::string_view tune);
void bell(Pc& pc);
