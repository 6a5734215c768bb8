#include "keyboard.h"

#include <algorithm>

#include "pc.h"
#include "pc_internal.h"

std::string inkey(Pc& pc) {
    serviceStep(pc);
    std::string key = takeKeystroke(pc);
    if (!key.empty()) {
        pc.keyboard.emptyPolls = 0;
        return key;
    }
    if (++pc.keyboard.emptyPolls >= EMPTY_POLLS_BEFORE_WAIT) {
        pc.keyboard.emptyPolls = 0;
        pc.face->waitForInput(pc);
        return takeKeystroke(pc);
    }
    return "";
}

void setKeyHeld(Pc& pc, int scanCode, bool held) {
    if (scanCode <= 0 || scanCode > 127) return;
    pc.keyboard.held[static_cast<size_t>(scanCode)] = held;
}

void pressKey(Pc& pc, int scanCode) {
    setKeyHeld(pc, scanCode, true);
    std::string key = keystrokeFor(scanCode, pc.keyboard.shiftHeld());
    if (!key.empty()) keystroke(pc, key);
}

void releaseKey(Pc& pc, int scanCode) { setKeyHeld(pc, scanCode, false); }

void keystroke(Pc& pc, const std::string& key) {
    if (pc.kit.keyboardInstalled) return;  // the kit's handler swallows the key
    if (pc.keyboard.buffer.size() >= KEYBOARD_BUFFER_SIZE) return;
    pc.keyboard.buffer.push_back(key);
}

std::string takeKeystroke(Pc& pc) {
    KeyboardState& k = pc.keyboard;
    if (!k.buffer.empty()) {
        std::string key = k.buffer.front();
        k.buffer.pop_front();
        return key;
    }
    if (!pc.script.untimed.empty()) {
        char c = pc.script.untimed.front();
        pc.script.untimed.pop_front();
        recordLine(pc, "type " + escapeScriptText(std::string(1, c)));
        return std::string(1, c);
    }
    return "";
}

std::string waitKeystroke(Pc& pc) {
    for (;;) {
        serviceStep(pc);
        std::string key = takeKeystroke(pc);
        if (!key.empty()) return key;
        pc.face->waitForInput(pc);
    }
}

void applyEvent(Pc& pc, const InputEvent& event) {
    // A wait brings an event before its frame is shown; a replay must wait for it too.
    std::string at = "@" + std::to_string(std::max(event.frame, pc.frames)) + " ";
    switch (event.kind) {
        case InputKind::PRESS:
            recordLine(pc, at + "press " + nameForScanCode(event.scanCode));
            pressKey(pc, event.scanCode);
            break;
        case InputKind::RELEASE:
            recordLine(pc, at + "release " + nameForScanCode(event.scanCode));
            releaseKey(pc, event.scanCode);
            break;
        case InputKind::TYPE:
        case InputKind::LINE:
            recordLine(pc, at + "type " + escapeScriptText(event.text));
            for (char c : event.text) keystroke(pc, std::string(1, c));
            break;
    }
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
    if (due > 0) pc.face->letTimePass(pc, due);
    applyEvent(pc, event);
    return true;
}

void endOfInputScript(Pc& pc) {
    (void)pc;
    std::fprintf(stderr, "input script ended\n");
    throw ProgramEnd{0};
}
