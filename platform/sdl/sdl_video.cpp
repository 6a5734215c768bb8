// The SDL face's window: the renderer or the window's own surface, the scaling of the
// picture into it, full screen and the title.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <SDL_syswm.h>
#include <dlfcn.h>

#include "platform/pc_state.h"
#include "sdl_state.h"

namespace {

inline constexpr int WINDOW_WIDTH = 960;

FaceOpening cannotOpen() { return {2, std::string("the window cannot be opened: ") + SDL_GetError()}; }

// SDL falls back on drivers that show nothing when the host has no display; those are
// taken only when asked for by name.
bool showsNothing(const char* driver) {
    std::string_view name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

bool driverAskedFor() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && *asked;
}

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

// Whether a window manager is there to act on a request for full screen: on X11 one
// that does names itself on the root window; without it nobody resizes the window, while
// SDL believes it full screen and draws for a size it does not have.
bool windowManagerActsOnFullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // The X library SDL already uses, reached without linking it a second time.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return true;
    auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(x11, "XInternAtom"));
    auto getProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(x11, "XGetWindowProperty"));
    auto release = reinterpret_cast<decltype(&XFree)>(dlsym(x11, "XFree"));
    bool acts = true;
    if (internAtom && getProperty && release) {
        Display* display = info.info.x11.display;
        Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        acts = check != None &&
               getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                           &after, &data) == Success &&
               type == XA_WINDOW && items == 1;
        if (data) release(data);
    }
    dlclose(x11);
    return acts;
#else
    (void)window;
    return true;
#endif
}

PictureFit fitInto(const SdlVideo& video, int outputWidth, int outputHeight, int sourceWidth, int sourceHeight) {
    return fitPicture(outputWidth, outputHeight, sourceWidth, sourceHeight, video.aspectCorrection, video.scaling);
}

// Through the renderer: sharp scaling is a nearest-neighbour blow-up by a whole factor,
// then a filter for the remaining fraction; smooth filters all the way.
void drawThroughRenderer(SdlVideo& v, SDL_Texture* source, int sourceWidth, int sourceHeight) {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(v.renderer, &outputWidth, &outputHeight);
    PictureFit fit = fitInto(v, outputWidth, outputHeight, sourceWidth, sourceHeight);
    SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_SetTextureScaleMode(source, v.scaling == Scaling::SMOOTH ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    int w = sourceWidth * fit.factor, h = sourceHeight * fit.factor;
    bool direct = v.scaling != Scaling::SHARP || (w == target.w && h == target.h);
    if (!direct && (!v.scaled || v.scaledWidth != w || v.scaledHeight != h)) {
        if (v.scaled) SDL_DestroyTexture(v.scaled);
        v.scaled = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (v.scaled) SDL_SetTextureScaleMode(v.scaled, SDL_ScaleModeLinear);
        v.scaledWidth = w;
        v.scaledHeight = h;
    }
    if (!direct && v.scaled) {
        SDL_SetRenderTarget(v.renderer, v.scaled);
        SDL_RenderCopy(v.renderer, source, nullptr, nullptr);
        SDL_SetRenderTarget(v.renderer, nullptr);
        SDL_RenderClear(v.renderer);
        SDL_RenderCopy(v.renderer, v.scaled, nullptr, &target);
    } else {
        SDL_RenderClear(v.renderer);
        SDL_RenderCopy(v.renderer, source, nullptr, &target);
    }
    SDL_RenderPresent(v.renderer);
}

// Nearest-neighbour scaling of 0xFFRRGGBB pixels into the window surface; each source
// row is widened once and repeated rows are copied.
void drawIntoSurface(SdlVideo& v, const uint32_t* source, int sourceWidth, int sourceHeight) {
    SDL_Surface* surface = SDL_GetWindowSurface(v.window);
    if (!surface) return;
    PictureFit fit = fitInto(v, surface->w, surface->h, sourceWidth, sourceHeight);
    SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    if (target.w <= 0 || target.h <= 0) return;
    const SDL_PixelFormat* format = surface->format;
    bool native = format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
                  format->Bmask == 0xFF;
    bool inside = target.x >= 0 && target.y >= 0 && target.x + target.w <= surface->w && target.y + target.h <= surface->h;
    if (!native || !inside) {
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(source), sourceWidth, sourceHeight,
                                                               32, sourceWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        if (from) {
            SDL_FillRect(surface, nullptr, 0);
            SDL_BlitScaled(from, nullptr, surface, &target);
            SDL_FreeSurface(from);
        }
        SDL_UpdateWindowSurface(v.window);
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    uint8_t* base = static_cast<uint8_t*>(surface->pixels);
    // The bars beside or above and below the picture.
    for (int y = 0; y < surface->h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
        if (y < target.y || y >= target.y + target.h) {
            std::memset(row, 0, static_cast<size_t>(surface->w) * 4);
        } else {
            std::memset(row, 0, static_cast<size_t>(target.x) * 4);
            std::memset(row + target.x + target.w, 0, static_cast<size_t>(surface->w - target.x - target.w) * 4);
        }
    }
    std::vector<int>& columns = v.columnMap;
    if (static_cast<int>(columns.size()) != target.w || v.columnMapSource != sourceWidth) {
        columns.resize(static_cast<size_t>(target.w));
        for (int x = 0; x < target.w; ++x)
            columns[static_cast<size_t>(x)] = static_cast<int>(static_cast<long long>(x) * sourceWidth / target.w);
        v.columnMapSource = sourceWidth;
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
    SDL_UpdateWindowSurface(v.window);
}

bool unchanged(const SdlVideo& v, const ScreenView& view) {
    if (view.textMode || !v.shownValid || v.shownTextMode || v.shownPaused != view.paused) return false;
    return v.shownPaletteVersion == view.paletteVersion &&
           std::memcmp(v.shownScreen.data(), view.pixels, SCREEN_BYTES) == 0;
}

void rememberShown(SdlVideo& v, const ScreenView& view) {
    if (!view.textMode) {
        std::memcpy(v.shownScreen.data(), view.pixels, SCREEN_BYTES);
        v.shownPaletteVersion = view.paletteVersion;
    }
    v.shownValid = true;
    v.shownTextMode = view.textMode;
    v.shownPaused = view.paused;
    v.lastView = view;
}

std::string windowTitle(const SdlVideo& v, std::string_view line) {
    std::string title = "Brannoch - " + v.programName;
    if (!line.empty()) title += " - " + std::string(line);
    return title;
}

}  // namespace

FaceOpening openVideo(SdlVideo& v, const Pc& pc) {
    v.programName = pc.programName;
    v.aspectCorrection = pc.settings.aspectCorrection;
    v.scaling = pc.settings.scaling;
    if (showsNothing(SDL_GetCurrentVideoDriver()) && !driverAskedFor()) return {2, "no display: set DISPLAY, or BRANNOCH_VIDEO=headless"};
    int height = v.aspectCorrection ? WINDOW_WIDTH * 3 / 4 : WINDOW_WIDTH * 10 / 16;
    v.window = SDL_CreateWindow(windowTitle(v, pc.title.line).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                WINDOW_WIDTH, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!v.window) return cannotOpen();
    // SDL_RENDER_DRIVER=software asks for no graphics card: the window surface serves.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!driver || std::string_view(driver) != "software")
        v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    if (v.renderer && (SDL_GetRendererInfo(v.renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
                       isSoftwareGl(info))) {
        SDL_DestroyRenderer(v.renderer);
        v.renderer = nullptr;
    }
    if (v.renderer) {
        v.screen = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                     SCREEN_HEIGHT);
        v.text = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   TEXT_SCREEN_WIDTH, TEXT_SCREEN_HEIGHT);
        if (!v.screen || !v.text) return cannotOpen();
    } else {
        // The window's own framebuffer, not one emulated through a software GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        v.surfaceMode = true;
    }
    setFullscreen(v, pc.settings.fullscreen);
    return {};
}

void closeVideo(SdlVideo& v) {
    if (v.scaled) SDL_DestroyTexture(v.scaled);
    if (v.text) SDL_DestroyTexture(v.text);
    if (v.screen) SDL_DestroyTexture(v.screen);
    if (v.renderer) SDL_DestroyRenderer(v.renderer);
    if (v.window) SDL_DestroyWindow(v.window);
    v = SdlVideo{};
}

void uploadView(SdlVideo& v, const ScreenView& view) {
    if (v.surfaceMode) {
        expandView(view, v.expanded.data(), PixelOrder::ARGB_WORDS);
        return;
    }
    SDL_Texture* texture = view.textMode ? v.text : v.screen;
    const int width = viewWidth(view), height = viewHeight(view);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    if (pitch == width * 4) {
        expandView(view, static_cast<uint32_t*>(pixels), PixelOrder::ARGB_WORDS);
    } else {
        expandView(view, v.expanded.data(), PixelOrder::ARGB_WORDS);
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch, v.expanded.data() + y * width,
                        static_cast<size_t>(width) * 4);
    }
    SDL_UnlockTexture(texture);
}

void presentVideo(SdlVideo& v, const ScreenView& view, bool evenIfUnchanged) {
    if (!v.window || !view.pixels) return;
    if (!evenIfUnchanged && unchanged(v, view)) return;
    rememberShown(v, view);
    uploadView(v, view);
    if (v.surfaceMode) drawIntoSurface(v, v.expanded.data(), viewWidth(view), viewHeight(view));
    else drawThroughRenderer(v, view.textMode ? v.text : v.screen, viewWidth(view), viewHeight(view));
}

void setFullscreen(SdlVideo& v, bool fullscreen) {
    if (fullscreen == v.fullscreen) return;
    v.fullscreen = fullscreen;
    if (windowManagerActsOnFullscreen(v.window)) {
        SDL_SetWindowFullscreen(v.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    } else if (fullscreen) {
        // No one else will: the window itself covers the display, without its border.
        SDL_GetWindowPosition(v.window, &v.windowed.x, &v.windowed.y);
        SDL_GetWindowSize(v.window, &v.windowed.w, &v.windowed.h);
        SDL_Rect display{};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(v.window)), &display);
        SDL_SetWindowBordered(v.window, SDL_FALSE);
        SDL_SetWindowPosition(v.window, display.x, display.y);
        SDL_SetWindowSize(v.window, display.w, display.h);
    } else {
        SDL_SetWindowBordered(v.window, SDL_TRUE);
        SDL_SetWindowSize(v.window, v.windowed.w, v.windowed.h);
        SDL_SetWindowPosition(v.window, v.windowed.x, v.windowed.y);
    }
    presentVideo(v, v.lastView, true);
}

void toggleFullscreen(SdlVideo& v) { setFullscreen(v, !v.fullscreen); }

void setVideoTitle(SdlVideo& v, std::string_view line) {
    if (v.window) SDL_SetWindowTitle(v.window, windowTitle(v, line).c_str());
}
