#pragma once
// The mixer's state, shared by the effect voices, the speaker and the music driver.
// Only the audio code includes this header.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio.h"
#include "music_synth.h"
#include "platform/table.h"
#include "tune.h"

inline constexpr int MAX_SOUND_SLOTS = 64;
inline constexpr int MAX_VOICES = 8;

// Decoded sound: interleaved stereo frames at AUDIO_RATE. Shared so that a voice keeps
// playing its sound while its slot is reloaded.
using SoundSamples = std::shared_ptr<const std::vector<int16_t>>;

struct Voice {
    SoundSamples samples;
    size_t frame = 0;
    bool repeat = false;
};

// One square-wave span of the speaker queue; frequency 0 is silence.
struct SpeakerSpan {
    double frequency = 0;
    int64_t frames = 0;
};

struct Audio {
    bool outputConsumed = true;
    // While paused everything stays where it is and the mixer renders silence.
    std::atomic<bool> paused = false;
    std::atomic<float> musicGain = 1.0f;
    std::atomic<float> effectsGain = 1.0f;

    // Guards the voices, the slots and the speaker queue: held only for copies and
    // mixing, never while a file is read or decoded.
    std::mutex effectsLock;
    int slotCount = 0;
    Table<SoundSamples, MAX_SOUND_SLOTS> slots;
    bool soundInstalled = false;
    int voiceCount = 0;
    Table<Voice, MAX_VOICES> voices;
    std::deque<SpeakerSpan> speakerQueue;
    double speakerPhase = 0;

    // Tune settings belong to the main program alone.
    TuneSettings tuneSettings;

    // The synth and player of the resident driver; it has its own lock.
    MusicSynthPtr music;
};

inline constexpr int16_t SPEAKER_AMPLITUDE = 2400;
