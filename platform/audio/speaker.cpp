// The PC speaker: tunes become square-wave spans in the mixer's queue.
#include "platform/speaker.h"

#include <cmath>

#include "audio_state.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "tune.h"

namespace {

// Enough for minutes of background music; more is dropped, not queued without end.
constexpr size_t MAX_QUEUED_SPANS = 4096;
constexpr double BELL_FREQUENCY = 800;
constexpr double BELL_SECONDS = 0.25;

// Queues the tones behind what is still to sound and returns how long that was.
double queueTones(Audio& audio, const std::vector<Tone>& tones) {
    std::lock_guard guard(audio.effectsLock);
    if (!audio.outputConsumed) return 0;
    int64_t pending = 0;
    for (const SpeakerSpan& span : audio.speakerQueue) pending += span.frames;
    for (const Tone& tone : tones) {
        if (audio.speakerQueue.size() >= MAX_QUEUED_SPANS) break;
        auto frames = static_cast<int64_t>(std::llround(tone.seconds * AUDIO_RATE));
        if (frames > 0) audio.speakerQueue.push_back({tone.frequency, frames});
    }
    return static_cast<double>(pending) / AUDIO_RATE;
}

}  // namespace

void playTune(Pc& pc, std::string_view tune) {
    if (!pc.audio) return;
    TunePlan plan = planTune(pc.audio->tuneSettings, tune);
    double pending = queueTones(*pc.audio, plan.tones);
    // A foreground tune ends after the background notes still ahead of it.
    if (!plan.background && plan.seconds > 0) elapse(pc, pending + plan.seconds);
}

void bell(Pc& pc) {
    if (!pc.audio) return;
    queueTones(*pc.audio, {{BELL_FREQUENCY, BELL_SECONDS}});
}
