// The browser face: the screen into the page's canvas, keys and pads from the page, the
// mixer pulled by Web Audio, frames paced by the browser's animation frames. The programs
// run unchanged: every present, poll and pause yields to the browser (Asyncify), and the
// page does what a window's system would (web/page/brannoch.js).
#include <emscripten.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/face.h"
#include "platform/input.h"
#include "web_host.h"

namespace {

// A program running ahead of the clock (nothing to wait for) still lets the page have its
// animation frame, and with it the picture, about this often; one that only polls, a
// little less often.
inline constexpr double FRAME_YIELD_MS = 15;
inline constexpr double POLL_YIELD_MS = 50;
// How often a program that presents faster than the display shows keeps its picture for
// the page: the frames in between are never seen.
inline constexpr double KEEP_INTERVAL_MS = 4;
inline constexpr double SHORTEST_WAIT_MS = 1;

// The picture the page shows next: a copy of the screen as a present showed it, so the
// program may draw its next frame before the page gets round to it.
struct KeptPicture {
    std::vector<uint8_t> screen = std::vector<uint8_t>(SCREEN_BYTES, 0);
    Palette palette{};
    uint8_t pixelMask = 255;
    uint32_t paletteVersion = 0;
    bool textMode = false;
    std::array<uint8_t, TEXT_SCREEN_COLUMNS * TEXT_SCREEN_ROWS> textCells{};
    uint32_t textVersion = 0;
    bool paused = false;
    bool valid = false;

    ScreenView view() const {
        ScreenView v;
        v.pixels = screen.data();
        v.palette = &palette;
        v.pixelMask = pixelMask;
        v.paletteVersion = paletteVersion;
        v.textMode = textMode;
        v.textCells = textCells.data();
        v.textVersion = textVersion;
        v.paused = paused;
        return v;
    }
};

struct WebFace : FaceState {
    double lastYieldMs = 0;
    double lastKeptMs = -1e9;
    bool audioStarted = false;
    // The last present, whose screen is the PC's own (it changes as the program draws on).
    ScreenView presented;
    bool presentedSinceKept = false;
    KeptPicture kept;
    std::vector<uint32_t> rgba = std::vector<uint32_t>(static_cast<size_t>(TEXT_SCREEN_WIDTH) * TEXT_SCREEN_HEIGHT);
};

WebFace* stateOf(Pc& pc) { return static_cast<WebFace*>(faceState(pc).get()); }

bool sameAsKept(const KeptPicture& kept, const ScreenView& view) {
    if (!kept.valid || kept.textMode != view.textMode || kept.paused != view.paused) return false;
    if (view.textMode) return kept.textVersion == view.textVersion;
    return kept.paletteVersion == view.paletteVersion && kept.pixelMask == view.pixelMask &&
           std::memcmp(kept.screen.data(), view.pixels, SCREEN_BYTES) == 0;
}

// Keeps the last present's picture; the page is told only when it differs from the one
// kept before, and draws it at its next animation frame (webPicture).
void keepPresented(WebFace& face) {
    if (!face.presentedSinceKept) return;
    face.presentedSinceKept = false;
    face.lastKeptMs = emscripten_get_now();
    const ScreenView& view = face.presented;
    if (sameAsKept(face.kept, view)) return;
    KeptPicture& kept = face.kept;
    kept.valid = true;
    kept.textMode = view.textMode;
    kept.paused = view.paused;
    kept.textVersion = view.textVersion;
    kept.paletteVersion = view.paletteVersion;
    kept.pixelMask = view.pixelMask;
    if (view.textMode) {
        std::memcpy(kept.textCells.data(), view.textCells, kept.textCells.size());
    } else {
        std::memcpy(kept.screen.data(), view.pixels, SCREEN_BYTES);
        kept.palette = *view.palette;
    }
    webHostPictureChanged(&face, viewWidth(view), viewHeight(view));
}

// The page's turn: the picture goes with it when the program is between frames.
void yieldUntil(WebFace& face, double deadlineMs, bool betweenFrames) {
    if (betweenFrames) keepPresented(face);
    webHostWaitUntil(deadlineMs);
    face.lastYieldMs = emscripten_get_now();
}

FaceOpening webOpen(Pc& pc) {
    auto face = std::make_unique<WebFace>();
    face->lastYieldMs = emscripten_get_now();
    faceState(pc) = std::move(face);
    return {};
}

void webClose(Pc& pc) {
    // The last frame stays on the page after the program.
    if (WebFace* face = stateOf(pc)) keepPresented(*face);
    webHostClosed();
    faceState(pc).reset();
}

void webPresent(Pc& pc, const ScreenView& view) {
    WebFace* face = stateOf(pc);
    if (!face) return;
    face->presented = view;
    face->presentedSinceKept = true;
    const double now = emscripten_get_now();
    // A frame that came late or unpaced was not waited for: the page still gets its turn.
    if (now - face->lastYieldMs >= FRAME_YIELD_MS) yieldUntil(*face, 0, true);
    else if (now - face->lastKeptMs >= KEEP_INTERVAL_MS) keepPresented(*face);
}

// The screenshot button: the core's numbered screenshot, which the page then offers.
void screenshot(Pc& pc) {
    int free = 1;
    char name[32];
    for (; free < 10000; ++free) {
        std::snprintf(name, sizeof name, "shot%04d.png", free);
        std::FILE* existing = std::fopen(name, "rb");
        if (!existing) break;
        std::fclose(existing);
    }
    hostScreenshot(pc);
    if (std::FILE* written = std::fopen(name, "rb")) {
        std::fclose(written);
        webHostScreenshot(name);
    }
}

std::string utf8Of(unsigned code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

void webPollInput(Pc& pc) {
    WebFace* face = stateOf(pc);
    if (!face) return;
    // Between a program's steps, perhaps half-way through drawing a frame: no picture.
    if (emscripten_get_now() - face->lastYieldMs >= POLL_YIELD_MS) yieldUntil(*face, 0, false);
    for (int event; (event = webHostNextEvent()) != 0;) {
        const int kind = event & 0xFF, code = (event >> 8) & 0xFFFF, flags = (event >> 24) & 0xFF;
        switch (kind) {
            case WEB_EVENT_KEY_DOWN:
                hostKeyDown(pc, code, flags & 1, flags & 2);
                break;
            case WEB_EVENT_KEY_UP:
                hostKeyUp(pc, code);
                break;
            case WEB_EVENT_TEXT:
                hostText(pc, codePage437FromUtf8(utf8Of(static_cast<unsigned>(code))));
                break;
            case WEB_EVENT_SCREENSHOT:
                screenshot(pc);
                break;
            case WEB_EVENT_FOCUS:
                hostFocus(pc, flags & 1);
                break;
            case WEB_EVENT_PAD_BUTTON:
                if (code < static_cast<int>(PadControl::UP_LEFT))
                    hostPadButton(pc, flags >> 1, static_cast<PadControl>(code), flags & 1);
                break;
            case WEB_EVENT_PAD_STICK:
                hostPadStick(pc, flags, ((code & 0xFF) - 128) / 127.0, (((code >> 8) & 0xFF) - 128) / 127.0);
                break;
            case WEB_EVENT_PAD_GONE:
                hostPadGone(pc, flags);
                break;
            case WEB_EVENT_PAUSE_KEY:
                hostPauseKey(pc);
                break;
            default:
                break;
        }
        // A key that ended the program (the window's close) ends the polling too.
        if (!stateOf(pc)) return;
    }
}

void webPace(Pc& pc, double seconds) {
    WebFace* face = stateOf(pc);
    if (!face) return;
    const double now = emscripten_get_now(), ms = seconds > 0 ? seconds * 1000.0 : 0;
    // Less than the page's clock can tell apart (it moves in steps of a tenth of a
    // millisecond or so): a program running that close to its clock goes straight on.
    if (ms < SHORTEST_WAIT_MS && now - face->lastYieldMs < FRAME_YIELD_MS) return;
    yieldUntil(*face, now + ms, true);
}

bool webAudioStart(Pc& pc, Audio& audio) {
    WebFace* face = stateOf(pc);
    if (!face) return false;
    face->audioStarted = webHostAudioStart(&audio) != 0;
    if (!face->audioStarted) std::fprintf(stderr, "no sound: this browser has no Web Audio\n");
    return face->audioStarted;
}

void webAudioStop(Pc& pc) {
    WebFace* face = stateOf(pc);
    if (face && face->audioStarted) webHostAudioStop();
    if (face) face->audioStarted = false;
}

void webTitleLine(Pc&, std::string_view line) { webHostSetTitle(std::string(line).c_str()); }

// Program replacement: the page starts the next program in this tab, with the same
// arguments and environment (its place in the chain included), as an exec would.
void webStartProgram(Pc&, const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{program.c_str()};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    webHostReplace(program.c_str(), argv.data(), environ);
    std::fprintf(stderr, "%s: not a program of this page\n", program.c_str());
}

const Face WEB_FACE = {
    "web",        false,        webOpen,      webClose,        webPresent, webPollInput, webPace,
    webAudioStart, webAudioStop, webTitleLine, webStartProgram,
};

}  // namespace

const Face* windowFace() { return &WEB_FACE; }

// The kept picture in RGBA for the page's canvas (viewWidth x viewHeight of it).
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* webPicture(void* faceState) {
    WebFace& face = *static_cast<WebFace*>(faceState);
    expandView(face.kept.view(), face.rgba.data(), PixelOrder::RGBA_BYTES);
    return reinterpret_cast<const uint8_t*>(face.rgba.data());
}

extern "C" EMSCRIPTEN_KEEPALIVE void webRenderAudio(Audio* audio, int16_t* interleaved, int frames) {
    if (audio) renderAudio(*audio, interleaved, frames);
}
