#pragma once
// What the SDL face offers beyond its table of operations (for benchmarks).
struct Pc;

// Expands the screen through the palette into the window's texture, without drawing.
void uploadScreenToWindow(Pc& pc);
