// The music synth of a build without FluidSynth: the driver's calls are answered and
// nothing sounds; the first song that would have been heard says so once.
#include <cstdio>

#include "platform/audio/music_synth.h"

struct MusicSynth {
    bool outputConsumed = false;
    bool told = false;
};

void MusicSynthDeleter::operator()(MusicSynth* music) const { delete music; }

bool musicSynthPlays() { return false; }

MusicSynthPtr createMusicSynth(const std::string&, bool outputConsumed, SoundfontLoading) {
    MusicSynthPtr music(new MusicSynth);
    music->outputConsumed = outputConsumed;
    return music;
}

MusicQuality defaultMusicQuality() { return {}; }
void setMusicQuality(MusicSynth&, MusicQuality) {}
void waitForSoundfont(MusicSynth&) {}

void setMusicOutputConsumed(MusicSynth& music, bool consumed) { music.outputConsumed = consumed; }

void loadSong(MusicSynth& music, std::string_view, std::string midiBytes) {
    if (music.told || !music.outputConsumed || midiBytes.empty()) return;
    music.told = true;
    std::fprintf(stderr, "music is silent: this build has no MIDI synth\n");
}

void startSong(MusicSynth&) {}
void stopSong(MusicSynth&) {}
void mixMusic(MusicSynth&, float*, float*, int) {}
