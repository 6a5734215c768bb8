#pragma once
// The SDL face's own state, by subsystem: the window and its picture, the pads, the
// audio device. Only the face's files include this.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/face.h"
#include "platform/input.h"
#include "platform/window_picture.h"

struct Pc;

struct SdlVideo {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;  // 320 x 200, nearest
    SDL_Texture* text = nullptr;    // 640 x 200, nearest
    SDL_Texture* scaled = nullptr;  // a whole multiple of the source, filtered onwards
    int scaledWidth = 0, scaledHeight = 0;
    bool fullscreen = false;
    SDL_Rect windowed{};  // where the window was before the face itself made it cover the display
    // Without an accelerated renderer the face scales into the window's own surface
    // itself, writing only the pixels that changed; no renderer copies.
    bool surfaceMode = false;
    bool aspectCorrection = true;
    Scaling scaling = Scaling::SHARP;
    std::string programName;
    // What the window shows, kept so that a present draws only what changed; the
    // surface it was drawn into; the view it came from, to draw again when the host
    // lost the picture.
    WindowPicture picture;
    SDL_Surface* drawnSurface = nullptr;
    void* drawnPixels = nullptr;
    std::vector<SDL_Rect> rects;
    std::vector<uint32_t> expanded;  // only for a window surface of another format
    ScreenView lastView;
};

struct SdlPad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
};

struct SdlInput {
    bool padsReady = false;
    std::array<SdlPad, MAX_PADS + 1> pads{};  // 1..MAX_PADS, as the core numbers them
};

struct SdlAudio {
    SDL_AudioDeviceID device = 0;
};

struct SdlFace : FaceState {
    SdlVideo video;
    SdlInput input;
    SdlAudio audio;
    ~SdlFace() override;
};

// The window and its picture (sdl_video.cpp).
FaceOpening openVideo(SdlVideo& video, const Pc& pc);
void closeVideo(SdlVideo& video);
// The one place a view reaches the window: what changed since the last present is
// drawn, all of it when asked (the host lost the picture), nothing when nothing did.
void presentVideo(SdlVideo& video, const ScreenView& view, bool redrawAll = false);
void setFullscreen(SdlVideo& video, bool fullscreen);
void toggleFullscreen(SdlVideo& video);
void setVideoTitle(SdlVideo& video, std::string_view line);

// The audio device (sdl_audio.cpp).
bool startSdlAudio(Pc& pc, Audio& audio);
void stopSdlAudio(Pc& pc);

// The host's events (sdl_input.cpp).
void openPads(SdlInput& input);
void closePads(SdlInput& input);
void pumpEvents(Pc& pc, SdlFace& face);
