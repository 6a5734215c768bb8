// The SDL face's sound: one audio device pulling the mixer's output from its own thread.
#include <cstdio>

#include "platform/audio/audio.h"
#include "platform/pc_state.h"
#include "sdl_state.h"

namespace {

void pullSamples(void* userdata, Uint8* stream, int length) {
    // length is in bytes and a stereo frame of two 16-bit samples takes 4: 4096 bytes are 1024
    // frames.
    renderAudio(*static_cast<Audio*>(userdata), reinterpret_cast<int16_t*>(stream), length / 4);
}

}  // namespace

bool startSdlAudio(Pc& pc, Audio& audio) {
    SdlAudio& a = faceStateAs<SdlFace>(pc).audio;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = AUDIO_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = pullSamples;
        want.userdata = &audio;
        // Allowing no changes makes SDL convert if the device differs, so the callback gets the
        // format asked for.
        a.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (!a.device) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return false;
    }
    // SDL opens a device paused; the callback runs from here on, so audio must outlive the device.
    SDL_PauseAudioDevice(a.device, 0);
    return true;
}

void stopSdlAudio(Pc& pc) {
    // The face may be gone already, and its destructor closes the device too.
    if (!faceState(pc)) return;
    SdlAudio& a = faceStateAs<SdlFace>(pc).audio;
    if (a.device) SDL_CloseAudioDevice(a.device);
    a.device = 0;
}
