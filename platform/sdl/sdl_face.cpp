// The real face: an SDL2 window with sharp scaling, the keyboard by physical key, one
// audio device, frames paced by sleeping.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../font8x8.h"
#include "../pc_internal.h"
#include "../png/png_file.h"
#include "scancodes.h"
#include "sdl_face.h"

inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int TEXT_ROWS = 25;
inline constexpr int TEXT_WIDTH = TEXT_COLUMNS * 8;
inline constexpr int TEXT_HEIGHT = TEXT_ROWS * 8;

struct SdlFace {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;  // 320 x 200, nearest
    SDL_Texture* text = nullptr;    // 640 x 200, nearest
    SDL_Texture* scaled = nullptr;  // an integer multiple of the source, linear
    int scaledWidth = 0, scaledHeight = 0;
    SDL_AudioDeviceID audioDevice = 0;
    Uint64 start = 0;
    double frequency = 1;
    double nextFrame = 0;
    double lastPump = -1;
    double lastRefresh = -1;
    bool fullscreen = false;
    // Without an accelerated renderer the face scales into the window's own surface:
    // one write of every window pixel, no renderer copies.
    bool surfaceMode = false;
    std::vector<uint32_t> expanded = std::vector<uint32_t>(SCREEN_BYTES);
    std::vector<int> columnMap;
    int columnMapSource = 0;
    // What the window shows now, so an unchanged frame is not drawn again.
    std::vector<uint8_t> shownScreen = std::vector<uint8_t>(SCREEN_BYTES, 0);
    uint32_t shownPaletteVersion = 0;
    bool shownValid = false;
    bool shownTextMode = false;
    std::array<uint8_t, TEXT_COLUMNS * TEXT_ROWS> cells{};
    int textRow = 0, textColumn = 0;
    std::array<bool, 128> recordedDown{};
    std::vector<uint32_t> staging = std::vector<uint32_t>(static_cast<size_t>(TEXT_WIDTH) * TEXT_HEIGHT);
};

void SdlFaceDeleter::operator()(SdlFace* face) const {
    if (!face) return;
    if (face->audioDevice) SDL_CloseAudioDevice(face->audioDevice);
    if (face->scaled) SDL_DestroyTexture(face->scaled);
    if (face->text) SDL_DestroyTexture(face->text);
    if (face->screen) SDL_DestroyTexture(face->screen);
    if (face->renderer) SDL_DestroyRenderer(face->renderer);
    if (face->window) SDL_DestroyWindow(face->window);
    delete face;
    SDL_Quit();
}

namespace {

inline constexpr double PUMP_INTERVAL = 0.002;
inline constexpr double INPUT_WAIT_SECONDS = 0.005;

double sdlClock(const Pc& pc) {
    const SdlFace& f = *pc.sdl;
    return static_cast<double>(SDL_GetPerformanceCounter() - f.start) / f.frequency;
}

void sleepSeconds(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void audioCallback(void* userdata, Uint8* stream, int length) {
    renderAudio(*static_cast<Audio*>(userdata), reinterpret_cast<int16_t*>(stream), length / 4);
}

// Where the picture goes in the window: the largest rectangle of the display's shape.
SDL_Rect pictureRect(const Pc& pc, int outputWidth, int outputHeight) {
    double aspect = pc.aspectCorrection ? 4.0 / 3.0 : 16.0 / 10.0;
    int w = outputWidth, h = static_cast<int>(std::lround(outputWidth / aspect));
    if (h > outputHeight) {
        h = outputHeight;
        w = static_cast<int>(std::lround(outputHeight * aspect));
    }
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

// Sharp scaling: a nearest-neighbour blow-up by a whole factor, then a linear
// filter for the remaining fraction.
void drawSharp(Pc& pc, SDL_Texture* source, int sourceWidth, int sourceHeight) {
    SdlFace& f = *pc.sdl;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(f.renderer, &outputWidth, &outputHeight);
    SDL_Rect target = pictureRect(pc, outputWidth, outputHeight);
    int factor = std::max(1, std::min(target.w / sourceWidth, target.h / sourceHeight));
    int w = sourceWidth * factor, h = sourceHeight * factor;
    SDL_SetRenderDrawColor(f.renderer, 0, 0, 0, 255);
    if (w == target.w && h == target.h) {
        SDL_RenderClear(f.renderer);
        SDL_RenderCopy(f.renderer, source, nullptr, &target);
        SDL_RenderPresent(f.renderer);
        return;
    }
    if (!f.scaled || f.scaledWidth != w || f.scaledHeight != h) {
        if (f.scaled) SDL_DestroyTexture(f.scaled);
        f.scaled = SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (f.scaled) SDL_SetTextureScaleMode(f.scaled, SDL_ScaleModeLinear);
        f.scaledWidth = w;
        f.scaledHeight = h;
    }
    if (f.scaled) {
        SDL_SetRenderTarget(f.renderer, f.scaled);
        SDL_RenderCopy(f.renderer, source, nullptr, nullptr);
        SDL_SetRenderTarget(f.renderer, nullptr);
        SDL_RenderClear(f.renderer);
        SDL_RenderCopy(f.renderer, f.scaled, nullptr, &target);
    } else {
        SDL_RenderClear(f.renderer);
        SDL_RenderCopy(f.renderer, source, nullptr, &target);
    }
    SDL_RenderPresent(f.renderer);
}

void uploadScreen(Pc& pc) {
    SdlFace& f = *pc.sdl;
    if (f.surfaceMode) {
        expandScreen(pc, f.expanded.data(), PixelOrder::ARGB_WORDS);
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(f.screen, nullptr, &pixels, &pitch) != 0) return;
    if (pitch == SCREEN_WIDTH * 4) {
        expandScreen(pc, static_cast<uint32_t*>(pixels), PixelOrder::ARGB_WORDS);
    } else {
        expandScreen(pc, f.staging.data(), PixelOrder::ARGB_WORDS);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch, f.staging.data() + y * SCREEN_WIDTH,
                        SCREEN_WIDTH * 4);
    }
    SDL_UnlockTexture(f.screen);
}

void drawTextPixels(Pc& pc) {
    SdlFace& f = *pc.sdl;
    uint8_t* out = reinterpret_cast<uint8_t*>(f.staging.data());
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

// Nearest-neighbour scaling of 0xFFRRGGBB pixels into the window surface; each source
// row is widened once and repeated rows are copied.
void drawIntoSurface(Pc& pc, const uint32_t* source, int sourceWidth, int sourceHeight) {
    SdlFace& f = *pc.sdl;
    SDL_Surface* surface = SDL_GetWindowSurface(f.window);
    if (!surface) return;
    SDL_Rect target = pictureRect(pc, surface->w, surface->h);
    if (target.w <= 0 || target.h <= 0) return;
    const SDL_PixelFormat* format = surface->format;
    bool native = format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
                  format->Bmask == 0xFF;
    if (!native) {
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(source), sourceWidth, sourceHeight,
                                                               32, sourceWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        if (from) {
            SDL_FillRect(surface, nullptr, 0);
            SDL_BlitScaled(from, nullptr, surface, &target);
            SDL_FreeSurface(from);
        }
        SDL_UpdateWindowSurface(f.window);
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    uint8_t* base = static_cast<uint8_t*>(surface->pixels);
    // The bars beside or above and below the picture.
    for (int y = 0; y < surface->h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
        if (y < target.y || y >= target.y + target.h) {
            std::memset(row, 0, static_cast<size_t>(surface->w) * 4);
        } else if (target.x > 0) {
            std::memset(row, 0, static_cast<size_t>(target.x) * 4);
            std::memset(row + target.x + target.w, 0, static_cast<size_t>(surface->w - target.x - target.w) * 4);
        }
    }
    std::vector<int>& columns = f.columnMap;
    if (static_cast<int>(columns.size()) != target.w || f.columnMapSource != sourceWidth) {
        columns.resize(static_cast<size_t>(target.w));
        for (int x = 0; x < target.w; ++x)
            columns[static_cast<size_t>(x)] = static_cast<int>(static_cast<long long>(x) * sourceWidth / target.w);
        f.columnMapSource = sourceWidth;
    }
    int previousSource = -1;
    uint32_t* previousRow = nullptr;
    for (int y = 0; y < target.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(target.y + y) * static_cast<size_t>(surface->pitch)) +
                        target.x;
        int sourceRow = static_cast<int>(static_cast<long long>(y) * sourceHeight / target.h);
        if (sourceRow == previousSource) {
            std::memcpy(row, previousRow, static_cast<size_t>(target.w) * 4);
            continue;
        }
        const uint32_t* in = source + static_cast<size_t>(sourceRow) * static_cast<size_t>(sourceWidth);
        if (target.w % sourceWidth == 0) {
            int repeat = target.w / sourceWidth;
            uint32_t* out = row;
            for (int x = 0; x < sourceWidth; ++x)
                for (int j = 0; j < repeat; ++j) *out++ = in[x];
        } else {
            for (int x = 0; x < target.w; ++x) row[x] = in[columns[static_cast<size_t>(x)]];
        }
        previousSource = sourceRow;
        previousRow = row;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(f.window);
}

void show(Pc& pc, bool evenIfUnchanged = false) {
    SdlFace& f = *pc.sdl;
    f.lastRefresh = sdlClock(pc);
    if (!pc.display.textMode) {
        bool unchanged = f.shownValid && !f.shownTextMode && f.shownPaletteVersion == pc.display.paletteVersion &&
                         std::memcmp(f.shownScreen.data(), pc.display.screen.data(), SCREEN_BYTES) == 0;
        if (unchanged && !evenIfUnchanged) return;
        std::memcpy(f.shownScreen.data(), pc.display.screen.data(), SCREEN_BYTES);
        f.shownPaletteVersion = pc.display.paletteVersion;
    }
    f.shownValid = true;
    f.shownTextMode = pc.display.textMode;
    if (f.surfaceMode) {
        if (pc.display.textMode) {
            drawTextPixels(pc);
            drawIntoSurface(pc, f.staging.data(), TEXT_WIDTH, TEXT_HEIGHT);
        } else {
            expandScreen(pc, f.expanded.data(), PixelOrder::ARGB_WORDS);
            drawIntoSurface(pc, f.expanded.data(), SCREEN_WIDTH, SCREEN_HEIGHT);
        }
        return;
    }
    if (pc.display.textMode) {
        drawTextPixels(pc);
        SDL_UpdateTexture(f.text, nullptr, f.staging.data(), TEXT_WIDTH * 4);
        drawSharp(pc, f.text, TEXT_WIDTH, TEXT_HEIGHT);
    } else {
        uploadScreen(pc);
        drawSharp(pc, f.screen, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
}

void saveScreenshot(Pc& pc) {
    std::vector<uint32_t> rgba(static_cast<size_t>(SCREEN_BYTES));
    expandScreen(pc, rgba.data());
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "shot%04d.png", n);
        if (std::FILE* existing = std::fopen(name, "rb")) {
            std::fclose(existing);
            continue;
        }
        if (!writeRgbaAsPng(name, reinterpret_cast<const uint8_t*>(rgba.data()), SCREEN_WIDTH, SCREEN_HEIGHT))
            std::fprintf(stderr, "screenshot %s could not be written\n", name);
        return;
    }
}

// Text input arrives as UTF-8; the keyboard buffer holds code page 437.
std::string toCodePage437(const char* utf8) {
    static constexpr const char* UPPER_HALF =
        "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»";
    std::string out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        if (*s < 0x80) {
            if (*s >= 32 && *s < 127) out += static_cast<char>(*s);
            ++s;
            continue;
        }
        int length = (*s >= 0xF0) ? 4 : (*s >= 0xE0) ? 3 : 2;
        // A character cut short by the end of the text is taken as far as it goes.
        std::string character(reinterpret_cast<const char*>(s),
                              strnlen(reinterpret_cast<const char*>(s), static_cast<size_t>(length)));
        std::string_view table = UPPER_HALF;
        int code = 0x80;
        for (size_t i = 0; i < table.size(); ++code) {
            unsigned char lead = static_cast<unsigned char>(table[i]);
            size_t n = (lead >= 0xF0) ? 4 : (lead >= 0xE0) ? 3 : 2;
            if (table.substr(i, n) == character) {
                out += static_cast<char>(code);
                break;
            }
            i += n;
        }
        for (int i = 0; i < length && *s; ++i) ++s;
    }
    return out;
}

bool isKeypad(SDL_Scancode code) { return code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_PERIOD; }

void handleKeyDown(Pc& pc, const SDL_KeyboardEvent& key) {
    SdlFace& f = *pc.sdl;
    SDL_Scancode code = key.keysym.scancode;
    if (code == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT)) {
        if (!key.repeat) {
            f.fullscreen = !f.fullscreen;
            SDL_SetWindowFullscreen(f.window, f.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        return;
    }
    if (code == SDL_SCANCODE_F12) {
        if (!key.repeat) saveScreenshot(pc);
        return;
    }
    int scan = pcScanCodeFor(code);
    if (scan == 0) return;
    std::string at = "@" + std::to_string(pc.frames) + " ";
    if (!key.repeat) {
        if (pc.kit.keyboardInstalled) {
            recordLine(pc, at + "press " + nameForScanCode(scan));
            f.recordedDown[static_cast<size_t>(scan)] = true;
        }
        setKeyHeld(pc, scan, true);
    }
    // Keys that give no text input reach the buffer here; the rest come as text.
    bool textKeypad = isKeypad(code) && (key.keysym.mod & KMOD_NUM) && code != SDL_SCANCODE_KP_ENTER;
    std::string stroke = keystrokeFor(scan, pc.keyboard.shiftHeld());
    bool control = stroke == "\r" || stroke == "\x1b" || stroke == "\b" || stroke == "\t";
    bool extended = stroke.size() == 2;
    if ((control || extended) && !textKeypad && !pc.kit.keyboardInstalled) {
        if (stroke == "\r" || stroke == "\x1b") {
            recordLine(pc, at + "type " + escapeScriptText(stroke));
        } else if (!f.recordedDown[static_cast<size_t>(scan)]) {
            recordLine(pc, at + "press " + nameForScanCode(scan));
            f.recordedDown[static_cast<size_t>(scan)] = true;
        }
        keystroke(pc, stroke);
    }
}

void handleKeyUp(Pc& pc, const SDL_KeyboardEvent& key) {
    SdlFace& f = *pc.sdl;
    int scan = pcScanCodeFor(key.keysym.scancode);
    if (scan == 0) return;
    if (f.recordedDown[static_cast<size_t>(scan)]) {
        recordLine(pc, "@" + std::to_string(pc.frames) + " release " + nameForScanCode(scan));
        f.recordedDown[static_cast<size_t>(scan)] = false;
    }
    setKeyHeld(pc, scan, false);
}

void pump(Pc& pc) {
    SdlFace& f = *pc.sdl;
    f.lastPump = sdlClock(pc);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                if (!pc.ending) throw ProgramEnd{0};
                break;
            case SDL_KEYDOWN:
                handleKeyDown(pc, event.key);
                break;
            case SDL_KEYUP:
                handleKeyUp(pc, event.key);
                break;
            case SDL_TEXTINPUT: {
                if (pc.kit.keyboardInstalled) break;
                std::string characters = toCodePage437(event.text.text);
                if (characters.empty()) break;
                recordLine(pc, "@" + std::to_string(pc.frames) + " type " + escapeScriptText(characters));
                for (char c : characters) keystroke(pc, std::string(1, c));
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    show(pc, true);
                break;
            default:
                break;
        }
    }
}

void sdlPumpEvents(Pc& pc) {
    if (sdlClock(pc) - pc.sdl->lastPump >= PUMP_INTERVAL) pump(pc);
}

void sdlRefresh(Pc& pc) {
    if (sdlClock(pc) - pc.sdl->lastRefresh >= 1.0 / pc.fps) show(pc);
}

void sdlFrameShown(Pc& pc) {
    SdlFace& f = *pc.sdl;
    double period = 1.0 / pc.fps;
    double now = sdlClock(pc);
    if (now < f.nextFrame) {
        sleepSeconds(f.nextFrame - now);
        now = sdlClock(pc);
    }
    // A frame that came late restarts the rhythm instead of rushing the next ones.
    f.nextFrame = (now - f.nextFrame > period) ? now + period : f.nextFrame + period;
    show(pc);
    renderAudioToClock(pc);
    pump(pc);
}

void sdlWaitForInput(Pc& pc) {
    pump(pc);
    if (applyNextTimedEvent(pc)) return;
    sdlRefresh(pc);
    sleepSeconds(INPUT_WAIT_SECONDS);
}

void sdlLetTimePass(Pc& pc, double seconds) {
    double end = sdlClock(pc) + seconds;
    for (;;) {
        pump(pc);
        sdlRefresh(pc);
        serviceTimer(pc);
        double left = end - sdlClock(pc);
        if (left <= 0) break;
        sleepSeconds(std::min(left, 0.01));
    }
    renderAudioToClock(pc);
}

void sdlShowText(Pc& pc, const std::string& text) {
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
    show(pc);
}

void sdlEnterTextMode(Pc& pc) {
    SdlFace& f = *pc.sdl;
    f.cells.fill(' ');
    f.textRow = 0;
    f.textColumn = 0;
    show(pc);
}

void sdlClose(Pc& pc) { pc.sdl.reset(); }

// A GL renderer that is itself emulated on the processor (no graphics card, a virtual
// machine) costs a whole core for what the window surface does in a few per cent.
bool isSoftwareGl(const SDL_RendererInfo& info) {
    std::string_view name = info.name ? info.name : "";
    if (name.substr(0, 6) != "opengl") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* text = getString(0x1F01);  // the GL renderer's name
    if (!text) return false;
    std::string_view renderer = reinterpret_cast<const char*>(text);
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (renderer.find(soft) != std::string_view::npos) return true;
    return false;
}

}  // namespace

void uploadScreenToWindow(Pc& pc) { uploadScreen(pc); }

const Face SDL_FACE = {
    "sdl", sdlFrameShown, sdlRefresh, sdlPumpEvents, sdlWaitForInput, sdlLetTimePass,
    sdlClock, sdlShowText, sdlEnterTextMode, sdlClose,
};

bool openSdlFace(Pc& pc) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "the window cannot be opened: %s\n", SDL_GetError());
        return false;
    }
    pc.sdl.reset(new SdlFace);
    SdlFace& f = *pc.sdl;
    if (pc.windowClockStart == 0) pc.windowClockStart = SDL_GetPerformanceCounter();
    f.start = pc.windowClockStart;
    f.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    int height = pc.aspectCorrection ? 720 : 600;
    std::string title = std::string("Brannoch - ") + pc.programName;
    f.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!f.window) {
        std::fprintf(stderr, "the window cannot be opened: %s\n", SDL_GetError());
        pc.sdl.reset();
        return false;
    }
    // SDL_RENDER_DRIVER=software asks for no graphics card: the window surface serves.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!driver || std::string_view(driver) != "software")
        f.renderer = SDL_CreateRenderer(f.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    if (f.renderer && (SDL_GetRendererInfo(f.renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
                       isSoftwareGl(info))) {
        SDL_DestroyRenderer(f.renderer);
        f.renderer = nullptr;
    }
    if (f.renderer) {
        f.screen = SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     SCREEN_WIDTH, SCREEN_HEIGHT);
        f.text = SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   TEXT_WIDTH, TEXT_HEIGHT);
        if (!f.screen || !f.text) {
            std::fprintf(stderr, "the window cannot be opened: %s\n", SDL_GetError());
            pc.sdl.reset();
            return false;
        }
        SDL_SetTextureScaleMode(f.screen, SDL_ScaleModeNearest);
        SDL_SetTextureScaleMode(f.text, SDL_ScaleModeNearest);
    } else {
        // The window's own framebuffer, not one emulated through a software GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        f.surfaceMode = true;
    }
    SDL_StartTextInput();

    if (pc.audioSetting == "sdl" && pc.audio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = AUDIO_RATE;
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = 1024;
            want.callback = audioCallback;
            want.userdata = pc.audio.get();
            f.audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        }
        if (f.audioDevice) SDL_PauseAudioDevice(f.audioDevice, 0);
        else std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
    }
    show(pc, true);
    return true;
}
