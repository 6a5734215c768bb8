#pragma once
// The seam between the emulated PC and the host: where its pixels, keys, sound and time
// go. A face is one table of operations beside a state of its own; the core calls only
// the table, never a face by name. Faces tell the core what the host did through the
// calls of input.h. Only the platform includes this header.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display.h"
#include "player_settings.h"

struct Pc;
struct Audio;
struct GameFolder;

// A face's own state, opaque to the core.
struct FaceState {
    virtual ~FaceState() = default;
};

// The text screen of "mode 80".
inline constexpr int TEXT_SCREEN_COLUMNS = 80;
inline constexpr int TEXT_SCREEN_ROWS = 25;
inline constexpr int TEXT_SCREEN_WIDTH = TEXT_SCREEN_COLUMNS * 8;
inline constexpr int TEXT_SCREEN_HEIGHT = TEXT_SCREEN_ROWS * 8;

// What one present shows.
struct ScreenView {
    const uint8_t* pixels = nullptr;  // SCREEN_BYTES palette indices
    const Palette* palette = nullptr;
    uint8_t pixelMask = 255;
    uint32_t paletteVersion = 0;      // changes with every palette or mask write
    bool textMode = false;            // after "mode 80" the text screen shows instead
    const uint8_t* textCells = nullptr;  // columns x rows of code page 437
    uint32_t textVersion = 0;         // changes with every character written
    bool paused = false;              // the face marks the picture as paused
};

// How a face's opening went: status 0, or the status the program ends with and the one
// line that says why.
struct FaceOpening {
    int status = 0;
    std::string message;
};

struct Face {
    const char* name;  // as BRANNOCH_VIDEO names it
    // Time on this face is virtual: it moves only as frames are shown and the PC lets
    // time pass, nothing sleeps, and no player is there: the input script is all the input.
    bool virtualClock;
    FaceOpening (*open)(Pc& pc);
    void (*close)(Pc& pc);
    // Shows the screen as the view holds it.
    void (*present)(Pc& pc, const ScreenView& view);
    // Hands what the host did since the last poll to the core (input.h).
    void (*pollInput)(Pc& pc);
    // Lets that many seconds go by on the host (sleeping, not spinning).
    void (*pace)(Pc& pc, double seconds);
    // Starts pulling the mixer's output into the host's sound; false (with one line on
    // standard error) when there is none to be had.
    bool (*audioStart)(Pc& pc, Audio& audio);
    void (*audioStop)(Pc& pc);
    // The program's status line for the window's title; "" for none.
    void (*titleLine)(Pc& pc, std::string_view line);
    // Replaces the running program with the program file at the host path; returns only
    // when it could not be started (having said why on standard error). The face is
    // closed by then; BRANNOCH_CHAIN_PLACE holds the next program's place.
    void (*startProgram)(Pc& pc, const std::string& program, const std::vector<std::string>& arguments);
};

// The host's own way to start the next program: this process becomes it.
void replaceProcess(Pc& pc, const std::string& program, const std::vector<std::string>& arguments);

// What faces share to show a view. Pixels are 32-bit: each word holds the bytes R, G, B,
// 255 in memory order, or (for windows, whose native order it is) the value 0xFFRRGGBB.
enum class PixelOrder { RGBA_BYTES, ARGB_WORDS };
// The view's picture: 320 x 200 through the palette, or the text screen's 640 x 200
// (light grey on black); with the paused mark when the view is paused.
int viewWidth(const ScreenView& view);
int viewHeight(const ScreenView& view);
void expandView(const ScreenView& view, uint32_t* pixels, PixelOrder order);
// What the PC's display shows now, not yet marked as paused.
ScreenView screenView(const Pc& pc);
// The same a row at a time, for faces that draw only what changed: the palette's 256
// colours (through the pixel mask), and one row of the picture through them. A row the
// paused mark crosses needs the whole row; any other graphics row is colours[index].
void viewColours(const ScreenView& view, PixelOrder order, uint32_t* colours);
void expandViewRow(const ScreenView& view, const uint32_t* colours, int y, uint32_t* row, PixelOrder order);
bool viewRowMarked(const ScreenView& view, int y);

// Where a picture goes in a window's output: centred in the largest rectangle of the
// display's shape (4:3, or 16:10 without the aspect correction). factor is the whole
// multiple a sharp scaling blows the source up by before it filters the rest.
struct PictureFit {
    int x = 0, y = 0, width = 0, height = 0;
    int factor = 1;
};
PictureFit fitPicture(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight, bool aspectCorrection,
                      Scaling scaling);

// The face without a window, for tests and scripted runs.
const Face& headlessFace();
// The window face of this build, or nullptr when it was built without one.
const Face* windowFace();

// The state the face keeps in the PC (null before its open and after its close).
std::unique_ptr<FaceState>& faceState(Pc& pc);
template <class State>
State& faceStateAs(Pc& pc) {
    return static_cast<State&>(*faceState(pc));
}

// Builds the PC for a program on the given face instead of the one BRANNOCH_VIDEO names
// (for tests, and hosts that have one face only), on a game folder of the caller's when
// one is given.
std::unique_ptr<Pc, void (*)(Pc*)> createPcOnFace(const Face& face, const char* programName, int argc, char** argv,
                                                  const GameFolder* folder = nullptr);
