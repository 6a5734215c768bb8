// Binding the game's keys by pressing the key or pad control that is to give them. The
// new one replaces the old ones, so a key moved elsewhere no longer plays.
#include "config/config.h"
#include "platform/input.h"

namespace config {

namespace {

// Compared with host key numbers, which are scan codes from 1 to 127.
inline constexpr int SCAN_ESCAPE = 1;

// Starts at 1 because entry 0 of GAME_KEYS is a blank one with scan code 0.
bool isGameKey(int scanCode) {
    for (int i = 1; i <= GAME_KEY_COUNT; ++i)
        if (GAME_KEYS[i].scanCode == scanCode) return true;
    return false;
}

void joinName(std::string& names, const std::string& name) { names += names.empty() ? name : ", " + name; }

// Needs a binding row to be chosen. That holds while capturing: only such a row starts a capture,
// and until it ends startConfig sends the keys to pollCapture, so the selection cannot move.
int boundGameKey(const ConfigProgram& config) { return GAME_KEYS[chosenRow(config).gameKey].scanCode; }

}  // namespace

std::string keysGiving(const PlayerSettings& player, int scanCode) {
    std::string names;
    for (int host = 1; host < 128; ++host)
        if (player.keys[static_cast<size_t>(host)] == scanCode) joinName(names, nameForScanCode(host));
    return names;
}

std::string padControlsGiving(const PlayerSettings& player, int scanCode) {
    std::string names;
    for (int c = 0; c < PAD_CONTROLS; ++c)
        if (player.pad[static_cast<size_t>(c)] == scanCode) joinName(names, padControlName(static_cast<PadControl>(c)));
    return names;
}

void bindKey(PlayerSettings& player, int hostKey, int scanCode) {
    for (int host = 1; host < 128; ++host) {
        int& target = player.keys[static_cast<size_t>(host)];
        // A key that is itself a game key must go dead, or it would still play. Moving Fire (28)
        // to key 44 sets key 28 to KEY_NONE, while key 30, had it been bound to Fire, gives 30
        // again.
        if (host != hostKey && target == scanCode) target = isGameKey(host) ? KEY_NONE : host;
    }
    player.keys[static_cast<size_t>(hostKey)] = scanCode;
}

void bindPad(PlayerSettings& player, PadControl control, int scanCode) {
    // A pad control has no scan code of its own to fall back on, so the old ones give nothing.
    for (int c = 0; c < PAD_CONTROLS; ++c)
        if (c != static_cast<int>(control) && player.pad[static_cast<size_t>(c)] == scanCode)
            player.pad[static_cast<size_t>(c)] = KEY_NONE;
    player.pad[static_cast<size_t>(control)] = scanCode;
}

void startCapture(ConfigProgram& config, Capture capture) {
    config.capture = capture;
    // Without this first look, the Enter that started the capture, still down, would count as the
    // new press and be bound at once.
    for (int k = 1; k < 128; ++k) config.keysHeld[static_cast<size_t>(k)] = hostKeyHeld(config.pc, k);
    for (int c = 0; c < PAD_CONTROLS; ++c)
        config.padHeld[static_cast<size_t>(c)] = padControlHeld(config.pc, static_cast<PadControl>(c));
}

KeyAction pollCapture(ConfigProgram& config, const std::string& key) {
    Pc& pc = config.pc;
    const int scanCode = boundGameKey(config);
    for (int c = 0; c < PAD_CONTROLS; ++c) {
        bool held = padControlHeld(pc, static_cast<PadControl>(c));
        bool pressed = held && !config.padHeld[static_cast<size_t>(c)];
        // Noted before the test and in a keyboard capture too, so that a control let go and
        // pressed again counts as new. Of two pressed at the same look, the lower number is bound.
        config.padHeld[static_cast<size_t>(c)] = held;
        if (pressed && config.capture == Capture::PAD) {
            bindPad(config.player, static_cast<PadControl>(c), scanCode);
            config.capture = Capture::NONE;
            config.releasePad = c;
            return markChanged(config);
        }
    }
    for (int k = 1; k < 128; ++k) {
        bool held = hostKeyHeld(pc, k);
        bool pressed = held && !config.keysHeld[static_cast<size_t>(k)];
        config.keysHeld[static_cast<size_t>(k)] = held;
        if (!pressed) continue;
        // Escape on the keyboard keeps the binding as it was, on either page.
        if (k == SCAN_ESCAPE) {
            config.capture = Capture::NONE;
            // Waiting for the release matters here as well: a repeated Escape would otherwise
            // reach actOnKey and close the page.
            config.releaseKey = k;
            return KeyAction::REDRAW;
        }
        // In a pad capture the other keys bind nothing, but their state has been noted above.
        if (config.capture != Capture::KEY) continue;
        bindKey(config.player, k, scanCode);
        config.capture = Capture::NONE;
        config.releaseKey = k;
        return markChanged(config);
    }
    // An Escape typed without a key held (a script's typed one) gives up as well.
    if (key == "\x1b") {
        config.capture = Capture::NONE;
        return KeyAction::REDRAW;
    }
    return KeyAction::NONE;
}

// Nothing is awaited at 0 for a key and at -1 for the pad, where 0 is a real control.
bool stillReleasing(ConfigProgram& config) {
    if (config.releaseKey != 0 && !hostKeyHeld(config.pc, config.releaseKey)) config.releaseKey = 0;
    if (config.releasePad >= 0 && !padControlHeld(config.pc, static_cast<PadControl>(config.releasePad)))
        config.releasePad = -1;
    return config.releaseKey != 0 || config.releasePad >= 0;
}

}  // namespace config
