// The real face: an SDL2 window with sharp scaling, the keyboard by physical key, pads,
// one audio device. Its parts live beside it by subsystem: video, input, audio.
#include "sdl_face.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/pc_state.h"
#include "sdl_state.h"

SdlFace::~SdlFace() {
    if (audio.device) SDL_CloseAudioDevice(audio.device);
    closePads(input);
    closeVideo(video);
    SDL_Quit();
}

namespace {

SdlFace* stateOf(Pc& pc) { return static_cast<SdlFace*>(faceState(pc).get()); }

constexpr const char* NO_DISPLAY = "no display: set DISPLAY, or BRANNOCH_VIDEO=headless";

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

FaceOpening sdlOpen(Pc& pc) {
    // Without a display SDL would try every driver, with messages of their own, and
    // settle on one that shows nothing.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return {2, NO_DISPLAY};
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return {2, NO_DISPLAY};
    auto face = std::make_unique<SdlFace>();
    FaceOpening opened = openVideo(face->video, pc);
    if (opened.status != 0) return opened;  // the face's destructor closes what was opened
    openPads(face->input);
    SDL_StartTextInput();
    faceState(pc) = std::move(face);
    return {};
}

void sdlClose(Pc& pc) { faceState(pc).reset(); }

void sdlPresent(Pc& pc, const ScreenView& view) {
    if (SdlFace* face = stateOf(pc)) presentVideo(face->video, view);
}

void sdlPollInput(Pc& pc) {
    if (SdlFace* face = stateOf(pc)) pumpEvents(pc, *face);
}

void sdlPace(Pc&, double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void sdlTitleLine(Pc& pc, std::string_view line) {
    if (SdlFace* face = stateOf(pc)) setVideoTitle(face->video, line);
}

const Face SDL_FACE = {
    "sdl",         false,        sdlOpen,      sdlClose,       sdlPresent, sdlPollInput,
    sdlPace,       startSdlAudio, stopSdlAudio, sdlTitleLine, replaceProcess,
};

}  // namespace

const Face* windowFace() { return &SDL_FACE; }

void resizeWindow(Pc& pc, int width, int height) {
    SdlFace* face = stateOf(pc);
    if (!face || !face->video.window) return;
    SDL_SetWindowSize(face->video.window, width, height);
    pumpEvents(pc, *face);
}

uint64_t windowPixelsWritten(Pc& pc) {
    SdlFace* face = stateOf(pc);
    return face ? face->video.picture.pixelsWritten : 0;
}
