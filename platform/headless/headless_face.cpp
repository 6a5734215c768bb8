// The face without a window: virtual time, no sleeping, input only from the script.
#include "../pc_internal.h"

namespace {

inline constexpr double FRAME_SECONDS = 1.0 / 70.0;

void headlessFrameShown(Pc& pc) {
    pc.virtualClock += FRAME_SECONDS;
    renderAudioToClock(pc);
}

void nothing(Pc&) {}

void headlessWaitForInput(Pc& pc) {
    if (!applyNextTimedEvent(pc)) endOfInputScript(pc);
}

void headlessLetTimePass(Pc& pc, double seconds) {
    pc.virtualClock += seconds;
    renderAudioToClock(pc);
}

double headlessClock(const Pc& pc) { return pc.virtualClock; }

void noText(Pc&, const std::string&) {}

}  // namespace

const Face HEADLESS_FACE = {
    "headless", headlessFrameShown, nothing, nothing, headlessWaitForInput, headlessLetTimePass,
    headlessClock, noText, nothing, nothing,
};
