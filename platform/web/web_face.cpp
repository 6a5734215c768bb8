// The browser face: the screen into the page's canvas, keys and pads from the page, the
// mixer pulled by Web Audio, frames paced by the browser's animation frames. The program
// runs unchanged: each present, poll and pause yields to the browser (Asyncify).
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "../font8x8.h"
#include "../pc_internal.h"
#include "../png/png_file.h"
#include "web_host.h"

namespace {

inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int TEXT_ROWS = 25;
inline constexpr int TEXT_WIDTH = TEXT_COLUMNS * 8;
inline constexpr int TEXT_HEIGHT = TEXT_ROWS * 8;
// A program that polls without showing frames still lets the page breathe this often.
inline constexpr double YIELD_INTERVAL = 0.010;
inline constexpr double INPUT_WAIT_MS = 8;
// Frames later than this restart the rhythm; shorter delays are caught up, so the game
// keeps its 70 frames a second on a 60 Hz display.
inline constexpr double CATCH_UP_LIMIT = 0.1;

}  // namespace

struct SdlFace {
    double startMs = 0;
    double nextFrame = 0;
    double lastYield = 0;
    double lastShow = -1;
    bool audioStarted = false;
    std::vector<uint32_t> rgba = std::vector<uint32_t>(static_cast<size_t>(TEXT_WIDTH) * TEXT_HEIGHT);
    std::vector<uint8_t> shownScreen = std::vector<uint8_t>(SCREEN_BYTES, 0);
    uint32_t shownPaletteVersion = 0;
    bool shownValid = false;
    bool shownTextMode = false;
    std::array<uint8_t, TEXT_COLUMNS * TEXT_ROWS> cells{};
    int textRow = 0, textColumn = 0;
    bool textDirty = false;
    std::array<bool, 128> recordedDown{};
    int shotNumber = 0;
    int stickKey = 0;
};

void SdlFaceDeleter::operator()(SdlFace* face) const { delete face; }

namespace {

double webClock(const Pc& pc) { return (emscripten_get_now() - pc.sdl->startMs) / 1000.0; }

void yieldUntil(Pc& pc, double seconds) {
    webHostWaitUntil(pc.sdl->startMs + seconds * 1000.0);
    pc.sdl->lastYield = webClock(pc);
}

void drawTextPixels(SdlFace& f) {
    uint8_t* out = reinterpret_cast<uint8_t*>(f.rgba.data());
    for (int row = 0; row < TEXT_ROWS; ++row)
        for (int column = 0; column < TEXT_COLUMNS; ++column) {
            const uint8_t* glyph = glyphRows(f.cells[static_cast<size_t>(row * TEXT_COLUMNS + column)]);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    uint8_t v = (glyph[y] & (0x80 >> x)) ? 0xAA : 0;  // light grey on black, as DOS shows it
                    uint8_t* p = out + ((row * 8 + y) * TEXT_WIDTH + column * 8 + x) * 4;
                    p[0] = p[1] = p[2] = v;
                    p[3] = 255;
                }
        }
}

void show(Pc& pc, bool evenIfUnchanged = false) {
    SdlFace& f = *pc.sdl;
    f.lastShow = webClock(pc);
    if (pc.display.textMode) {
        if (!f.textDirty && f.shownTextMode && !evenIfUnchanged) return;
        f.textDirty = false;
        f.shownTextMode = true;
        drawTextPixels(f);
        webHostPresent(reinterpret_cast<const uint8_t*>(f.rgba.data()), TEXT_WIDTH, TEXT_HEIGHT);
        return;
    }
    bool unchanged = f.shownValid && !f.shownTextMode && f.shownPaletteVersion == pc.display.paletteVersion &&
                     std::memcmp(f.shownScreen.data(), pc.display.screen.data(), SCREEN_BYTES) == 0;
    if (unchanged && !evenIfUnchanged) return;
    std::memcpy(f.shownScreen.data(), pc.display.screen.data(), SCREEN_BYTES);
    f.shownPaletteVersion = pc.display.paletteVersion;
    f.shownValid = true;
    f.shownTextMode = false;
    expandScreen(pc, f.rgba.data());
    webHostPresent(reinterpret_cast<const uint8_t*>(f.rgba.data()), SCREEN_WIDTH, SCREEN_HEIGHT);
}

void saveScreenshot(Pc& pc) {
    SdlFace& f = *pc.sdl;
    std::vector<uint32_t> rgba(static_cast<size_t>(SCREEN_BYTES));
    expandScreen(pc, rgba.data());
    for (int n = std::max(1, f.shotNumber + 1); n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "shot%04d.png", n);
        if (std::FILE* existing = std::fopen(name, "rb")) {
            std::fclose(existing);
            continue;
        }
        f.shotNumber = n;
        if (writeRgbaAsPng(name, reinterpret_cast<const uint8_t*>(rgba.data()), SCREEN_WIDTH, SCREEN_HEIGHT))
            webHostScreenshot(name);
        return;
    }
}

void keyDown(Pc& pc, int scan, bool repeat, bool keypadDigit) {
    SdlFace& f = *pc.sdl;
    if (scan <= 0 || scan > 127) return;
    std::string at = "@" + std::to_string(pc.frames) + " ";
    if (!repeat) {
        if (pc.kit.keyboardInstalled) {
            recordLine(pc, at + "press " + nameForScanCode(scan));
            f.recordedDown[static_cast<size_t>(scan)] = true;
        }
        setKeyHeld(pc, scan, true);
    }
    // Keys that give no text reach the buffer here; the rest come as text events.
    std::string stroke = keystrokeFor(scan, pc.keyboard.shiftHeld());
    bool control = stroke == "\r" || stroke == "\x1b" || stroke == "\b" || stroke == "\t";
    bool extended = stroke.size() == 2;
    if ((control || extended) && !keypadDigit && !pc.kit.keyboardInstalled) {
        if (stroke == "\r" || stroke == "\x1b") {
            recordLine(pc, at + "type " + escapeScriptText(stroke));
        } else if (!f.recordedDown[static_cast<size_t>(scan)]) {
            recordLine(pc, at + "press " + nameForScanCode(scan));
            f.recordedDown[static_cast<size_t>(scan)] = true;
        }
        keystroke(pc, stroke);
    }
}

void keyUp(Pc& pc, int scan) {
    SdlFace& f = *pc.sdl;
    if (scan <= 0 || scan > 127) return;
    if (f.recordedDown[static_cast<size_t>(scan)]) {
        recordLine(pc, "@" + std::to_string(pc.frames) + " release " + nameForScanCode(scan));
        f.recordedDown[static_cast<size_t>(scan)] = false;
    }
    setKeyHeld(pc, scan, false);
}

// The pad's controls as the keys they give by default: A fires, B and Back cancel, Start
// asks to quit, the d-pad and the stick give the arrows and the diagonals.
int keyForPadControl(int control) {
    static constexpr int KEYS[] = {28, 1, 0, 0, 1, 0, 16, 0, 0, 0, 0, 72, 80, 75, 77};
    return control >= 0 && control < static_cast<int>(std::size(KEYS)) ? KEYS[control] : 0;
}

int keyForStick(int x, int y) {
    constexpr int DEAD = 64;
    int column = x < -DEAD ? 0 : x > DEAD ? 2 : 1;
    int row = y < -DEAD ? 0 : y > DEAD ? 2 : 1;
    static constexpr int KEYS[3][3] = {{71, 72, 73}, {75, 0, 77}, {79, 80, 81}};
    return KEYS[row][column];
}

void padKey(Pc& pc, int scan, bool down) {
    if (scan == 0) return;
    if (down) pressKey(pc, scan);
    else releaseKey(pc, scan);
}

void pump(Pc& pc) {
    for (int event; (event = webHostNextEvent()) != 0;) {
        int kind = event & 0xFF, code = (event >> 8) & 0xFFFF, flags = (event >> 24) & 0xFF;
        switch (kind) {
            case WEB_EVENT_KEY_DOWN:
                keyDown(pc, code, flags & 1, flags & 2);
                break;
            case WEB_EVENT_KEY_UP:
                keyUp(pc, code);
                break;
            case WEB_EVENT_TEXT:
                if (pc.kit.keyboardInstalled || code < 32 || code > 255 || code == 127) break;
                recordLine(pc, "@" + std::to_string(pc.frames) + " type " + escapeScriptText(std::string(1, static_cast<char>(code))));
                keystroke(pc, std::string(1, static_cast<char>(code)));
                break;
            case WEB_EVENT_PAD_BUTTON:
                padKey(pc, keyForPadControl(code), flags & 1);
                break;
            case WEB_EVENT_PAD_STICK: {
                SdlFace& f = *pc.sdl;
                int key = keyForStick((code & 0xFF) - 128, ((code >> 8) & 0xFF) - 128);
                if (key != f.stickKey) {
                    padKey(pc, f.stickKey, false);
                    padKey(pc, key, true);
                    f.stickKey = key;
                }
                break;
            }
            case WEB_EVENT_SCREENSHOT:
                saveScreenshot(pc);
                break;
            default:
                break;
        }
    }
}

void webPumpEvents(Pc& pc) {
    if (webClock(pc) - pc.sdl->lastYield >= YIELD_INTERVAL) yieldUntil(pc, 0);
    pump(pc);
}

void webRefresh(Pc& pc) {
    if (webClock(pc) - pc.sdl->lastShow >= 1.0 / pc.fps) show(pc);
}

void webFrameShown(Pc& pc) {
    SdlFace& f = *pc.sdl;
    show(pc);
    double period = 1.0 / pc.fps;
    double now = webClock(pc);
    f.nextFrame = (now - f.nextFrame > CATCH_UP_LIMIT) ? now + period : f.nextFrame + period;
    yieldUntil(pc, f.nextFrame);
    pump(pc);
}

void webWaitForInput(Pc& pc) {
    pump(pc);
    if (applyNextTimedEvent(pc)) return;
    webRefresh(pc);
    webHostWaitForInput(INPUT_WAIT_MS);
    pc.sdl->lastYield = webClock(pc);
}

void webLetTimePass(Pc& pc, double seconds) {
    double end = webClock(pc) + seconds;
    for (;;) {
        pump(pc);
        webRefresh(pc);
        serviceTimer(pc);
        double now = webClock(pc);
        if (now >= end) break;
        yieldUntil(pc, std::min(end, now + 0.01));
    }
}

void webShowText(Pc& pc, const std::string& text) {
    if (!pc.display.textMode) return;
    SdlFace& f = *pc.sdl;
    for (char ch : text) {
        if (ch == '\r') {
            f.textColumn = 0;
            continue;
        }
        if (ch != '\n') {
            f.cells[static_cast<size_t>(f.textRow * TEXT_COLUMNS + f.textColumn)] = static_cast<uint8_t>(ch);
            if (++f.textColumn < TEXT_COLUMNS) continue;
        }
        f.textColumn = 0;
        if (++f.textRow == TEXT_ROWS) {
            std::memmove(f.cells.data(), f.cells.data() + TEXT_COLUMNS, TEXT_COLUMNS * (TEXT_ROWS - 1));
            std::memset(f.cells.data() + TEXT_COLUMNS * (TEXT_ROWS - 1), ' ', TEXT_COLUMNS);
            f.textRow = TEXT_ROWS - 1;
        }
    }
    f.textDirty = true;
    show(pc);
}

void webEnterTextMode(Pc& pc) {
    SdlFace& f = *pc.sdl;
    f.cells.fill(' ');
    f.textRow = 0;
    f.textColumn = 0;
    f.textDirty = true;
    show(pc);
}

void webClose(Pc& pc) {
    if (!pc.sdl) return;
    if (pc.sdl->audioStarted) webHostAudioStop();
    pc.sdl.reset();
    webHostClosed();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void webRenderAudio(Audio* audio, int16_t* interleaved, int frames) {
    if (audio) renderAudio(*audio, interleaved, frames);
}

const Face SDL_FACE = {
    "web", webFrameShown, webRefresh, webPumpEvents, webWaitForInput, webLetTimePass,
    webClock, webShowText, webEnterTextMode, webClose,
};

bool openSdlFace(Pc& pc) {
    pc.sdl.reset(new SdlFace);
    SdlFace& f = *pc.sdl;
    f.startMs = emscripten_get_now();
    webHostSetTitle("");
    if (pc.audioSetting == "sdl" && pc.audio) {
        webHostAudioStart(pc.audio.get());
        f.audioStarted = true;
    }
    show(pc, true);
    return true;
}
