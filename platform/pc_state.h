#pragma once
// The PC's whole state. Only the platform includes this header; programs use the
// operations of the other platform headers.
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "display.h"
#include "input_script.h"
#include "interrupts.h"

struct Pc;

// The seam between the PC and where its pixels, keys and time come from. Two tables
// of these exist: the headless face and the SDL window.
struct Face {
    const char* name;
    void (*frameShown)(Pc& pc);               // a frame was copied to the screen
    void (*refresh)(Pc& pc);                  // keeps the window current between frames
    void (*pumpEvents)(Pc& pc);               // window and key events
    void (*waitForInput)(Pc& pc);             // the program found nothing to read
    void (*letTimePass)(Pc& pc, double seconds);
    double (*clockSeconds)(const Pc& pc);
    void (*showText)(Pc& pc, const std::string& text);  // output of the text mode
    void (*enterTextMode)(Pc& pc);
    void (*close)(Pc& pc);
};

struct SdlFace;
struct SdlFaceDeleter {
    void operator()(SdlFace* face) const;
};

struct DisplayState {
    std::vector<uint8_t> screen = std::vector<uint8_t>(SCREEN_BYTES, 0);
    Palette palette{};
    uint8_t pixelMask = 255;
    int dacIndex = 0;
    int dacComponent = 0;  // 0 red, 1 green, 2 blue
    int readIndex = 0;
    int readComponent = 0;
    uint32_t paletteVersion = 0;  // changes with every write, so faces re-expand lazily
    bool textMode = false;
};

struct KitState {
    bool open = false;
    int layerCount = 0;
    std::vector<std::vector<uint8_t>> layers;  // 1..layerCount; index 0 unused
    int clipX1 = 0, clipY1 = 0, clipX2 = SCREEN_WIDTH - 1, clipY2 = SCREEN_HEIGHT - 1;
    bool keyboardInstalled = false;
};

struct ConsoleState {
    int row = 1, column = 1;
    int colour = 15;
};

// Far more than the PC's 15 keystrokes, so a scripted line typed at one frame is never
// cut short; the bound only keeps a program that never reads from growing it.
inline constexpr int KEYBOARD_BUFFER_SIZE = 256;
inline constexpr int EMPTY_POLLS_BEFORE_WAIT = 1000;

struct KeyboardState {
    std::array<bool, 128> held{};
    std::deque<std::string> buffer;  // keystrokes: one character, or NUL + scan code
    int emptyPolls = 0;
    bool shiftHeld() const { return held[42] || held[54]; }
};

struct TimerState {
    double period = 0;
    double nextDue = 0;
    bool armed = false;
    bool enabled = true;
    bool running = false;
    std::function<void()> handler;
};

struct ScriptState {
    std::vector<InputEvent> timed;  // in the order of their frames, stable
    size_t nextTimed = 0;
    std::deque<char> untimed;       // characters of the untimed events, in order
};

struct RecordState {
    std::FILE* file = nullptr;
    std::string path;
};

struct WavState {
    std::string path;
    std::FILE* file = nullptr;
    long long framesWritten = 0;
    long long framesBefore = 0;  // written by the programs before this one in the chain
};

struct Pc {
    std::string programName;
    std::vector<std::string> arguments;
    std::string hostProgramPath;

    AudioPtr audio;

    std::array<InterruptHandler, 256> interruptVector{};
    std::vector<uint8_t> dataSegment = std::vector<uint8_t>(65536, 0);

    const Face* face = nullptr;
    std::unique_ptr<SdlFace, SdlFaceDeleter> sdl;
    uint64_t windowClockStart = 0;  // kept when the window is opened again
    double virtualClock = 0;  // headless seconds beyond those of the frames shown

    DisplayState display;
    KitState kit;
    ConsoleState console;
    KeyboardState keyboard;
    TimerState timer;
    ScriptState script;
    RecordState record;
    WavState wav;

    int chainPlace = 1;
    int frames = 0;
    int maxFrames = 0;  // 0: no limit
    std::string scriptPath;
    std::string shotDirectory;
    std::set<int> shotFrames;
    bool shotAtLast = false;
    bool lastShotTaken = false;
    std::string audioSetting;
    int fps = 70;
    bool aspectCorrection = true;
    uint64_t randomState = 0;
    std::function<void(int)> frameHook;
    bool ending = false;
};
