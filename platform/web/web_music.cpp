// The resident music driver's synth in the browser. There is no synth here: the build
// renders every song of the game folder beforehand (tools/web/render_music), the page
// finds the rendered file by the song's bytes and decodes it, and this backend mixes it
// into the mixer as FluidSynth's would be, so volume, pause and stop work alike.
#include "platform/audio/music_synth.h"
#include "web_host.h"

struct MusicSynth {
    bool outputConsumed = true;
    bool loaded = false;
    bool playing = false;
};

void MusicSynthDeleter::operator()(MusicSynth* music) const { delete music; }

bool musicSynthPlays() { return true; }

// The page fetches and decodes a song on its own, so no load ever holds up a frame.
MusicSynthPtr createMusicSynth(const std::string&, bool outputConsumed, SoundfontLoading) {
    MusicSynthPtr music(new MusicSynth);
    music->outputConsumed = outputConsumed;
    return music;
}

// The songs were rendered at the build's quality; there is no soundfont here to wait for.
MusicQuality defaultMusicQuality() { return {}; }
void setMusicQuality(MusicSynth&, MusicQuality) {}
void waitForSoundfont(MusicSynth&) {}

void setMusicOutputConsumed(MusicSynth& music, bool consumed) { music.outputConsumed = consumed; }

void loadSong(MusicSynth& music, std::string_view, std::string midiBytes) {
    stopSong(music);
    music.loaded = !midiBytes.empty();
    // Nothing pulls the sound: no file is fetched for it.
    if (music.outputConsumed)
        webHostMusicLoad(reinterpret_cast<const uint8_t*>(midiBytes.data()), static_cast<int>(midiBytes.size()));
}

void startSong(MusicSynth& music) {
    stopSong(music);
    if (!music.loaded || !music.outputConsumed) return;
    music.playing = true;
    webHostMusicStart();
}

void stopSong(MusicSynth& music) {
    if (!music.playing) return;
    music.playing = false;
    webHostMusicStop();
}

void mixMusic(MusicSynth& music, float* left, float* right, int frames) {
    if (music.playing) webHostMusicMix(left, right, frames);
}
