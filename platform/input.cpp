// Input below every face: the input script, the recording, and the keys of the host's
// keyboard and pads turned into PC keys through the player's bindings. Whatever the
// source, a press the program receives is recorded as the script would give it.
#include "input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>

#include "pc.h"
#include "pc_internal.h"
#include "run_output.h"

namespace {

// A script is read whole before the first frame. Past this it is refused: a recording of
// hours of play is some megabytes, and a device that never ends (/dev/zero) must not eat
// the machine.
constexpr size_t MAX_SCRIPT_BYTES = size_t{16} << 20;
// A pipe or FIFO is read until its writer closes it, but not waited on for longer.
constexpr int STREAM_WAIT_MS = 5000;

// The script's text, or why it cannot be had. A plain file is read whole; a pipe, FIFO or
// device as a stream to its end, never waiting on one that nobody writes.
std::string readInputScript(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "the input script cannot be read";
    struct stat info{};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return "the input script cannot be read";
    }
    const bool stream = !S_ISREG(info.st_mode);
    const std::string tooLarge = "the input script is larger than " + std::to_string(MAX_SCRIPT_BYTES >> 20) + " MB";
    if (!stream && static_cast<unsigned long long>(info.st_size) > MAX_SCRIPT_BYTES) {
        ::close(fd);
        return tooLarge;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(STREAM_WAIT_MS);
    char buffer[65536];
    std::string why;
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            if (text.size() + static_cast<size_t>(got) > MAX_SCRIPT_BYTES) {
                why = tooLarge;
                break;
            }
            text.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got == 0) break;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            why = std::string("the input script cannot be read: ") + std::strerror(errno);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            why = "the input script's stream did not end within " + std::to_string(STREAM_WAIT_MS / 1000) + " seconds";
            break;
        }
        pollfd waiting{fd, POLLIN, 0};
        ::poll(&waiting, 1, static_cast<int>(left.count()));
    }
    ::close(fd);
    if (!why.empty()) text.clear();
    return why;
}

// A stick pushed less than half way points nowhere.
constexpr double STICK_DEAD_ZONE = 0.5;

std::string at(int frame) { return "@" + std::to_string(frame) + " "; }

void refuse(Pc& pc, const std::string& setting, const std::string& value, const std::string& why) {
    pc.setupStatus = 2;
    pc.setupFailure = setting + "=\"" + value + "\": " + why;
}

bool validScanCode(int scanCode) { return scanCode > 0 && scanCode < 128; }

bool heldByAnything(const Pc& pc, int scanCode) {
    return pc.keyboard.held[static_cast<size_t>(scanCode)] || pc.keyboard.padHolds[static_cast<size_t>(scanCode)] > 0;
}

void recordPress(Pc& pc, int scanCode) {
    recordLine(pc, at(pc.frames) + "press " + nameForScanCode(scanCode));
    pc.record.pressRecorded[static_cast<size_t>(scanCode)] = true;
}

// Once nothing holds the key any more, its release is recorded, if its press was.
void recordReleaseOnceFree(Pc& pc, int scanCode) {
    if (!pc.record.pressRecorded[static_cast<size_t>(scanCode)] || heldByAnything(pc, scanCode)) return;
    recordLine(pc, at(pc.frames) + "release " + nameForScanCode(scanCode));
    pc.record.pressRecorded[static_cast<size_t>(scanCode)] = false;
}

// The keystroke of a key that types nothing through text (Enter, Escape, the cursor
// keys, or any key a pad gives), recorded so that a replay puts the same in the buffer.
void strokeWithoutText(Pc& pc, int scanCode, const std::string& stroke) {
    bool printable = stroke.size() == 1 && static_cast<unsigned char>(stroke[0]) >= 32;
    if (stroke == "\r" || stroke == "\x1b" || printable) {
        recordLine(pc, at(pc.frames) + "type " + escapeScriptText(stroke));
    } else if (!pc.record.pressRecorded[static_cast<size_t>(scanCode)]) {
        recordPress(pc, scanCode);
    }
    keystroke(pc, stroke);
}

void togglePause(Pc& pc) { setPausedByKey(pc, !pc.pause.byKey); }

// A key a pad gives; it holds the key for as long as the control is held.
void padPress(Pc& pc, int target) {
    if (target == KEY_PAUSE) {
        recordLine(pc, at(pc.frames) + "press Pause");
        togglePause(pc);
        return;
    }
    if (!validScanCode(target)) return;
    uint8_t& holds = pc.keyboard.padHolds[static_cast<size_t>(target)];
    holds = static_cast<uint8_t>(std::min(holds + 1, 255));
    if (pc.kit.keyboardInstalled) {
        if (!pc.record.pressRecorded[static_cast<size_t>(target)]) recordPress(pc, target);
        return;
    }
    std::string stroke = keystrokeFor(target, pc.keyboard.shiftHeld());
    if (!stroke.empty()) strokeWithoutText(pc, target, stroke);
}

void padRelease(Pc& pc, int target) {
    if (!validScanCode(target)) return;
    uint8_t& holds = pc.keyboard.padHolds[static_cast<size_t>(target)];
    if (holds > 0) --holds;
    recordReleaseOnceFree(pc, target);
}

// Presses are dropped while paused (the programs are frozen); releases always count.
void padControl(Pc& pc, PadState& pad, PadControl control, bool down) {
    int& pressed = pad.pressedAs[static_cast<size_t>(control)];
    if (pressed != KEY_NONE) {
        padRelease(pc, pressed);
        pressed = KEY_NONE;
    }
    if (!down || pc.pause.paused()) return;
    int target = pc.settings.pad[static_cast<size_t>(control)];
    padPress(pc, target);
    if (target != KEY_PAUSE) pressed = target;
}

// The d-pad's direction, or the stick's when the d-pad points nowhere: eight sectors of
// 45 degrees, each one control.
PadControl padDirection(const PadState& pad) {
    auto button = [&](PadControl c) { return pad.buttons[static_cast<size_t>(c)]; };
    double x = (button(PadControl::RIGHT) ? 1 : 0) - (button(PadControl::LEFT) ? 1 : 0);
    double y = (button(PadControl::DOWN) ? 1 : 0) - (button(PadControl::UP) ? 1 : 0);
    if (x == 0 && y == 0 && std::hypot(pad.stickX, pad.stickY) > STICK_DEAD_ZONE) {
        x = pad.stickX;
        y = pad.stickY;
    }
    if (x == 0 && y == 0) return PadControl::COUNT;
    static constexpr PadControl SECTORS[8] = {PadControl::RIGHT,     PadControl::UP_RIGHT, PadControl::UP,
                                              PadControl::UP_LEFT,   PadControl::LEFT,     PadControl::DOWN_LEFT,
                                              PadControl::DOWN,      PadControl::DOWN_RIGHT};
    double angle = std::atan2(-y, x);  // counter-clockwise from the right, y pointing up
    int sector = static_cast<int>(std::lround(angle / (std::numbers::pi / 4)));
    return SECTORS[((sector % 8) + 8) % 8];
}

void updatePadDirection(Pc& pc, PadState& pad) {
    PadControl direction = padDirection(pad);
    if (direction == pad.direction) return;
    if (pad.direction != PadControl::COUNT) padControl(pc, pad, pad.direction, false);
    pad.direction = pc.pause.paused() ? PadControl::COUNT : direction;
    if (pad.direction != PadControl::COUNT) padControl(pc, pad, pad.direction, true);
}

bool isDirectionButton(PadControl c) {
    return c == PadControl::UP || c == PadControl::DOWN || c == PadControl::LEFT || c == PadControl::RIGHT;
}

PadState* padAt(Pc& pc, int pad) {
    if (pad < 1 || pad > MAX_PADS) return nullptr;
    PadState& state = pc.input.pads.at(pad);
    state.connected = true;
    return &state;
}

}  // namespace

bool loadInputScript(Pc& pc) {
    if (pc.scriptPath.empty()) return true;
    std::string text;
    std::string why = readInputScript(pc.scriptPath, text);
    if (!why.empty()) {
        refuse(pc, "BRANNOCH_INPUT", pc.scriptPath, why);
        return false;
    }
    ScriptParse script = parseInputScript(text);
    if (!script.error.empty()) {
        pc.setupStatus = 2;
        pc.setupFailure = pc.scriptPath + ": " + script.error;
        return false;
    }
    const ScriptSection* section = scriptSectionFor(script, pc.chainPlace);
    if (!section) return true;
    for (const InputEvent& event : section->events) {
        if (event.frame >= 0) {
            pc.script.timed.push_back(event);
        } else {
            for (char c : event.text) pc.script.untimed.push_back(c);
        }
    }
    std::stable_sort(pc.script.timed.begin(), pc.script.timed.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

bool openRecording(Pc& pc) {
    const char* value = std::getenv("BRANNOCH_RECORD");
    std::string path = value ? value : "";
    if (path.empty()) return true;
    // The first program of a chain starts the recording; the others go on with it.
    std::string why = openOutputFile(pc.outputs.emplace_back(), "BRANNOCH_RECORD", path, pc.chainPlace == 1);
    if (!why.empty()) {
        refuse(pc, "BRANNOCH_RECORD", path, why);
        return false;
    }
    pc.record.on = true;
    recordLine(pc, "== " + pc.programName);
    return true;
}

void recordLine(Pc& pc, const std::string& line) {
    if (pc.record.on) writeRunOutput(pc, "BRANNOCH_RECORD", line + "\n");
}

void applyEvent(Pc& pc, const InputEvent& event) {
    // A wait brings an event before its frame is shown; a replay must wait for it too.
    std::string when = at(std::max(event.frame, pc.frames));
    switch (event.kind) {
        case InputKind::PRESS:
            recordLine(pc, when + "press " + nameForScanCode(event.scanCode));
            if (event.scanCode == KEY_PAUSE) togglePause(pc);
            else pressKey(pc, event.scanCode);
            break;
        case InputKind::RELEASE:
            if (event.scanCode == KEY_PAUSE) break;  // the press did it all
            recordLine(pc, when + "release " + nameForScanCode(event.scanCode));
            releaseKey(pc, event.scanCode);
            break;
        case InputKind::TYPE:
        case InputKind::LINE:
            recordLine(pc, when + "type " + escapeScriptText(event.text));
            for (char c : event.text) keystroke(pc, std::string(1, c));
            break;
    }
}

std::string takeUntimedCharacter(Pc& pc) {
    if (pc.script.untimed.empty()) return "";
    char c = pc.script.untimed.front();
    pc.script.untimed.pop_front();
    recordLine(pc, "type " + escapeScriptText(std::string(1, c)));
    return std::string(1, c);
}

void applyDueEvents(Pc& pc) {
    ScriptState& s = pc.script;
    while (s.nextTimed < s.timed.size() && s.timed[s.nextTimed].frame <= pc.frames)
        applyEvent(pc, s.timed[s.nextTimed++]);
}

bool applyNextTimedEvent(Pc& pc) {
    ScriptState& s = pc.script;
    if (s.nextTimed >= s.timed.size()) return false;
    const InputEvent& event = s.timed[s.nextTimed++];
    // The moment its frame would be shown at 70 frames a second; the clock never goes back.
    double due = event.frame / 70.0 - clockSeconds(pc);
    if (due > 0) letTimePass(pc, due);
    applyEvent(pc, event);
    return true;
}

void endOfInputScript(Pc& pc) {
    (void)pc;
    std::fprintf(stderr, "input script ended\n");
    throw ProgramEnd{0};
}

void hostKeyDown(Pc& pc, int hostKey, bool repeat, bool keypadDigit) {
    if (!validScanCode(hostKey)) return;
    int bound = pc.settings.keys[static_cast<size_t>(hostKey)];
    if (bound == KEY_PAUSE) {
        if (!repeat) hostPauseKey(pc);
        return;
    }
    if (pc.pause.paused()) return;
    // Bindings are for playing: in menus and typed answers a key types what it shows.
    int target = pc.kit.keyboardInstalled ? bound : hostKey;
    if (!validScanCode(target)) return;
    if (!repeat) {
        pc.input.hostPressedAs[static_cast<size_t>(hostKey)] = target;
        if (pc.kit.keyboardInstalled) recordPress(pc, target);
        setKeyHeld(pc, target, true);
    }
    if (pc.kit.keyboardInstalled || keypadDigit) return;
    // Keys that give no text reach the buffer here; the rest come as text.
    std::string stroke = keystrokeFor(target, pc.keyboard.shiftHeld());
    bool control = stroke == "\r" || stroke == "\x1b" || stroke == "\b" || stroke == "\t";
    if (control || stroke.size() == 2) strokeWithoutText(pc, target, stroke);
}

void hostKeyUp(Pc& pc, int hostKey) {
    if (!validScanCode(hostKey)) return;
    int& pressed = pc.input.hostPressedAs[static_cast<size_t>(hostKey)];
    int target = pressed;
    pressed = KEY_NONE;
    if (!validScanCode(target)) return;
    setKeyHeld(pc, target, false);
    recordReleaseOnceFree(pc, target);
}

void hostPauseKey(Pc& pc) {
    recordLine(pc, at(pc.frames) + "press Pause");
    togglePause(pc);
}

void hostText(Pc& pc, std::string_view characters) {
    if (pc.kit.keyboardInstalled || pc.pause.paused() || characters.empty()) return;
    recordLine(pc, at(pc.frames) + "type " + escapeScriptText(characters));
    for (char c : characters) keystroke(pc, std::string(1, c));
}

void hostPadButton(Pc& pc, int pad, PadControl button, bool down) {
    PadState* state = padAt(pc, pad);
    if (!state || static_cast<int>(button) < 0 || button > PadControl::RIGHT) return;
    bool& held = state->buttons[static_cast<size_t>(button)];
    if (held == down) return;
    held = down;
    if (isDirectionButton(button)) updatePadDirection(pc, *state);
    else padControl(pc, *state, button, down);
}

void hostPadStick(Pc& pc, int pad, double x, double y) {
    PadState* state = padAt(pc, pad);
    if (!state) return;
    state->stickX = x;
    state->stickY = y;
    updatePadDirection(pc, *state);
}

void hostPadGone(Pc& pc, int pad) {
    if (pad < 1 || pad > MAX_PADS) return;
    PadState& state = pc.input.pads.at(pad);
    for (int c = 0; c < PAD_CONTROLS; ++c) padControl(pc, state, static_cast<PadControl>(c), false);
    state = PadState{};
}

bool hostKeyHeld(const Pc& pc, int hostKey) {
    if (!validScanCode(hostKey)) return false;
    size_t k = static_cast<size_t>(hostKey);
    return pc.input.hostPressedAs[k] != KEY_NONE || (!pc.kit.keyboardInstalled && pc.keyboard.held[k]);
}

bool padControlHeld(const Pc& pc, PadControl control) {
    int c = static_cast<int>(control);
    if (c < 0 || c >= PAD_CONTROLS) return false;
    for (int p = 1; p <= MAX_PADS; ++p) {
        const PadState& pad = pc.input.pads.at(p);
        if (control >= PadControl::UP ? pad.direction == control : pad.buttons[static_cast<size_t>(c)]) return true;
    }
    return false;
}

void hostFocus(Pc& pc, bool focused) {
    if (pc.settings.pauseOnFocusLoss || focused) setPausedByFocus(pc, !focused);
}

void hostQuit(Pc& pc) {
    if (!pc.ending) throw ProgramEnd{0};
}
