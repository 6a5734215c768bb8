#pragma once
// The player's own settings: "brannoch.cfg" in the game folder, one "name = value" a line,
// "#" comments. It binds host keys and pad controls to PC keys and holds the volumes, the
// scaling, full screen, the pace limit and the pause on losing focus. Every program reads
// it at start-up; only the settings program writes it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "key_names.h"

struct GameFolder;

inline constexpr const char* PLAYER_SETTINGS_FILE = "brannoch.cfg";

// A key binding's target: a PC scan code 1..127, KEY_PAUSE, or KEY_NONE (the key does nothing).
inline constexpr int KEY_NONE = 0;

// The pad's controls that can be bound: its buttons, and the eight directions the d-pad
// and the left stick point in (a diagonal is one control, as the game reads one key for it).
enum class PadControl {
    A, B, X, Y, BACK, GUIDE, START, LEFT_STICK, RIGHT_STICK, LEFT_SHOULDER, RIGHT_SHOULDER,
    UP, DOWN, LEFT, RIGHT, UP_LEFT, UP_RIGHT, DOWN_LEFT, DOWN_RIGHT,
    COUNT
};
inline constexpr int PAD_CONTROLS = static_cast<int>(PadControl::COUNT);

// How the 320 x 200 picture fills the window: whole multiples only (black around it),
// whole multiples blown up sharply with the last fraction filtered, or filtered all the way.
enum class Scaling { INTEGER, SHARP, SMOOTH };

struct PlayerSettings {
    // By host key (the scan code of the key's place on a US keyboard): the key it gives.
    std::array<int, 128> keys{};
    std::array<int, PAD_CONTROLS> pad{};
    int musicVolume = 100;    // 0..100
    int effectsVolume = 100;  // the kit's sounds and the speaker
    Scaling scaling = Scaling::SHARP;
    bool aspectCorrection = true;  // 4:3 instead of square pixels
    bool fullscreen = false;       // at start
    int fps = 70;                  // frames shown a second at most
    bool pauseOnFocusLoss = true;
};

// Every key gives itself; the pad's A fires (Enter), B and Back cancel (Escape), Start
// asks to quit (Q), Guide pauses, X and Y give R and C (the title screen's readme and
// settings), the directions give the arrows and the diagonals.
PlayerSettings defaultPlayerSettings();

struct PlayerSettingsRead {
    PlayerSettings settings;
    std::vector<std::string> warnings;  // one a bad line: "brannoch.cfg line 3: ..."
};
// Reads the file's text over the defaults; a bad line is left out and named.
PlayerSettingsRead parsePlayerSettings(std::string_view text);
// The whole file for these settings: every value, and the bindings that differ from the
// defaults. Reading it back gives the same settings.
std::string formatPlayerSettings(const PlayerSettings& settings);

// The game folder's file over the defaults: missing means the defaults, silently.
PlayerSettingsRead readPlayerSettingsFile(const GameFolder& folder);
// Rewrites the game folder's file atomically; raises the DOS failures of the write.
void writePlayerSettingsFile(const GameFolder& folder, const PlayerSettings& settings);

// The names of the pad's controls ("A", "Start", "UpLeft"), any case; COUNT when unknown.
const char* padControlName(PadControl control);
PadControl padControlForName(std::string_view name);
// A binding's target by name: a key name, "Pause" or "none"; -1 when unknown.
int bindingTargetForName(std::string_view name);
std::string bindingTargetName(int target);
