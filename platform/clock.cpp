// The PC's clock and what happens between the program's steps: the host's events, the
// pace of frames, waits, and the pause, which stops the clock the programs see.
#include <algorithm>

#include "host_clock.h"

#include "pc.h"
#include "pc_internal.h"

namespace {

inline constexpr double FRAME_SECONDS = 1.0 / 70.0;  // of the virtual clock
inline constexpr double POLL_INTERVAL = 0.002;
inline constexpr double INPUT_WAIT_SECONDS = 0.005;
inline constexpr double NAP_SECONDS = 0.01;

bool isVirtual(const Pc& pc) { return pc.face->virtualClock; }

double pausedInThisHold(const Pc& pc) {
    if (!pc.pause.holding) return 0;
    return isVirtual(pc) ? pc.clock.pausedSeconds - pc.pause.pausedBefore : outputClock(pc) - pc.pause.heldSince;
}

// Shows the screen again when a while has passed without a frame, so what a waiting
// program printed is seen.
void refreshScreen(Pc& pc) {
    if (isVirtual(pc)) return;
    if (outputClock(pc) - pc.clock.lastPresent >= 1.0 / pc.settings.fps) presentNow(pc);
}

// While paused, a scripted event comes when its time has passed on the clock that counts
// this pause; false when the player went on first.
bool waitWhilePausedFor(Pc& pc, const InputEvent& event) {
    double due = event.frame / 70.0 - (clockSeconds(pc) + pausedInThisHold(pc));
    if (due <= 0) return true;
    if (isVirtual(pc)) {
        pc.clock.pausedSeconds += due;
        renderAudioToClock(pc);
        return true;
    }
    double end = outputClock(pc) + due;
    for (double left = due; left > 0; left = end - outputClock(pc)) {
        pc.face->pace(pc, std::min(left, NAP_SECONDS));
        pollInput(pc, true);
        if (!pc.pause.paused()) return false;
    }
    return true;
}

}  // namespace

double clockSeconds(const Pc& pc) {
    if (isVirtual(pc)) return pc.frames * FRAME_SECONDS + pc.clock.virtualSeconds;
    return outputClock(pc) - pc.clock.pausedSeconds - pausedInThisHold(pc);
}

double outputClock(const Pc& pc) {
    if (isVirtual(pc)) return pc.frames * FRAME_SECONDS + pc.clock.virtualSeconds + pc.clock.pausedSeconds;
    return hostClockSeconds() - pc.clock.start;
}

ScreenView screenView(const Pc& pc) {
    const DisplayState& d = pc.display;
    ScreenView view;
    view.pixels = d.screen.data();
    view.palette = &d.palette;
    view.pixelMask = d.pixelMask;
    view.paletteVersion = d.paletteVersion;
    view.textMode = d.textMode;
    view.textCells = d.textCells.data();
    view.textVersion = d.textVersion;
    return view;
}

void presentNow(Pc& pc) {
    ScreenView view = screenView(pc);
    view.paused = pc.pause.paused();
    if (!isVirtual(pc)) pc.clock.lastPresent = outputClock(pc);
    pc.face->present(pc, view);
}

void pollInput(Pc& pc, bool force) {
    if (!isVirtual(pc)) {
        double now = outputClock(pc);
        if (!force && now - pc.clock.lastPoll < POLL_INTERVAL) return;
        pc.clock.lastPoll = now;
    }
    pc.face->pollInput(pc);
}

void serviceEvents(Pc& pc) { serviceStep(pc); }

void serviceStep(Pc& pc) {
    pollInput(pc);
    holdWhilePaused(pc);
    serviceTimer(pc);
}

void paceFrame(Pc& pc) {
    if (isVirtual(pc)) return;
    double period = 1.0 / pc.settings.fps;
    double now = clockSeconds(pc);
    double& next = pc.clock.nextFrame;
    if (now < next) {
        pc.face->pace(pc, next - now);
        now = clockSeconds(pc);
    }
    // A frame that came late restarts the rhythm instead of rushing the next ones.
    next = (now - next > period) ? now + period : next + period;
}

void letTimePass(Pc& pc, double seconds) {
    if (!(seconds > 0)) return;
    if (isVirtual(pc)) {
        pc.clock.virtualSeconds += seconds;
        renderAudioToClock(pc);
        return;
    }
    double end = clockSeconds(pc) + seconds;
    for (;;) {
        pollInput(pc, true);
        holdWhilePaused(pc);
        refreshScreen(pc);
        serviceTimer(pc);
        double left = end - clockSeconds(pc);
        if (left <= 0) break;
        pc.face->pace(pc, std::min(left, NAP_SECONDS));
    }
    renderAudioToClock(pc);
}

void elapse(Pc& pc, double seconds) {
    letTimePass(pc, seconds);
    serviceStep(pc);
}

void waitForInput(Pc& pc) {
    pollInput(pc, true);
    if (applyNextTimedEvent(pc)) return;
    if (isVirtual(pc)) endOfInputScript(pc);
    refreshScreen(pc);
    pc.face->pace(pc, INPUT_WAIT_SECONDS);
}

void setPausedByKey(Pc& pc, bool paused) { pc.pause.byKey = paused; }

void setPausedByFocus(Pc& pc, bool paused) { pc.pause.byFocus = paused; }

void holdWhilePaused(Pc& pc) {
    PauseState& p = pc.pause;
    if (!p.paused() || p.holding || pc.ending) return;
    p.pausedBefore = pc.clock.pausedSeconds;
    p.heldSince = outputClock(pc);
    p.holding = true;
    if (pc.audio) setAudioPaused(*pc.audio, true);
    // Whatever ends the hold (the player going on, a closed window, the script's end),
    // the sound goes on and the paused time stays out of the program's clock.
    struct Resume {
        Pc& pc;
        ~Resume() {
            PauseState& p = pc.pause;
            if (!isVirtual(pc)) pc.clock.pausedSeconds = p.pausedBefore + (outputClock(pc) - p.heldSince);
            p.holding = false;
            if (pc.audio) setAudioPaused(*pc.audio, false);
        }
    } resume{pc};
    presentNow(pc);
    while (p.paused()) {
        pollInput(pc, true);
        if (!p.paused()) break;
        ScriptState& s = pc.script;
        if (s.nextTimed < s.timed.size()) {
            if (waitWhilePausedFor(pc, s.timed[s.nextTimed])) applyEvent(pc, s.timed[s.nextTimed++]);
            continue;
        }
        if (isVirtual(pc)) endOfInputScript(pc);  // nothing is left that could go on
        pc.face->pace(pc, NAP_SECONDS);
    }
    renderAudioToClock(pc);
    presentNow(pc);
}
