// The SDL face's window: the renderer or the window's own surface, the scaling of the
// picture into it, full screen and the title.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <SDL_syswm.h>
#include <dlfcn.h>

#include "platform/pc_state.h"
#include "platform/window_picture.h"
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

// Through the renderer: only what changed goes into the source texture, and the card
// scales it: sharp scaling is a nearest-neighbour blow-up by a whole factor, then a
// filter for the remaining fraction; smooth filters all the way. redrawAll draws again
// what the texture holds (the window was exposed or resized).
void drawThroughRenderer(SdlVideo& v, const ScreenView& view, bool redrawAll) {
    SDL_Texture* source = view.textMode ? v.text : v.screen;
    const int sourceWidth = viewWidth(view), sourceHeight = viewHeight(view);
    const PictureFit all{0, 0, sourceWidth, sourceHeight, 1};
    if (findChanges(v.picture, view, sourceWidth, sourceHeight, all, PixelOrder::ARGB_WORDS, false)) {
        redrawAll = true;
        for (const PictureRect& r : v.picture.changed) {
            SDL_Rect rect{r.x, r.y, r.width, r.height};
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(source, &rect, &pixels, &pitch) != 0) {
                v.picture.valid = false;  // all of it again next time
                break;
            }
            drawPictureRect(v.picture, view, r, {static_cast<uint8_t*>(pixels), static_cast<size_t>(pitch), r.x, r.y});
            SDL_UnlockTexture(source);
        }
    }
    if (!redrawAll) return;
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

// A window surface of another pixel format: the whole picture through SDL's own scaling.
void blitIntoSurface(SdlVideo& v, SDL_Surface* surface, const ScreenView& view, const PictureFit& fit) {
    const int sourceWidth = viewWidth(view), sourceHeight = viewHeight(view);
    v.expanded.resize(static_cast<size_t>(TEXT_SCREEN_WIDTH) * TEXT_SCREEN_HEIGHT);
    expandView(view, v.expanded.data(), PixelOrder::ARGB_WORDS);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(v.expanded.data(), sourceWidth, sourceHeight, 32,
                                                           sourceWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!from) return;
    SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_FillRect(surface, nullptr, 0);
    SDL_BlitScaled(from, nullptr, surface, &target);
    SDL_FreeSurface(from);
    SDL_UpdateWindowSurface(v.window);
}

// Into the window's own surface, nearest-neighbour: only the rectangles that changed
// are drawn and handed to the host.
void drawIntoSurface(SdlVideo& v, const ScreenView& view, bool redrawAll) {
    SDL_Surface* surface = SDL_GetWindowSurface(v.window);
    if (!surface) return;
    PictureFit fit = fitInto(v, surface->w, surface->h, viewWidth(view), viewHeight(view));
    // A new surface (after a resize) holds nothing of what was drawn.
    if (surface != v.drawnSurface || surface->pixels != v.drawnPixels) redrawAll = true;
    v.drawnSurface = surface;
    v.drawnPixels = surface->pixels;
    const SDL_PixelFormat* format = surface->format;
    bool native = format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
                  format->Bmask == 0xFF;
    if (!native) {
        if (findChanges(v.picture, view, surface->w, surface->h, fit, PixelOrder::ARGB_WORDS, redrawAll))
            blitIntoSurface(v, surface, view, fit);
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    PictureTarget target{static_cast<uint8_t*>(surface->pixels), static_cast<size_t>(surface->pitch), 0, 0};
    bool changed =
        updatePicture(v.picture, view, target, surface->w, surface->h, fit, PixelOrder::ARGB_WORDS, redrawAll);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!changed) return;
    if (v.picture.whole) {
        SDL_UpdateWindowSurface(v.window);
        return;
    }
    v.rects.clear();
    for (const PictureRect& r : v.picture.changed) {
        PictureRect t = targetRect(v.picture, r);
        if (t.width > 0 && t.height > 0) v.rects.push_back({t.x, t.y, t.width, t.height});
    }
    if (!v.rects.empty()) SDL_UpdateWindowSurfaceRects(v.window, v.rects.data(), static_cast<int>(v.rects.size()));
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

void presentVideo(SdlVideo& v, const ScreenView& view, bool redrawAll) {
    if (!v.window || !view.pixels) return;
    v.lastView = view;
    if (v.surfaceMode) drawIntoSurface(v, view, redrawAll);
    else drawThroughRenderer(v, view, redrawAll);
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
