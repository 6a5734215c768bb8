#pragma once
// The settings program: the game's own settings ("Config.Def", "timer.dat") and the
// player's ("brannoch.cfg": volumes, the window, the keys and the pad) shown as pages of a
// menu, changed by the keys or the pad, saved whole, and back to the title screen.
#include <array>
#include <cstdint>
#include <string>

#include "platform/player_settings.h"
#include "platform/table.h"
#include "shared/settings.h"

struct Pc;

namespace config {

inline constexpr const char* TITLE_PROGRAM = "QVintro.Exe";

// What a settings file held when it could not be read: the demo's own values.
inline constexpr int16_t DEFAULT_SOUND_ON = -1;
inline constexpr int16_t DEFAULT_MUSIC_ON = -1;
inline constexpr int32_t DEFAULT_TIMER_VALUE = 20000;
// The pace moves in steps that each change how long a sparkle shows.
inline constexpr int32_t PACE_STEP = 10000;
inline constexpr int32_t MAX_PACE = 200000;
inline constexpr int VOLUME_STEP = 10;

inline constexpr int MAX_NOTES = 6;

// The keys the game reads, each bound on the keyboard and on the pad.
struct GameKey {
    const char* action;
    int scanCode;
};
inline constexpr int GAME_KEY_COUNT = 11;
inline constexpr GameKey GAME_KEYS[GAME_KEY_COUNT + 1] = {
    {"", 0},
    {"Walk left", 75},     {"Walk right", 77},   {"Climb", 72},       {"Down", 80},
    {"Up and left", 71},   {"Up and right", 73}, {"Down and left", 79}, {"Down and right", 81},
    {"Fire", 28},          {"Fire too", 57},     {"Quit", 16},
};

enum class Page { MAIN, GAME, GRAPHICS, KEYBOARD, PAD };

// What one row of a page shows and changes.
enum class Item {
    OPEN_GAME, OPEN_GRAPHICS, OPEN_KEYBOARD, OPEN_PAD, SAVE, LEAVE,
    SOUND_EFFECTS, MUSIC, MUSIC_VOLUME, EFFECTS_VOLUME, PACE,
    SCALING, ASPECT, FULL_SCREEN, FOCUS_PAUSE,
    KEY_BINDING, PAD_BINDING, DEFAULT_KEYS, DEFAULT_PAD,
};

struct MenuRow {
    Item item;
    const char* label;
    int gameKey = 0;  // 1..GAME_KEY_COUNT for a binding
};

// Waiting for the key or pad control to bind: what was held already does not count.
enum class Capture { NONE, KEY, PAD };

struct ConfigProgram {
    Pc& pc;
    EngineConfig game;  // "Config.Def"
    int32_t timerValue = DEFAULT_TIMER_VALUE;
    PlayerSettings player = defaultPlayerSettings();  // "brannoch.cfg"

    // What was missing or damaged at start-up, or went wrong on saving.
    Table<std::string, MAX_NOTES> notes;
    int noteCount = 0;

    Page page = Page::MAIN;
    int selected = 1;  // the row chosen on the page
    bool changed = false;
    bool leaveWarned = false;  // Escape once more leaves without saving

    Capture capture = Capture::NONE;
    std::array<bool, 128> keysHeld{};              // while capturing: held at the last look
    std::array<bool, PAD_CONTROLS> padHeld{};
    int releaseKey = 0;                             // keystrokes of the key just bound are dropped
    int releasePad = -1;                            // until it is let go

    explicit ConfigProgram(Pc& p) : pc(p) {}
    ConfigProgram(const ConfigProgram&) = delete;
    ConfigProgram& operator=(const ConfigProgram&) = delete;
};

// settings_files.cpp — the files read at start-up (defaults and a note for each file
// that is missing or damaged; a missing "brannoch.cfg" is the usual case and says
// nothing) and written on saving (a note for each that fails).
void readSettingsFiles(ConfigProgram& config);
// True when every file was written.
bool saveSettingsFiles(ConfigProgram& config);
void addNote(ConfigProgram& config, const std::string& text);

// menu.cpp — the rows of the pages and what the keys do to them.
int rowCount(Page page);
MenuRow rowAt(Page page, int row);
MenuRow chosenRow(const ConfigProgram& config);
// The value a row shows ("on", "20000", "Left, A"), "" for rows without one.
std::string valueText(const ConfigProgram& config, const MenuRow& row);
// A line or two that says what the chosen row means, "" for none.
std::string hintText(const ConfigProgram& config, const MenuRow& row);
// The pace in words: how long the coins and flasks taken sparkle before they are gone.
std::string paceInWords(int32_t timerValue);

enum class KeyAction { NONE, REDRAW, LEAVE };
// What a key from the keyboard buffer does to the menu; saving happens here.
KeyAction actOnKey(ConfigProgram& config, const std::string& key);
// Something is to be saved: a later Escape asks again before leaving.
KeyAction markChanged(ConfigProgram& config);

// bindings.cpp — the keys and pad controls that give a game key, and binding one anew.
// "Left, A": the host keys bound to the scan code, "" when none is.
std::string keysGiving(const PlayerSettings& player, int scanCode);
std::string padControlsGiving(const PlayerSettings& player, int scanCode);
// The host key now gives the game key, and the keys that gave it before give nothing
// (or themselves, when they are no game key).
void bindKey(PlayerSettings& player, int hostKey, int scanCode);
void bindPad(PlayerSettings& player, PadControl control, int scanCode);
void startCapture(ConfigProgram& config, Capture capture);
// One look while capturing: binds what was newly pressed, or gives up on Escape; the
// key read this time is the keystroke of that press and is used up.
KeyAction pollCapture(ConfigProgram& config, const std::string& key);
// True while the key or control just bound is still held: its keystrokes are dropped.
bool stillReleasing(ConfigProgram& config);

// screen.cpp — the colours, and the page drawn and shown as one frame.
void setConfigColours(ConfigProgram& config);
void showScreen(ConfigProgram& config);

// config.cpp
[[noreturn]] void startConfig(ConfigProgram& config);
[[noreturn]] void leaveConfig(ConfigProgram& config);

}  // namespace config
