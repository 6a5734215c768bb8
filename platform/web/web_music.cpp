// The resident music driver in the browser: no synth here. The build renders every song
// of the game folder beforehand (tools/web/render_music); the page finds the rendered
// file by the song's content and plays it through Web Audio, beside the mixer's output.
#include <string>

#include "../fluid/fluid_music.h"
#include "web_host.h"

struct FluidMusic {
    bool outputConsumed = true;
    bool loaded = false;
};

void FluidMusicDeleter::operator()(FluidMusic* music) const {
    if (music && music->outputConsumed) webHostMusicStop();
    delete music;
}

FluidMusicPtr createFluidMusic(const std::string&, bool outputConsumed) {
    FluidMusicPtr music(new FluidMusic);
    music->outputConsumed = outputConsumed;
    return music;
}

void setFluidOutputConsumed(FluidMusic& music, bool consumed) { music.outputConsumed = consumed; }

void loadFluidSong(FluidMusic& music, std::string midiBytes) {
    if (!music.outputConsumed) return;
    webHostMusicStop();
    music.loaded = !midiBytes.empty();
    webHostMusicLoad(reinterpret_cast<const uint8_t*>(midiBytes.data()), static_cast<int>(midiBytes.size()));
}

void startFluidSong(FluidMusic& music) {
    if (!music.outputConsumed) return;
    if (music.loaded) webHostMusicPlay();
    else webHostMusicStop();
}

void stopFluidSong(FluidMusic& music) {
    if (music.outputConsumed) webHostMusicStop();
}

void mixFluidMusic(FluidMusic&, float*, float*, int) {}
