// The browser face: the screen into the page's canvas, keys and pads from the page, the
// mixer pulled by Web Audio, frames paced by the browser's animation frames. The programs
// run unchanged: every present, poll and pause yields to the browser (Asyncify), and the
// page does what a window's system would (web/page/brannoch.js).
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/face.h"
#include "platform/input.h"
#include "web_host.h"

namespace {

// A program that polls without showing frames still lets the page breathe this often.
inline constexpr double YIELD_INTERVAL_MS = 10;

struct WebFace : FaceState {
    double lastYieldMs = 0;
    bool yieldedSincePresent = false;
    bool audioStarted = false;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(static_cast<size_t>(TEXT_SCREEN_WIDTH) * TEXT_SCREEN_HEIGHT);
    // What the page shows now, so an unchanged frame is not sent again.
    std::vector<uint8_t> shownScreen = std::vector<uint8_t>(SCREEN_BYTES, 0);
    uint32_t shownPaletteVersion = 0;
    uint32_t shownTextVersion = 0;
    bool shownValid = false;
    bool shownTextMode = false;
    bool shownPaused = false;
};

WebFace* stateOf(Pc& pc) { return static_cast<WebFace*>(faceState(pc).get()); }

void yieldUntil(WebFace& face, double deadlineMs) {
    webHostWaitUntil(deadlineMs);
    face.lastYieldMs = emscripten_get_now();
    face.yieldedSincePresent = true;
}

bool unchanged(const WebFace& face, const ScreenView& view) {
    if (!face.shownValid || face.shownTextMode != view.textMode || face.shownPaused != view.paused) return false;
    if (view.textMode) return face.shownTextVersion == view.textVersion;
    return face.shownPaletteVersion == view.paletteVersion &&
           std::memcmp(face.shownScreen.data(), view.pixels, SCREEN_BYTES) == 0;
}

FaceOpening webOpen(Pc& pc) {
    auto face = std::make_unique<WebFace>();
    face->lastYieldMs = emscripten_get_now();
    faceState(pc) = std::move(face);
    return {};
}

void webClose(Pc& pc) {
    faceState(pc).reset();
    webHostClosed();
}

void webPresent(Pc& pc, const ScreenView& view) {
    WebFace* face = stateOf(pc);
    if (!face) return;
    if (!unchanged(*face, view)) {
        face->shownValid = true;
        face->shownTextMode = view.textMode;
        face->shownPaused = view.paused;
        face->shownTextVersion = view.textVersion;
        face->shownPaletteVersion = view.paletteVersion;
        if (!view.textMode) std::memcpy(face->shownScreen.data(), view.pixels, SCREEN_BYTES);
        expandView(view, face->pixels.data(), PixelOrder::RGBA_BYTES);
        webHostPresent(reinterpret_cast<const uint8_t*>(face->pixels.data()), viewWidth(view), viewHeight(view));
    }
    // A frame that came late was not paced: the page still gets its turn.
    if (!face->yieldedSincePresent) yieldUntil(*face, 0);
    face->yieldedSincePresent = false;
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
    if (emscripten_get_now() - face->lastYieldMs >= YIELD_INTERVAL_MS) yieldUntil(*face, 0);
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
    if (WebFace* face = stateOf(pc)) yieldUntil(*face, emscripten_get_now() + (seconds > 0 ? seconds * 1000.0 : 0));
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

extern "C" EMSCRIPTEN_KEEPALIVE void webRenderAudio(Audio* audio, int16_t* interleaved, int frames) {
    if (audio) renderAudio(*audio, interleaved, frames);
}
