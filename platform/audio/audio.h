#pragma once
// The PC's sound hardware behind one mixer: the kit's effect voices, the speaker and
// the resident music driver. The faces pull mixed samples from it: the real face from
// its audio device's thread, the headless face against its virtual clock.
#include <cstdint>
#include <memory>
#include <string>

struct Pc;
struct Audio;

inline constexpr int AUDIO_RATE = 44100;  // stereo, 16-bit

struct AudioDeleter {
    void operator()(Audio* audio) const;
};
using AudioPtr = std::unique_ptr<Audio, AudioDeleter>;

// soundfont: the BRANNOCH_SOUNDFONT setting, empty for the system's default soundfont.
// outputConsumed: false when nothing will ever pull samples (headless without a .wav
// file); the music driver then never loads its soundfont and the speaker queues nothing.
// background: the soundfont loads on a thread of its own (the real face); else a load
// or play waits for it, so renders against the virtual clock are the same every time.
AudioPtr createAudio(const std::string& soundfont, bool outputConsumed = true, bool background = false);

// For a face that finds out later that nothing will pull samples (its audio device
// would not open): the speaker stops queueing and the soundfont is not loaded.
void setAudioOutputConsumed(Audio& audio, bool consumed);

// Mixes the next frames (interleaved left, right). Safe to call from another thread.
void renderAudio(Audio& audio, int16_t* interleaved, int frames);

// Silences everything: music, effects and speaker (at the end of a program).
void stopAudio(Audio& audio);

// Holds everything where it is: while paused the mixer renders silence, and afterwards
// the music, the effects and the speaker go on from where they were.
void setAudioPaused(Audio& audio, bool paused);
// The music's and the effects' (the kit's sounds and the speaker) loudness, 0 to 100;
// 100 plays them as they are.
void setAudioVolumes(Audio& audio, int music, int effects);

// Puts the resident music driver on interrupt 81h (createPc does it).
void installMusicDriver(Pc& pc);

// The kit's sound slots 1..count, all empty (kitInit does it); 0 removes them.
void initSoundSlots(Pc& pc, int count);
