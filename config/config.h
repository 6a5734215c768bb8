#pragma once
// The settings program: the game's own settings ("Config.Def", "timer.dat") shown as
// pages of a menu, changed by the keys, saved whole, and back to the title screen.
#include <cstdint>
#include <string>

#include "platform/table.h"
#include "shared/settings.h"

struct Pc;

inline constexpr const char* TITLE_PROGRAM = "QVintro.Exe";

// What a settings file held when it could not be read: the demo's own values.
inline constexpr int16_t DEFAULT_SOUND_ON = -1;
inline constexpr int16_t DEFAULT_MUSIC_ON = -1;
inline constexpr int32_t DEFAULT_TIMER_VALUE = 20000;
// The pace moves in steps that each change how long a sparkle shows.
inline constexpr int32_t PACE_STEP = 10000;
inline constexpr int32_t MAX_PACE = 200000;

inline constexpr int MAX_NOTES = 6;
inline constexpr int MAX_ROWS = 16;

enum class Page { MAIN, GAME };

// What one row of a page shows and changes.
enum class Item {
    OPEN_GAME,
    SAVE,
    LEAVE,
    SOUND_EFFECTS,
    MUSIC,
    PACE,
};

struct ConfigProgram {
    Pc& pc;
    EngineConfig game;  // "Config.Def"
    int32_t timerValue = DEFAULT_TIMER_VALUE;

    // What was missing or damaged at start-up, or went wrong on saving.
    Table<std::string, MAX_NOTES> notes;
    int noteCount = 0;

    Page page = Page::MAIN;
    int selected = 1;  // the row chosen on the page
    bool changed = false;
    bool leaveWarned = false;  // Escape once more leaves without saving

    explicit ConfigProgram(Pc& p) : pc(p) {}
    ConfigProgram(const ConfigProgram&) = delete;
    ConfigProgram& operator=(const ConfigProgram&) = delete;
};

// settings_files.cpp — the files read at start-up (defaults and a note for each file
// that is missing or damaged) and written on saving (a note for each that fails).
void readSettingsFiles(ConfigProgram& config);
// True when every file was written.
bool saveSettingsFiles(ConfigProgram& config);
void addNote(ConfigProgram& config, const std::string& text);

// menu.cpp — the rows of the pages and what the keys do to them.
struct MenuRow {
    Item item;
    const char* label;
};
int rowCount(Page page);
MenuRow rowAt(Page page, int row);
// The value a row shows ("on", "20000"), "" for rows without one.
std::string valueText(const ConfigProgram& config, Item item);
// A line or two that says what the chosen row means, "" for none.
std::string hintText(const ConfigProgram& config, Item item);
// The pace in words: how long the coins and flasks taken sparkle before they are gone.
std::string paceInWords(int32_t timerValue);

enum class KeyAction { NONE, REDRAW, LEAVE };
// What a key from the keyboard buffer does to the menu; saving happens here.
KeyAction actOnKey(ConfigProgram& config, const std::string& key);

// screen.cpp — the colours, and the page drawn and shown as one frame.
void setConfigColours(ConfigProgram& config);
void showScreen(ConfigProgram& config);

// config.cpp
[[noreturn]] void startConfig(ConfigProgram& config);
[[noreturn]] void leaveConfig(ConfigProgram& config);
