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

// How the soundfont is loaded, on the first load or play of a song (never while no
// output is consumed): at once, so that a render against a virtual clock is the same
// every time; or on a thread of its own, so that no frame waits for it, the music
// starting when it is there.
enum class SoundfontLoading { WAIT, BACKGROUND };

// soundfont: a path, or empty for the system's General MIDI soundfont.
MusicSynthPtr createMusicSynth(const std::string& soundfont, bool outputConsumed,
                               SoundfontLoading loading = SoundfontLoading::WAIT);

// What the synth spends on its sound: the most voices at once, and how samples are
// interpolated between their points (FluidSynth's numbers: 0 none, 1 linear, 4 fourth
// order, 7 seventh order). Set before the first load or play (benchmarks weigh them).
struct MusicQuality {
    int polyphony = 0;
    int interpolation = 0;
};
MusicQuality defaultMusicQuality();
void setMusicQuality(MusicSynth& music, MusicQuality quality);
// Waits until the soundfont's loading has ended, loaded or not (benchmarks, tests).
void waitForSoundfont(MusicSynth& music);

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
