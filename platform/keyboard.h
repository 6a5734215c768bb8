#pragma once
// The keyboard buffer: one waiting character without waiting.
#include <string>

struct Pc;

// "" when no key waits, one character, or two characters (NUL then the scan code) for
// an extended key. Each call counts as a keyboard poll.
std::string inkey(Pc& pc);
