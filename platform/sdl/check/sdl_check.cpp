// A program for the SDL face's tests, kept here because it drives SDL itself: it works
// a virtual pad, or asks for full screen, through the real face, and reports what the PC
// made of it on standard output.
//   sdl_check pad [kit] STEP...   STEP: "A+" / "A-" (a button down or up, SDL's
//                                      names), "stick X Y" (-1..1), "unplug"
//   sdl_check fullscreen          Alt+Enter twice, the window's place after each
//   sdl_check picture             frames, a palette change, resizes and the text
//                                 screen: after each, whether the window shows the
//                                 picture as drawn whole
#include <SDL.h>
#include <SDL_syswm.h>
#if BRANNOCH_CHECK_X11
#include <X11/Xutil.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "platform/pc_internal.h"
#include "platform/pc_state.h"
#include "platform/sdl/sdl_face.h"

namespace {

// Lets SDL see what was done and the face take its events.
void settle(Pc& pc) {
    // Five rounds of at least 3 ms, so about 15 ms in which events that lead to further events are
    // taken too.
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        serviceEvents(pc);
    }
}

// The keys held and the keystrokes waiting, as a line.
std::string report(Pc& pc) {
    // Reading the keystrokes uses them up, so a report lists those typed since the one before.
    // With the kit's keyboard installed they are not read at all, and the line ends at "typed".
    std::string line = "held";
    for (int code = 1; code < 128; ++code)
        if (keyDown(pc, code)) line += " " + nameForScanCode(code);
    line += " typed";
    if (!pc.kit.keyboardInstalled)
        for (std::string key = inkey(pc); !key.empty(); key = inkey(pc))
            line += key.size() == 2 ? " 0+" + std::to_string(static_cast<unsigned char>(key[1]))
                                    : " " + std::to_string(static_cast<unsigned char>(key[0]));
    return line;
}

SDL_GameControllerButton buttonNamed(const std::string& name) {
    // SDL compares these names without regard to case, so "A" finds its button "a".
    return SDL_GameControllerGetButtonFromString(name.c_str());
}

// Plugs in a virtual pad, then works through the steps, printing after each what the PC holds and
// has typed. A step it does not know ends the check with status 1.
int pad(Pc& pc, std::vector<std::string> steps) {
    kitInit(pc, 1, 0);
    if (!steps.empty() && steps.front() == "kit") {
        installKeyboard(pc);
        steps.erase(steps.begin());
    }
    // The pad gets as many axes and buttons as SDL's game controller has, so the controller's enum
    // values serve below as its indices.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) {
        std::printf("no virtual joystick: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    // Lets the face see the new pad and open it before the first step moves anything.
    settle(pc);
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string step = steps[i];
        // Takes the two words after it as well; without them it falls through to the unknown step.
        if (step == "stick" && i + 2 < steps.size()) {
            double x = std::atof(steps[i + 1].c_str()), y = std::atof(steps[i + 2].c_str());
            // The ends -1 and 1 become -32767 and 32767, and 0.5 becomes 16383.
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y * 32767));
            step += " " + steps[i + 1] + " " + steps[i + 2];
            // Passes over X and Y, which would otherwise be read as steps of their own.
            i += 2;
        } else if (step == "unplug") {
            SDL_JoystickClose(joystick);
            SDL_JoystickDetachVirtual(device);
        } else if (step.size() > 1 && (step.back() == '+' || step.back() == '-')) {
            // "A+" splits into the name "A" and a press, "A-" into the same name and a release.
            SDL_GameControllerButton button = buttonNamed(step.substr(0, step.size() - 1));
            SDL_JoystickSetVirtualButton(joystick, button, step.back() == '+');
        } else {
            std::printf("unknown step %s\n", step.c_str());
            return 1;
        }
        settle(pc);
        std::printf("%s: %s\n", step.c_str(), report(pc).c_str());
    }
    return 0;
}

// The window as the X server has it, and the size SDL draws for.
std::string place(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in first, or it refuses to answer.
    SDL_VERSION(&info.version);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    std::string line = "drawn " + std::to_string(w) + "x" + std::to_string(h);
#if BRANNOCH_CHECK_X11
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a;
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a);
        int x = 0, y = 0;
        Window child;
        // The attributes' own x and y are relative to the parent, which may be a window manager's
        // frame; translating the corner 0,0 to the root window gives the place on the screen.
        XTranslateCoordinates(info.info.x11.display, info.info.x11.window, DefaultRootWindow(info.info.x11.display), 0,
                              0, &x, &y, &child);
        line += " window " + std::to_string(a.width) + "x" + std::to_string(a.height) + "+" + std::to_string(x) + "+" +
                std::to_string(y);
    }
#endif
    return line;
}

// Queues the two events as a keyboard would. Alt goes into the event's own modifiers, where the
// face looks for it, since a pushed event does not change SDL's keyboard state.
void altEnter() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&event);
    }
}

int fullscreen(Pc& pc) {
    kitInit(pc, 1, 0);
    SDL_Window* window = SDL_GetKeyboardFocus();
    // Without focus, as under the dummy driver, the first window made is taken by its number, 1.
    if (!window) window = SDL_GetWindowFromID(1);
    if (!window) {
        std::printf("no window\n");
        return 1;
    }
    settle(pc);
    std::printf("windowed: %s\n", place(window).c_str());
    for (const char* state : {"full", "back"}) {
        altEnter();
        // At least 300 ms (20 x 5 x 3), because a window manager changes the size in its own time.
        for (int i = 0; i < 20; ++i) settle(pc);
        std::printf("%s: %s\n", state, place(window).c_str());
    }
    return 0;
}

SDL_Window* theWindow() {
    SDL_Window* window = SDL_GetKeyboardFocus();
    return window ? window : SDL_GetWindowFromID(1);
}

// What the window shows: 32-bit 0xRRGGBB pixels, read back from the X server when the
// window is on one (what reached the server, not only what was drawn), else SDL's
// window surface.
struct Shown {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

// Fills shown with the window's pixels, the top byte cleared, and returns false when they cannot
// be read. With X11 compiled in and in use the server is asked; otherwise the surface is.
bool readShown(SDL_Window* window, Shown& shown) {
#if BRANNOCH_CHECK_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        // Waits until the server has dealt with the drawing requests sent so far, so the image
        // read below includes them.
        XSync(display, False);
        XWindowAttributes a;
        XGetWindowAttributes(display, info.info.x11.window, &a);
        XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(a.width),
                                  static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (!image) return false;
        shown.width = a.width;
        shown.height = a.height;
        shown.pixels.resize(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                shown.pixels[static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)] =
                    static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
        XDestroyImage(image);
        return true;
    }
#endif
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // The rows are read as 32-bit words below, so a surface of another pixel size is refused.
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    shown.width = surface->w;
    shown.height = surface->h;
    shown.pixels.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        // pitch counts bytes and may be more than four times the width, so the row's start is
        // found in bytes before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) shown.pixels[static_cast<size_t>(y * surface->w + x)] = row[x] & 0xFFFFFFu;
    }
    return true;
}

// Whether the window holds the PC's screen as drawn whole: nearest-neighbour into the
// fit, black around it.
bool showsTheScreen(Pc& pc, SDL_Window* window) {
    // Works out every pixel afresh from the PC's present state and stops at the first that
    // differs. The caller must have presented that state first. A window that cannot be read
    // counts as wrong.
    Shown shown;
    if (!readShown(window, shown)) return false;
    const ScreenView view = screenView(pc);
    const int sw = viewWidth(view), sh = viewHeight(view);
    std::vector<uint32_t> source(static_cast<size_t>(sw) * sh);
    expandView(view, source.data(), PixelOrder::ARGB_WORDS);
    // The same settings for aspect and scaling as the PC's go in, so the expected picture sits
    // where the face should put it.
    const PictureFit fit = fitPicture(shown.width, shown.height, sw, sh, pc.settings.aspectCorrection, pc.settings.scaling);
    for (int y = 0; y < shown.height; ++y) {
        const uint32_t* row = shown.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(shown.width);
        for (int x = 0; x < shown.width; ++x) {
            const int fx = x - fit.x, fy = y - fit.y;
            const bool inside = fx >= 0 && fy >= 0 && fx < fit.width && fy < fit.height;
            const uint32_t want = inside ? source[static_cast<size_t>(fy * sh / fit.height) * sw + fx * sw / fit.width] : 0xFF000000u;
            // readShown cleared the top byte, so it is set again here to compare with opaque
            // words.
            if ((row[x] | 0xFF000000u) != want) return false;
        }
    }
    return true;
}

// Each step changes one thing and then compares the whole window, so a redraw that leaves old
// pixels behind shows as "wrong". The verdicts are in the output; the status is 1 only when there
// is no window.
int picture(Pc& pc) {
    kitInit(pc, 1, 0);
    SDL_Window* window = theWindow();
    if (!window) {
        std::printf("no window\n");
        return 1;
    }
    uint8_t* screen = screenPixels(pc);
    auto step = [&](const char* what) {
        settle(pc);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        std::printf("%s %dx%d: %s\n", what, w, h, showsTheScreen(pc, window) ? "shown" : "wrong");
    };
    // 251 does not divide the width, so neighbouring lines differ: with 320 across, the second
    // line starts at 69, not 0. A line drawn in the wrong place is thus noticed.
    for (int i = 0; i < SCREEN_BYTES; ++i) screen[i] = static_cast<uint8_t>(i % 251);
    presentScreen(pc);
    step("first frame");
    // The pattern stops at 250, so 255 and 254 are sure to be changes. They lie on distant lines,
    // 100 and 3, with everything between unchanged.
    screen[100 * SCREEN_WIDTH + 7] = 255;
    screen[3 * SCREEN_WIDTH + 300] = 254;
    presentScreen(pc);
    step("two pixels");
    // No pixel's byte changes here, only what entry 5 looks like, and the pattern uses 5
    // throughout. A comparison of bytes alone would miss it.
    setPaletteEntry(pc, 5, 63 + 256 * 20);
    presentScreen(pc);
    step("a palette entry");
    // No present follows: the face must redraw the last picture at the new size by itself.
    resizeWindow(pc, 1920, 1080);
    step("resized");
    // With a 320 x 200 screen this is the last pixel, 63999, which held 245 until now.
    screen[199 * SCREEN_WIDTH + 319] = 1;
    presentScreen(pc);
    step("a pixel after the resize");
    resizeWindow(pc, 640, 400);
    step("smaller");
    // The view's size is asked for anew at each comparison, so the text screen need not match the
    // graphics one.
    runCommand(pc, "mode 80");
    writeTextScreen(pc, "Brannoch\r\n");
    presentScreen(pc);
    step("the text screen");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the PC is made, and replacing any value from outside, so the check runs on the
    // SDL face and without sound.
    setenv("BRANNOCH_VIDEO", "sdl", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    // The dummy driver's window never has the focus pads are otherwise kept for.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    std::string mode = argc > 1 ? argv[1] : "";
    // Skips the program's name and the mode. With no arguments min gives 1, so the range is empty
    // rather than starting past the end.
    std::vector<std::string> steps(argv + std::min(argc, 2), argv + argc);
    // The count of 1 keeps the check's own arguments from the PC.
    auto pc = createPc(PROGRAM_ENGINE, 1, argv);
    int status = 1;
    int ended = runProgram(*pc, [&] {
        if (mode == "pad") status = pad(*pc, steps);
        else if (mode == "fullscreen") status = fullscreen(*pc);
        else if (mode == "picture") status = picture(*pc);
        else std::printf("unknown mode\n");
    });
    std::fflush(stdout);
    // A nonzero status from the program itself comes before the check's own, which stays 1 for an
    // unknown mode.
    return ended != 0 ? ended : status;
}
