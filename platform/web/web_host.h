#pragma once
// The page that runs a program in the browser: what the web face asks of it. The page's
// side is web/page/brannoch.js (its host object for one program); these are the only
// calls between the C++ and that JavaScript.
#include <cstdint>

extern "C" {
// The picture to show has changed: the page draws it at its next animation frame, from
// webPicture(face), a width x height RGBA picture.
void webHostPictureChanged(void* face, int width, int height);
// Yields to the browser until its clock (performance.now, ms) reaches the deadline,
// resuming at an animation frame where one comes in time; at once (one turn of the
// event loop) when the deadline has passed.
void webHostWaitUntil(double deadlineMs);
// The next waiting event of the page, packed as kind | code << 8 | flags << 24; 0 for none.
int webHostNextEvent();
void webHostSetTitle(const char* line);
// The music driver's song: its MIDI bytes (the page finds the rendered file for them),
// play from its start, stop, and the next frames of it added into the mixer's channels.
void webHostMusicLoad(const uint8_t* bytes, int length);
void webHostMusicStart();
void webHostMusicStop();
void webHostMusicMix(float* left, float* right, int frames);
// The page starts pulling the mixer through webRenderAudio(audio, ...); 0 without sound.
int webHostAudioStart(void* audio);
void webHostAudioStop();
// The program's face closed: the program ends or hands over.
void webHostClosed();
// Program replacement: the page starts the program file in this tab and this call never
// returns; it returns 0 when the file is no program the page knows.
int webHostReplace(const char* path, const char* const* argv, const char* const* envp);
// A screenshot file written into the game folder, for the page to offer.
void webHostScreenshot(const char* path);
}

// Kinds of page events.
inline constexpr int WEB_EVENT_KEY_DOWN = 1;    // code: the host key's scan code; flags: 1 repeat, 2 keypad digit
inline constexpr int WEB_EVENT_KEY_UP = 2;
inline constexpr int WEB_EVENT_TEXT = 3;        // code: one Unicode character (below 65536)
inline constexpr int WEB_EVENT_SCREENSHOT = 4;  // the page's screenshot button
inline constexpr int WEB_EVENT_FOCUS = 5;       // flags: 1 focused
inline constexpr int WEB_EVENT_PAD_BUTTON = 6;  // code: pad control; flags: 1 down, pad number << 1
inline constexpr int WEB_EVENT_PAD_STICK = 7;   // code: x + 128 | (y + 128) << 8, each -127..127; flags: pad
inline constexpr int WEB_EVENT_PAD_GONE = 8;    // flags: pad
inline constexpr int WEB_EVENT_PAUSE_KEY = 9;
