// The pages of the menu and the keys over them: Up and Down choose a row, Left and Right
// (or Enter) change its value, Enter opens a page or acts, Escape goes back.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/config.h"

namespace {

inline constexpr int SCAN_HOME = 71, SCAN_UP = 72, SCAN_PAGE_UP = 73, SCAN_LEFT = 75, SCAN_RIGHT = 77,
                     SCAN_END = 79, SCAN_DOWN = 80, SCAN_PAGE_DOWN = 81;
// A collected item vanishes through this many sparkle pictures, one pass each per step.
inline constexpr int SPARKLE_PICTURES = 7;
inline constexpr double FRAMES_A_SECOND = 70;

const MenuRow MAIN_ROWS[] = {
    {Item::OPEN_GAME, "Game"},
    {Item::SAVE, "Save and go back"},
    {Item::LEAVE, "Go back without saving"},
};
const MenuRow GAME_ROWS[] = {
    {Item::SOUND_EFFECTS, "Sound effects"},
    {Item::MUSIC, "Music"},
    {Item::PACE, "Pace"},
};

struct PageRows {
    const MenuRow* rows;
    int count;
};

PageRows rowsOf(Page page) {
    switch (page) {
        case Page::GAME: return {GAME_ROWS, static_cast<int>(std::size(GAME_ROWS))};
        case Page::MAIN: break;
    }
    return {MAIN_ROWS, static_cast<int>(std::size(MAIN_ROWS))};
}

const char* onOff(int16_t flag) { return flag != 0 ? "on" : "off"; }

int rowOf(Page page, Item item) {
    for (int r = 1; r <= rowCount(page); ++r)
        if (rowAt(page, r).item == item) return r;
    return 1;
}

// The pace one step down or up, on the steps; a value between steps goes to the nearer
// one in that direction.
int32_t steppedPace(int32_t value, int direction) {
    int64_t step = PACE_STEP;
    int64_t below = static_cast<int64_t>(std::floor(static_cast<double>(value) / PACE_STEP)) * step;
    int64_t next = direction < 0 ? (below == value ? below - step : below) : below + step;
    return static_cast<int32_t>(std::clamp<int64_t>(next, 0, MAX_PACE));
}

// Left (-1) or right (+1), or Enter (0), on a row with a value; true when it changed.
bool changeValue(ConfigProgram& config, Item item, int direction) {
    switch (item) {
        case Item::SOUND_EFFECTS:
            config.game.soundOn = config.game.soundOn != 0 ? 0 : -1;
            return true;
        case Item::MUSIC:
            config.game.musicOn = config.game.musicOn != 0 ? 0 : -1;
            return true;
        case Item::PACE: {
            int32_t value = direction == 0 && config.timerValue >= MAX_PACE ? 0
                                                                             : steppedPace(config.timerValue, direction == 0 ? 1 : direction);
            if (value == config.timerValue) return false;
            config.timerValue = value;
            return true;
        }
        default: return false;
    }
}

// The row of the main page that opens a page.
Item opener(Page page) {
    switch (page) {
        case Page::GAME: break;
        case Page::MAIN: break;
    }
    return Item::OPEN_GAME;
}

KeyAction markChanged(ConfigProgram& config) {
    config.changed = true;
    config.leaveWarned = false;
    return KeyAction::REDRAW;
}

void openPage(ConfigProgram& config, Page page) {
    config.page = page;
    config.selected = 1;
}

KeyAction escape(ConfigProgram& config) {
    if (config.page != Page::MAIN) {
        config.selected = rowOf(Page::MAIN, opener(config.page));
        config.page = Page::MAIN;
        return KeyAction::REDRAW;
    }
    if (config.changed && !config.leaveWarned) {
        config.leaveWarned = true;
        config.selected = rowOf(Page::MAIN, Item::SAVE);
        addNote(config, "Not saved yet: Escape again leaves.");
        return KeyAction::REDRAW;
    }
    return KeyAction::LEAVE;
}

KeyAction enter(ConfigProgram& config, Item item) {
    switch (item) {
        case Item::OPEN_GAME: openPage(config, Page::GAME); return KeyAction::REDRAW;
        case Item::SAVE: return saveSettingsFiles(config) ? KeyAction::LEAVE : KeyAction::REDRAW;
        case Item::LEAVE: return KeyAction::LEAVE;
        default: break;
    }
    return changeValue(config, item, 0) ? markChanged(config) : KeyAction::NONE;
}

}  // namespace

int rowCount(Page page) { return rowsOf(page).count; }

MenuRow rowAt(Page page, int row) {
    PageRows rows = rowsOf(page);
    if (row < 1 || row > rows.count) fail(ERR_SUBSCRIPT);
    return rows.rows[row - 1];
}

std::string valueText(const ConfigProgram& config, Item item) {
    switch (item) {
        case Item::SOUND_EFFECTS: return onOff(config.game.soundOn);
        case Item::MUSIC: return onOff(config.game.musicOn);
        case Item::PACE: return std::to_string(config.timerValue);
        default: return "";
    }
}

std::string paceInWords(int32_t timerValue) {
    double limit = static_cast<double>(timerValue) / PACE_STEP;
    double passes = limit < 0 ? 1 : std::floor(limit) + 1;
    double seconds = SPARKLE_PICTURES * passes / FRAMES_A_SECOND;
    char text[32];
    std::snprintf(text, sizeof text, seconds < 10 ? "%.1f" : "%.0f", seconds);
    return std::string("Coins and flasks you take sparkle away in ") + text + " seconds; the larger the pace, the slower.";
}

std::string hintText(const ConfigProgram& config, Item item) {
    switch (item) {
        case Item::PACE: return paceInWords(config.timerValue);
        case Item::SOUND_EFFECTS: return "The sounds of the game: shots, coins, energy and hurts.";
        case Item::MUSIC: return "The music of the title screen and of the rooms.";
        case Item::OPEN_GAME: return "Sound effects, music and the pace of the game.";
        case Item::SAVE: return "Saves Config.Def and timer.dat, for the title screen and the next game.";
        default: return "";
    }
}

KeyAction actOnKey(ConfigProgram& config, const std::string& key) {
    if (key.empty()) return KeyAction::NONE;
    if (key == "\x1b") return escape(config);
    const int rows = rowCount(config.page);
    const Item item = rowAt(config.page, config.selected).item;
    if (key == "\r") return enter(config, item);
    if (key.size() != 2 || key[0] != '\0') return KeyAction::NONE;
    int previous = config.selected;
    switch (static_cast<unsigned char>(key[1])) {
        case SCAN_UP: config.selected = config.selected > 1 ? config.selected - 1 : rows; break;
        case SCAN_DOWN: config.selected = config.selected < rows ? config.selected + 1 : 1; break;
        case SCAN_HOME: case SCAN_PAGE_UP: config.selected = 1; break;
        case SCAN_END: case SCAN_PAGE_DOWN: config.selected = rows; break;
        case SCAN_LEFT:
        case SCAN_RIGHT:
            return changeValue(config, item, key[1] == SCAN_LEFT ? -1 : 1) ? markChanged(config) : KeyAction::NONE;
        default: return KeyAction::NONE;
    }
    return config.selected == previous ? KeyAction::NONE : KeyAction::REDRAW;
}
