#pragma once
// The resident driver's General MIDI synth, rendered into the mixer and timed by the
// samples rendered, so headless output is reproducible. One backend is built in: the
// FluidSynth one, or the silent one when the build has no FluidSynth.
#include <memory>
#include <string>
#include <string_view>

struct MusicSynth;

struct MusicSynthDeleter {
    void operator()(MusicSynth* music) const;
};
using MusicSynthPtr = std::unique_ptr<MusicSynth, MusicSynthDeleter>;

// soundfont: a path, or empty for the system's General MIDI soundfont. What the backend
// needs (the soundfont) is loaded on the first load or play, and never while no output
// is consumed.
MusicSynthPtr createMusicSynth(const std::string& soundfont, bool outputConsumed);

// False for the silent backend: this build plays no music at all.
bool musicSynthPlays();

// Whether anything pulls the music; until then the soundfont waits unloaded.
void setMusicOutputConsumed(MusicSynth& music, bool consumed);

// The song of a DOS name with its MIDI file's bytes; empty bytes leave nothing loaded
// (a missing file). Stops playing.
void loadSong(MusicSynth& music, std::string_view dosName, std::string midiBytes);
// Starts the loaded song from its beginning; nothing loaded plays nothing.
void startSong(MusicSynth& music);
void stopSong(MusicSynth& music);

// Adds the next frames of music to the two channels. Called from the audio thread.
void mixMusic(MusicSynth& music, float* left, float* right, int frames);
