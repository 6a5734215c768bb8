// The face without a window: virtual time, no sleeping, input only from the script.
#include "../pc_internal.h"

namespace {

inline constexpr double FRAMES_PER_SECOND = 70.0;

void headlessFrameShown(Pc& pc) { renderAudioToClock(pc); }

void nothing(Pc&) {}

void headlessWaitForInput(Pc& pc) {
    if (!applyNextTimedEvent(pc)) endOfInputScript(pc);
}

void headlessLetTimePass(Pc& pc, double seconds) {
    pc.virtualClock += seconds;
    renderAudioToClock(pc);
}

// Counted from the frames, so whole seconds of frames come out exact.
double headlessClock(const Pc& pc) { return pc.frames / FRAMES_PER_SECOND + pc.virtualClock; }

void noText(Pc&, const std::string&) {}

}  // namespace

const Face HEADLESS_FACE = {
    "headless", headlessFrameShown, nothing, nothing, headlessWaitForInput, headlessLetTimePass,
    headlessClock, noText, nothing, nothing,
};
