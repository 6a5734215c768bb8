/*
 * Queues the keystrokes a program reads, beside the table of held scan codes. A press marks the
 * table, then queues the text keystrokeFor gives; a release only clears the mark. inkey and
 * waitKeystroke run serviceStep before takeKeystroke, which empties the queue before asking
 * takeUntimedCharacter.
 */
#include "keyboard.h"

#include "pc.h"
#include "pc_internal.h"

std::string inkey(Pc& pc) {
    serviceStep(pc);
    std::string key = takeKeystroke(pc);
    if (!key.empty()) {
        pc.keyboard.emptyPolls = 0;
        return key;
    }
    // Enough empty polls in a row make this call wait, so a polling loop doesn't spin; the key may
    // still be "" afterwards.
    if (++pc.keyboard.emptyPolls >= EMPTY_POLLS_BEFORE_WAIT) {
        pc.keyboard.emptyPolls = 0;
        waitForInput(pc);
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
    // When full, the newest key is dropped and the older ones stay.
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
    return takeUntimedCharacter(pc);
}

std::string waitKeystroke(Pc& pc) {
    for (;;) {
        serviceStep(pc);
        std::string key = takeKeystroke(pc);
        if (!key.empty()) return key;
        waitForInput(pc);
    }
}

void preferPadKey(Pc& pc, PadControl control, int scanCode) {
    size_t c = static_cast<size_t>(control);
    if (c >= pc.settings.pad.size()) return;
    // A control the player has changed from its default keeps the player's key.
    if (pc.settings.pad[c] == defaultPlayerSettings().pad[c]) pc.settings.pad[c] = scanCode;
}
