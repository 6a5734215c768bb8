/*
 * Mixes music, effect voices and the speaker into 16-bit stereo whenever a face asks for samples.
 * Each chunk starts as silent float buffers: the music adds itself first and is scaled by its own
 * gain, then voices and speaker add theirs under effectsLock, and the sum is clipped and
 * interleaved. Playback positions move only as frames are rendered. The control functions change
 * voices, slots and queue under the same lock, while pause and volumes are atomics.
 */
#include "audio.h"

#include <algorithm>
#include <cmath>

#include "audio_state.h"
#include "platform/pc_state.h"

namespace {

constexpr int CHUNK_FRAMES = 512;

// The caller holds effectsLock. Dividing by 32768 brings the 16-bit samples into the float range
// clip expects.
void mixVoices(Audio& audio, float* left, float* right, int frames) {
    const float gain = audio.effectsGain.load() / 32768.0f;
    for (int v = 1; v <= MAX_VOICES; ++v) {
        Voice& voice = audio.voices.at(v);
        if (!voice.samples) continue;
        const std::vector<int16_t>& samples = *voice.samples;
        size_t total = samples.size() / 2;
        for (int i = 0; i < frames; ++i) {
            // Tested before reading, so a repeating sound wraps to frame 0 without a gap. An empty
            // sound ends even when repeating, as it has no frame 0 to read.
            if (voice.frame >= total) {
                if (!voice.repeat || total == 0) {
                    // May free the vector that the samples reference names, so the loop must be
                    // left at once.
                    voice.samples.reset();
                    break;
                }
                voice.frame = 0;
            }
            left[i] += samples[voice.frame * 2] * gain;
            right[i] += samples[voice.frame * 2 + 1] * gain;
            ++voice.frame;
        }
    }
}

void mixSpeaker(Audio& audio, float* left, float* right, int frames) {
    const float amplitude = SPEAKER_AMPLITUDE * audio.effectsGain.load() / 32768.0f;
    int i = 0;
    while (i < frames && !audio.speakerQueue.empty()) {
        SpeakerSpan& span = audio.speakerQueue.front();
        while (i < frames && span.frames > 0) {
            if (span.frequency > 0) {
                float value = audio.speakerPhase < 0.5 ? amplitude : -amplitude;
                left[i] += value;
                right[i] += value;
                // The phase is a fraction of one cycle: 441 Hz adds 0.01 a frame, giving 50 frames
                // high and 50 low. It carries over from span to span.
                audio.speakerPhase += span.frequency / AUDIO_RATE;
                audio.speakerPhase -= std::floor(audio.speakerPhase);
            }
            --span.frames;
            ++i;
        }
        // Also drops spans without frames, which would otherwise keep the outer loop from
        // advancing.
        if (span.frames <= 0) audio.speakerQueue.pop_front();
    }
}

int16_t clip(float value) {
    float scaled = value * 32768.0f;
    // Limits come before the conversion: 1.0 scales to 32768, one more than int16_t holds.
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return static_cast<int16_t>(std::lrint(scaled));
}

}  // namespace

void AudioDeleter::operator()(Audio* audio) const { delete audio; }

AudioPtr createAudio(const std::string& soundfont, bool outputConsumed, bool background) {
    AudioPtr audio(new Audio);
    audio->outputConsumed = outputConsumed;
    audio->music = createMusicSynth(soundfont, outputConsumed,
                                    background ? SoundfontLoading::BACKGROUND : SoundfontLoading::WAIT);
    return audio;
}

void setAudioOutputConsumed(Audio& audio, bool consumed) {
    {
        std::lock_guard guard(audio.effectsLock);
        audio.outputConsumed = consumed;
        if (!consumed) audio.speakerQueue.clear();
    }
    if (audio.music) setMusicOutputConsumed(*audio.music, consumed);
}

void renderAudio(Audio& audio, int16_t* interleaved, int frames) {
    if (audio.paused) {
        std::fill(interleaved, interleaved + static_cast<ptrdiff_t>(frames) * 2, int16_t{0});
        return;
    }
    const float musicGain = audio.musicGain.load();
    int done = 0;
    while (done < frames) {
        int n = std::min(CHUNK_FRAMES, frames - done);
        float left[CHUNK_FRAMES] = {};
        float right[CHUNK_FRAMES] = {};
        if (audio.music) {
            mixMusic(*audio.music, left, right, n);
            // Scaled while the buffers hold music alone; the effects added below carry their own
            // gain.
            if (musicGain != 1.0f)
                for (int i = 0; i < n; ++i) left[i] *= musicGain, right[i] *= musicGain;
        }
        {
            std::lock_guard guard(audio.effectsLock);
            mixVoices(audio, left, right, n);
            mixSpeaker(audio, left, right, n);
        }
        int16_t* out = interleaved + static_cast<ptrdiff_t>(done) * 2;
        for (int i = 0; i < n; ++i) {
            out[i * 2] = clip(left[i]);
            out[i * 2 + 1] = clip(right[i]);
        }
        done += n;
    }
}

void stopAudio(Audio& audio) {
    if (audio.music) stopSong(*audio.music);
    std::lock_guard guard(audio.effectsLock);
    for (int v = 1; v <= MAX_VOICES; ++v) audio.voices.at(v) = Voice{};
    audio.speakerQueue.clear();
}

void setAudioPaused(Audio& audio, bool paused) { audio.paused = paused; }

void setAudioVolumes(Audio& audio, int music, int effects) {
    audio.musicGain = static_cast<float>(std::clamp(music, 0, 100)) / 100.0f;
    audio.effectsGain = static_cast<float>(std::clamp(effects, 0, 100)) / 100.0f;
}

void initSoundSlots(Pc& pc, int count) {
    if (!pc.audio) return;
    Audio& audio = *pc.audio;
    count = std::clamp(count, 0, MAX_SOUND_SLOTS);
    std::lock_guard guard(audio.effectsLock);
    audio.slots.clear();
    audio.slotCount = count;
    if (count == 0) {
        for (int v = 1; v <= MAX_VOICES; ++v) audio.voices.at(v) = Voice{};
        audio.soundInstalled = false;
        audio.voiceCount = 0;
    }
}
