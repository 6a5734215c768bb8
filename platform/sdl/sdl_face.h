#pragma once
// What the SDL face offers beyond its table of operations (for benchmarks and checks).
#include <cstdint>

struct Pc;

// Resizes the window as a player would, and lets the face see it.
void resizeWindow(Pc& pc, int width, int height);
// The pixels of the window's picture drawn so far: what presents have really written.
uint64_t windowPixelsWritten(Pc& pc);
