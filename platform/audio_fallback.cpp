// Silent stand-ins for the sound hardware, used only until the audio pieces are linked.
#include "audio/audio.h"
#include "kit.h"
#include "speaker.h"

// A weak definition gives way at link time to an ordinary one of the same function.
#define WEAK __attribute__((weak))

WEAK void AudioDeleter::operator()(Audio*) const {}
WEAK AudioPtr createAudio(const std::string&) { return AudioPtr(nullptr); }
// Stereo takes two samples per frame, so the buffer must hold frames * 2.
WEAK void renderAudio(Audio&, int16_t* interleaved, int frames) {
    for (int i = 0; i < frames * 2; ++i) interleaved[i] = 0;
}
WEAK void stopAudio(Audio&) {}
WEAK void installMusicDriver(Pc&) {}
WEAK void initSoundSlots(Pc&, int) {}
WEAK int16_t installSound(Pc&, int, int, int, int) { return 1; }
WEAK int16_t loadSound(Pc&, int, const std::string&) { return 1; }
WEAK void playSound(Pc&, int, int, bool) {}
WEAK void removeSound(Pc&) {}
// Returns without calling elapse, so a foreground tune takes no time here.
WEAK void playTune(Pc&, std::string_view) {}
WEAK void bell(Pc&) {}
