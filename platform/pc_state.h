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
#include "host_clock.h"
#include "dos_path.h"
#include "error.h"
#include "face.h"
#include "input.h"
#include "input_script.h"
#include "interrupts.h"
#include "pixel_rows.h"
#include "player_settings.h"
#include "table.h"

struct Pc;
struct DrawnRows;

struct DisplayState {
    PictureBuffer screen = PictureBuffer(SCREEN_BYTES, 0);
    Palette palette{};
    uint8_t pixelMask = 255;
    int dacIndex = 0;
    int dacComponent = 0;  // 0 red, 1 green, 2 blue
    int readIndex = 0;
    int readComponent = 0;
    uint32_t paletteVersion = 0;  // changes with every write, so faces re-expand lazily
    bool textMode = false;
    // The text screen of "mode 80", which shows what the command processor prints.
    std::array<uint8_t, TEXT_SCREEN_COLUMNS * TEXT_SCREEN_ROWS> textCells{};
    int textRow = 0, textColumn = 0;
    uint32_t textVersion = 0;
};

struct KitState {
    bool open = false;
    int layerCount = 0;
    std::vector<PictureBuffer> layers;  // 1..layerCount; index 0 unused
    int clipX1 = 0, clipY1 = 0, clipX2 = SCREEN_WIDTH - 1, clipY2 = SCREEN_HEIGHT - 1;
    bool keyboardInstalled = false;
    uint64_t bytesDrawn = 0;  // see kitBytesDrawn
    std::vector<DrawnRows>* drawnRows = nullptr;  // see logDrawnRows
    const RowDrawing* rows = nullptr;  // the machine's way of drawing, set by kitInit
    std::shared_ptr<KeptGlyphs> keptGlyphs;  // for the machine's way of drawing text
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
    std::array<bool, 128> held{};     // by the keyboard and the script
    std::array<uint8_t, 128> padHolds{};  // how many pad controls hold each key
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
    bool on = false;  // BRANNOCH_RECORD names a file (one of the run's outputs)
    std::array<bool, 128> pressRecorded{};  // a release is recorded only after its press
};

// A line file of the run (see run_output.h).
struct RunOutput {
    std::string variable;
    std::string path;
    int fd = -1;
};

// What the PC does with failures skipped under a SKIP policy: the first of each file on
// standard error, all of them in BRANNOCH_LOG.
struct FailureLogState {
    FailureReport report;
    std::set<std::string> filesTold;
};

struct PadState {
    bool connected = false;
    std::array<bool, PAD_CONTROLS> buttons{};  // the buttons and the d-pad's four
    double stickX = 0, stickY = 0;
    PadControl direction = PadControl::COUNT;  // the direction pressed now, if any
    std::array<int, PAD_CONTROLS> pressedAs{};  // what each control pressed, to release it
};

struct InputState {
    std::array<int, 128> hostPressedAs{};  // by host key: the key its press gave (0 none)
    Table<PadState, MAX_PADS> pads;  // 1..MAX_PADS, as the faces number the pads they see
};

struct ClockState {
    double start = hostClockSeconds();  // on the host's clock
    double virtualSeconds = 0;  // on a virtual clock, the time beyond that of the frames shown
    double pausedSeconds = 0;   // spent paused, which the programs never see
    double nextFrame = 0;
    double lastPresent = -1;
    double lastPoll = -1;
};

struct PauseState {
    bool byKey = false;
    bool byFocus = false;
    bool holding = false;
    double heldSince = 0;       // the output clock when the hold began
    double pausedBefore = 0;    // the paused seconds before this hold
    bool paused() const { return byKey || byFocus; }
};

struct TitleState {
    std::string line;
};

struct WavState {
    std::string path;
    std::FILE* file = nullptr;
    long long framesWritten = 0;
    long long framesBefore = 0;  // written by the programs before this one in the chain
};

struct Pc {
    std::string programName;
    GameFolder gameFolder;  // every DOS name is taken inside it
    std::vector<std::string> arguments;
    std::string hostProgramPath;

    AudioPtr audio;

    std::array<InterruptHandler, 256> interruptVector{};
    std::vector<uint8_t> dataSegment = std::vector<uint8_t>(65536, 0);

    const Face* face = nullptr;
    std::unique_ptr<FaceState> faceState;
    bool faceOpen = false;
    PlayerSettings settings = defaultPlayerSettings();

    DisplayState display;
    KitState kit;
    ConsoleState console;
    KeyboardState keyboard;
    TimerState timer;
    ScriptState script;
    RecordState record;
    WavState wav;
    InputState input;
    ClockState clock;
    PauseState pause;
    TitleState title;
    FailureLogState failures;
    std::vector<RunOutput> outputs;
    int outputStatus = 0;  // 2 once an output of the run could not be written

    int chainPlace = 1;
    int frames = 0;
    int maxFrames = 0;  // 0: no limit
    std::string scriptPath;
    std::string shotDirectory;
    std::set<int> shotFrames;
    bool shotAtLast = false;
    bool lastShotTaken = false;
    std::string audioSetting;
    uint64_t randomState = 0;
    std::function<void(int)> frameHook;
    bool ending = false;
    // A setting that keeps the program from starting: runProgram prints it and ends with
    // the status, the body never run.
    int setupStatus = 0;
    std::string setupFailure;
};
