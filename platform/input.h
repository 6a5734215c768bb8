#pragma once
// What a face reports of the host: keys, typed text, pads, focus, the window closing.
// Below every face, one module turns them into PC keys through the player's bindings and
// records them as the input script records its own events, so a keyboard, a pad and a
// script are recorded alike.
#include <string>
#include <string_view>

#include "player_settings.h"

struct Pc;

inline constexpr int MAX_PADS = 4;

// A physical key, named by the scan code of its place on a US keyboard (the host key).
// keypadDigit: a keypad key with NumLock on, whose digit comes as text.
void hostKeyDown(Pc& pc, int hostKey, bool repeat, bool keypadDigit = false);
void hostKeyUp(Pc& pc, int hostKey);
// The Pause key, which pauses or goes on.
void hostPauseKey(Pc& pc);
// Characters typed, in code page 437.
void hostText(Pc& pc, std::string_view characters);

// A pad, numbered 1..MAX_PADS by the face. Buttons are the controls from A to
// RIGHT_SHOULDER and the d-pad's UP, DOWN, LEFT and RIGHT; the left stick gives the
// directions the d-pad does not.
void hostPadButton(Pc& pc, int pad, PadControl button, bool down);
void hostPadStick(Pc& pc, int pad, double x, double y);  // -1..1, y downwards
// The pad was plugged out (or is about to be): what it held is let go.
void hostPadGone(Pc& pc, int pad);

// What the host holds before any binding, for the settings program that binds it: a key
// by its host key (a scripted press holds one too, while the kit's keyboard is out), and
// a pad control on any pad (a direction while the d-pad or the stick points that way).
bool hostKeyHeld(const Pc& pc, int hostKey);
bool padControlHeld(const Pc& pc, PadControl control);

// The window gained or lost the keyboard's focus.
void hostFocus(Pc& pc, bool focused);
// The window was closed: the program ends at once, as the frame limit ends it.
void hostQuit(Pc& pc);
// A numbered screenshot ("shot0001.png", ...) into the game folder.
void hostScreenshot(Pc& pc);

// UTF-8 text as code page 437; characters the code page lacks are left out.
std::string codePage437FromUtf8(std::string_view utf8);
