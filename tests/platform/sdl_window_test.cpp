// The SDL face as a player meets it: a pad (SDL's virtual one, plugged in while the
// program runs), full screen without a window manager, and no display at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/face.h"
#include "platform_helpers.h"

namespace {

namespace fs = std::filesystem;

#ifdef BRANNOCH_SDL_CHECK_PATH

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SdlWindow, APadGivesTheKeysOfItsBindingsAsAKeyboardWould) {
    struct Case {
        std::vector<std::string> steps;
        std::vector<std::string> seen;
    } cases[] = {
        // In a menu: keystrokes for the buffer.
        {{"a+", "a-", "b+", "back+", "start+"},
         {"a+: held Enter typed 13", "a-: held typed", "b+: held Escape typed 27", "back+: held Escape typed 27",
          "start+: held Escape Q typed 113"}},
        // Playing: the kit's table of held keys, diagonals as one key each.
        {{"kit", "dpup+", "dpleft+", "dpup-", "stick", "1", "1", "dpleft-", "stick", "0", "-1", "unplug"},
         {"dpup+: held Up typed", "dpleft+: held Home typed", "dpup-: held Left typed", "stick 1 1: held Left typed",
          "dpleft-: held PgDn typed", "stick 0 -1: held Up typed", "unplug: held typed"}},
    };
    for (const Case& c : cases) {
        TempDir game;
        std::vector<std::string> arguments{"pad"};
        arguments.insert(arguments.end(), c.steps.begin(), c.steps.end());
        ChildResult r = runChild(BRANNOCH_SDL_CHECK_PATH, arguments, game.path, {{"SDL_VIDEODRIVER", "dummy"}});
        EXPECT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_EQ(linesOf(r.out), c.seen) << r.out;
    }
}

// The window draws only what changed; whatever happened, it must show the screen as
// drawn whole: in SDL's window surface, and as a real X server shows it (read back
// from the server).
TEST(SdlWindow, ShowsTheScreenWholeAfterChangesPaletteResizesAndTheTextScreen) {
    const char* xvfb = "/usr/bin/xvfb-run";
    // The X server's screen holds the largest window whole, or it could not be read back.
    const std::vector<std::string> underXvfb{"-a", "-s", "-screen 0 3840x2160x24", BRANNOCH_SDL_CHECK_PATH, "picture"};
    struct Case {
        const char* driver;
        std::string program;
        std::vector<std::string> arguments;
    } cases[] = {
        {"dummy", BRANNOCH_SDL_CHECK_PATH, {"picture"}},
        {"x11", xvfb, underXvfb},
    };
    for (const Case& c : cases) {
        if (!fs::exists(c.program)) continue;  // no X server here (the full-screen test says so)
        TempDir game;
        ChildResult r = runChild(c.program, c.arguments, game.path,
                                 {{"SDL_VIDEODRIVER", c.driver}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}});
        EXPECT_EQ(r.status, 0) << c.driver << r.err << r.out;
        EXPECT_EQ(linesOf(r.out), (std::vector<std::string>{"first frame 960x720: shown", "two pixels 960x720: shown",
                                                            "a palette entry 960x720: shown", "resized 1920x1080: shown",
                                                            "a pixel after the resize 1920x1080: shown",
                                                            "smaller 640x400: shown", "the text screen 640x400: shown"}))
            << c.driver;
    }
}

TEST(SdlWindow, FullScreenCoversTheDisplayAndComesBackWithoutAWindowManager) {
    const char* xvfb = "/usr/bin/xvfb-run";
    if (!fs::exists(xvfb)) GTEST_SKIP() << "no xvfb-run";
    TempDir game;
    // Into the window's own surface: a GL driver emulated on the processor leaves leaks
    // behind that the sanitizers cannot place.
    ChildResult r = runChild(xvfb, {"-a", "-s", "-screen 0 1280x1024x24", BRANNOCH_SDL_CHECK_PATH, "fullscreen"},
                             game.path, {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The size SDL draws for is the window's own each time, so the picture is whole.
    EXPECT_EQ(linesOf(r.out), (std::vector<std::string>{"windowed: drawn 960x720 window 960x720+160+152",
                                                        "full: drawn 1280x1024 window 1280x1024+0+0",
                                                        "back: drawn 960x720 window 960x720+160+152"}));
}

#endif

TEST(SdlWindow, WithoutADisplayTheWindowSaysSoAndEndsWithStatusTwo) {
    TempDir game;
    ChildResult r = runChild(BRANNOCH_PLATFORM_PROGRAM_PATH, {"frames"}, game.path,
                             {{"BRANNOCH_VIDEO", "sdl"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, windowFace() ? "no display: set DISPLAY, or BRANNOCH_VIDEO=headless\n"
                                  : "BRANNOCH_VIDEO=\"sdl\": this build has no window: use headless\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace
