#pragma once
// The resident driver's General MIDI synth: one FluidSynth synth and player rendered
// into the mixer, timed by the samples rendered, so headless output is reproducible.
// The soundfont is loaded on the first load or play, and never when no output is consumed.
#include <memory>
#include <string>

struct FluidMusic;

struct FluidMusicDeleter {
    void operator()(FluidMusic* music) const;
};
using FluidMusicPtr = std::unique_ptr<FluidMusic, FluidMusicDeleter>;

// soundfont: a path, or empty for the system's General MIDI soundfont.
FluidMusicPtr createFluidMusic(const std::string& soundfont, bool outputConsumed);

// Whether anything pulls the music; until then the soundfont waits unloaded.
void setFluidOutputConsumed(FluidMusic& music, bool consumed);

// The MIDI file's bytes; empty leaves nothing loaded (a missing file). Stops playing.
void loadFluidSong(FluidMusic& music, std::string midiBytes);
// Starts the loaded song from its beginning; nothing loaded plays nothing.
void startFluidSong(FluidMusic& music);
void stopFluidSong(FluidMusic& music);

// Adds the next frames of music to the two channels. Called from the audio thread.
void mixFluidMusic(FluidMusic& music, float* left, float* right, int frames);
