#pragma once
// The names of the PC's keys by set-1 scan code, as input scripts, recordings and the
// player's settings write them, and the characters the keys put in the keyboard buffer.
#include <string>
#include <string_view>
#include <vector>

// Not a PC scan code: the Pause key, which pauses the whole PC and never reaches a program.
inline constexpr int KEY_PAUSE = 0x100;

struct KeyName {
    const char* name;
    int scanCode;
};

// Every named key, one name each, in scan code order (the settings program lists them).
const std::vector<KeyName>& keyNames();

// Key names ("Enter", "Right", "Q", "7", "F1", "Pause"), any case, or a scan code number
// from 1 to 127; 0 when unknown.
int scanCodeForName(std::string_view name);
// The name a recording writes for a scan code ("Right", "Q", or the number).
std::string nameForScanCode(int scanCode);
// The character a keystroke puts in the keyboard buffer: one character, NUL + scan code
// for keys without one, or "" for keys that give nothing (shift).
std::string keystrokeFor(int scanCode, bool shift);
