// The pages of the menu and the keys over them: Up and Down choose a row, Left and Right
// (or Enter) change its value, Enter opens a page, binds or acts, Escape goes back.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/config.h"

namespace config {

namespace {

// The second character of a two-character key, whose first is a zero; actOnKey compares them.
inline constexpr int SCAN_HOME = 71, SCAN_UP = 72, SCAN_PAGE_UP = 73, SCAN_LEFT = 75, SCAN_RIGHT = 77,
                     SCAN_END = 79, SCAN_DOWN = 80, SCAN_PAGE_DOWN = 81;
// A collected item vanishes through this many sparkle pictures, one pass each per step.
inline constexpr int SPARKLE_PICTURES = 7;
// Turns the passes counted in paceInWords into seconds, one pass a frame.
inline constexpr double FRAMES_A_SECOND = 70;

// Rows are numbered from 1 in this order. The code finds a row by its item through rowOf, so the
// order can change without touching the rest.
const MenuRow MAIN_ROWS[] = {
    {Item::OPEN_GAME, "Game"},         {Item::OPEN_GRAPHICS, "Graphics"},
    {Item::OPEN_KEYBOARD, "Keyboard"}, {Item::OPEN_PAD, "Pad"},
    {Item::SAVE, "Save and go back"},  {Item::LEAVE, "Go back without saving"},
};
const MenuRow GAME_ROWS[] = {
    {Item::SOUND_EFFECTS, "Sound effects"},   {Item::MUSIC, "Music"},
    {Item::EFFECTS_VOLUME, "Effects volume"}, {Item::MUSIC_VOLUME, "Music volume"},
    {Item::PACE, "Pace"},
};
const MenuRow GRAPHICS_ROWS[] = {
    {Item::SCALING, "Scaling"},
    {Item::ASPECT, "4:3 picture"},
    {Item::FULL_SCREEN, "Full screen"},
    {Item::FOCUS_PAUSE, "Pause when away"},
};

// The binding pages: one row a game key, then the defaults back.
template <Item BINDING, Item DEFAULTS>
struct BindingRows {
    MenuRow rows[GAME_KEY_COUNT + 1];
    // Game key i goes to index i - 1, so on these pages the row number equals the game key's
    // number. The last row restores the defaults and keeps gameKey at 0.
    constexpr BindingRows(const char* defaultsLabel) : rows{} {
        for (int i = 1; i <= GAME_KEY_COUNT; ++i) rows[i - 1] = {BINDING, GAME_KEYS[i].action, i};
        rows[GAME_KEY_COUNT] = {DEFAULTS, defaultsLabel};
    }
};
constexpr BindingRows<Item::KEY_BINDING, Item::DEFAULT_KEYS> KEYBOARD_ROWS("The usual keys");
constexpr BindingRows<Item::PAD_BINDING, Item::DEFAULT_PAD> PAD_ROWS("The usual buttons");

struct PageRows {
    const MenuRow* rows;
    int count;
};

// The pointers lead to tables that last as long as the program, so the result can be kept. A new
// page needs a case here, or it shows the main page's rows.
PageRows rowsOf(Page page) {
    switch (page) {
        case Page::GAME: return {GAME_ROWS, static_cast<int>(std::size(GAME_ROWS))};
        case Page::GRAPHICS: return {GRAPHICS_ROWS, static_cast<int>(std::size(GRAPHICS_ROWS))};
        case Page::KEYBOARD: return {KEYBOARD_ROWS.rows, GAME_KEY_COUNT + 1};
        case Page::PAD: return {PAD_ROWS.rows, GAME_KEY_COUNT + 1};
        case Page::MAIN: break;
    }
    return {MAIN_ROWS, static_cast<int>(std::size(MAIN_ROWS))};
}

const char* onOff(bool on) { return on ? "on" : "off"; }

// Falls back to row 1 when the page lacks the item, so the result can always be selected.
int rowOf(Page page, Item item) {
    for (int r = 1; r <= rowCount(page); ++r)
        if (rowAt(page, r).item == item) return r;
    return 1;
}

// The main page's row that opens a page, and the page it opens.
struct Opener {
    Item item;
    Page page;
};
// Read both ways: enter goes from the item to the page, escape from the page back to the row that
// opened it.
constexpr Opener OPENERS[] = {{Item::OPEN_GAME, Page::GAME},
                              {Item::OPEN_GRAPHICS, Page::GRAPHICS},
                              {Item::OPEN_KEYBOARD, Page::KEYBOARD},
                              {Item::OPEN_PAD, Page::PAD}};

// The pace one step down or up, on the steps; a value between steps goes to the nearer
// one in that direction.
int32_t steppedPace(int32_t value, int direction) {
    // In 64 bits, because a timer value read from a file may lie near the top of int32_t, where
    // adding a step would overflow before the clamp.
    int64_t step = PACE_STEP;
    // Rounds down for negative values too: -5000 gives -10000, where integer division would give
    // 0.
    int64_t below = static_cast<int64_t>(std::floor(static_cast<double>(value) / PACE_STEP)) * step;
    // From 25000, left gives 20000 and right 30000. From 20000, which is on a step, left must go a
    // whole step further, to 10000.
    int64_t next = direction < 0 ? (below == value ? below - step : below) : below + step;
    return static_cast<int32_t>(std::clamp<int64_t>(next, 0, MAX_PACE));
}

// Enter goes up a step and round to the start past the top.
int steppedVolume(int volume, int direction) {
    // From 95, Enter gives 100 and then 0. Left and Right below stop at the ends instead.
    if (direction == 0) return volume >= 100 ? 0 : std::min(100, volume + VOLUME_STEP);
    return std::clamp(volume + direction * VOLUME_STEP, 0, 100);
}

Scaling nextScaling(Scaling scaling, int direction) {
    constexpr Scaling ORDER[] = {Scaling::SHARP, Scaling::INTEGER, Scaling::SMOOTH};
    int at = 0;
    for (int i = 0; i < 3; ++i)
        if (ORDER[i] == scaling) at = i;
    // Adding 2 modulo 3 is one step back without a negative index: left from SHARP gives (0 + 2) %
    // 3, SMOOTH. Enter, with direction 0, moves on as Right does.
    return ORDER[(at + (direction < 0 ? 2 : 1)) % 3];
}

// The result tells the callers whether to call markChanged. Right on a volume already at 100 thus
// neither marks the settings as changed nor redraws.
template <class T>
bool setTo(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

// Left (-1) or right (+1), or Enter (0), on a row with a value; true when it changed.
bool changeValue(ConfigProgram& config, Item item, int direction) {
    PlayerSettings& p = config.player;
    switch (item) {
        // On is stored as -1 and off as 0, but any value other than 0 counts as on and is switched
        // to 0. The type is spelled out because the conditional yields an int, which would clash
        // with the field's type in deduction.
        case Item::SOUND_EFFECTS: return setTo<int16_t>(config.game.soundOn, config.game.soundOn != 0 ? 0 : -1);
        case Item::MUSIC: return setTo<int16_t>(config.game.musicOn, config.game.musicOn != 0 ? 0 : -1);
        case Item::MUSIC_VOLUME: return setTo(p.musicVolume, steppedVolume(p.musicVolume, direction));
        case Item::EFFECTS_VOLUME: return setTo(p.effectsVolume, steppedVolume(p.effectsVolume, direction));
        case Item::PACE: {
            // Only Enter wraps: from 195000 it goes to 200000 and then to 0, while Right stays at
            // 200000.
            int32_t value = direction == 0 && config.timerValue >= MAX_PACE
                                ? 0
                                : steppedPace(config.timerValue, direction == 0 ? 1 : direction);
            return setTo(config.timerValue, value);
        }
        case Item::SCALING: return setTo(p.scaling, nextScaling(p.scaling, direction));
        case Item::ASPECT: return setTo(p.aspectCorrection, !p.aspectCorrection);
        case Item::FULL_SCREEN: return setTo(p.fullscreen, !p.fullscreen);
        case Item::FOCUS_PAUSE: return setTo(p.pauseOnFocusLoss, !p.pauseOnFocusLoss);
        // Rows that open, save, bind or restore have no value, so Left and Right do nothing on
        // them.
        default: return false;
    }
}

KeyAction escape(ConfigProgram& config) {
    if (config.page != Page::MAIN) {
        // The page is left with the row that opened it chosen, so Enter would open it again.
        Item back = Item::OPEN_GAME;
        for (const Opener& o : OPENERS)
            if (o.page == config.page) back = o.item;
        config.page = Page::MAIN;
        config.selected = rowOf(Page::MAIN, back);
        return KeyAction::REDRAW;
    }
    // The first Escape with unsaved changes only warns, and moves to the save row so that Enter
    // saves. The warning holds while the player moves about the menu; a further change takes it
    // back through markChanged.
    if (config.changed && !config.leaveWarned) {
        config.leaveWarned = true;
        config.selected = rowOf(Page::MAIN, Item::SAVE);
        addNote(config, "Not saved yet: Escape again leaves.");
        return KeyAction::REDRAW;
    }
    return KeyAction::LEAVE;
}

// The bindings of one kind back to the usual ones; the other kind stays as it is.
bool restoreDefaults(ConfigProgram& config, Item item) {
    const PlayerSettings defaults = defaultPlayerSettings();
    // Only the two defaults items come here; any other would restore the pad.
    if (item == Item::DEFAULT_KEYS) return setTo(config.player.keys, defaults.keys);
    return setTo(config.player.pad, defaults.pad);
}

// Tries the rows that open a page first, then those that act; what is left is a row with a value,
// changed with direction 0.
KeyAction enter(ConfigProgram& config, Item item) {
    for (const Opener& o : OPENERS) {
        if (o.item != item) continue;
        config.page = o.page;
        config.selected = 1;
        return KeyAction::REDRAW;
    }
    switch (item) {
        // If a file could not be written the menu stays, so the player can read the notes and try
        // again.
        case Item::SAVE: return saveSettingsFiles(config) ? KeyAction::LEAVE : KeyAction::REDRAW;
        // Chosen by name, so it leaves at once even with unsaved changes; only Escape asks.
        case Item::LEAVE: return KeyAction::LEAVE;
        case Item::KEY_BINDING: startCapture(config, Capture::KEY); return KeyAction::REDRAW;
        case Item::PAD_BINDING: startCapture(config, Capture::PAD); return KeyAction::REDRAW;
        case Item::DEFAULT_KEYS:
        case Item::DEFAULT_PAD: return restoreDefaults(config, item) ? markChanged(config) : KeyAction::NONE;
        default: break;
    }
    return changeValue(config, item, 0) ? markChanged(config) : KeyAction::NONE;
}

std::string volumeText(int volume) {
    // The clamp keeps both lengths between 0 and 10, since a negative one would turn into a huge
    // size_t. 75 gives 7 filled and 3 empty cells; the number after them is the stored one, even
    // outside the range.
    int filled = std::clamp(volume, 0, 100) / VOLUME_STEP;
    return std::string(static_cast<size_t>(filled), '\xDB') + std::string(static_cast<size_t>(10 - filled), '\xB0') +
           " " + std::to_string(volume);
}

const char* scalingName(Scaling scaling) {
    switch (scaling) {
        case Scaling::INTEGER: return "whole steps";
        case Scaling::SMOOTH: return "smooth";
        case Scaling::SHARP: break;
    }
    return "sharp";
}

}  // namespace

int rowCount(Page page) { return rowsOf(page).count; }

MenuRow rowAt(Page page, int row) {
    PageRows rows = rowsOf(page);
    // Rows count from 1, so 0 and count + 1 are both refused before the table is indexed.
    if (row < 1 || row > rows.count) fail(ERR_SUBSCRIPT);
    return rows.rows[row - 1];
}

// Relies on selected fitting the page, which is why enter and escape set it whenever they change
// the page.
MenuRow chosenRow(const ConfigProgram& config) { return rowAt(config.page, config.selected); }

// Returns REDRAW so that a caller can mark the change and answer in one step.
KeyAction markChanged(ConfigProgram& config) {
    config.changed = true;
    config.leaveWarned = false;
    return KeyAction::REDRAW;
}

std::string valueText(const ConfigProgram& config, const MenuRow& row) {
    const PlayerSettings& p = config.player;
    switch (row.item) {
        case Item::SOUND_EFFECTS: return onOff(config.game.soundOn != 0);
        case Item::MUSIC: return onOff(config.game.musicOn != 0);
        case Item::MUSIC_VOLUME: return volumeText(p.musicVolume);
        case Item::EFFECTS_VOLUME: return volumeText(p.effectsVolume);
        case Item::PACE: return std::to_string(config.timerValue);
        case Item::SCALING: return scalingName(p.scaling);
        case Item::ASPECT: return onOff(p.aspectCorrection);
        case Item::FULL_SCREEN: return onOff(p.fullscreen);
        case Item::FOCUS_PAUSE: return onOff(p.pauseOnFocusLoss);
        case Item::KEY_BINDING: {
            // Looked up afresh from the bindings, so a key taken away by bindKey disappears from
            // its old row without further work.
            std::string keys = keysGiving(p, GAME_KEYS[row.gameKey].scanCode);
            return keys.empty() ? "none" : keys;
        }
        case Item::PAD_BINDING: {
            std::string controls = padControlsGiving(p, GAME_KEYS[row.gameKey].scanCode);
            return controls.empty() ? "none" : controls;
        }
        default: return "";
    }
}

std::string paceInWords(int32_t timerValue) {
    double limit = static_cast<double>(timerValue) / PACE_STEP;
    // A value of 20000 gives a limit of 2, so 3 passes, and 7 * 3 / 70 = 0.3 seconds. 25000 rounds
    // down to the same 3 passes. A negative value still takes one pass, 0.1 seconds.
    double passes = limit < 0 ? 1 : std::floor(limit) + 1;
    double seconds = SPARKLE_PICTURES * passes / FRAMES_A_SECOND;
    char text[32];
    // Whole seconds appear only from 990000 up, which a file can hold but the menu, ending at
    // MAX_PACE, cannot reach.
    std::snprintf(text, sizeof text, seconds < 10 ? "%.1f" : "%.0f", seconds);
    return std::string("Coins and flasks you take sparkle away in ") + text + " seconds; the larger the pace, the slower.";
}

std::string hintText(const ConfigProgram& config, const MenuRow& row) {
    const std::string action = row.gameKey ? GAME_KEYS[row.gameKey].action : "";
    // Tested before the row's own hint, so the prompt replaces it for as long as the capture
    // lasts.
    if (config.capture == Capture::KEY) return "Press the key for " + action + " now. Escape keeps it as it is.";
    if (config.capture == Capture::PAD)
        return "Press the pad's button for " + action + " now. Escape on the keyboard keeps it as it is.";
    // Every Item is named and there is no default, so a compiler that warns about unhandled
    // enumerators will point out a new one.
    switch (row.item) {
        case Item::OPEN_GAME: return "Sound effects, music, their volumes and the pace of the game.";
        case Item::OPEN_GRAPHICS: return "How the game fills the window or the screen.";
        case Item::OPEN_KEYBOARD: return "The keys that walk, climb, fire and quit.";
        case Item::OPEN_PAD: return "The pad's buttons that walk, climb, fire and quit.";
        case Item::SAVE: return "Saves Config.Def, timer.dat and brannoch.cfg, for the title screen and the next game.";
        case Item::SOUND_EFFECTS: return "The sounds of the game: shots, coins, energy and hurts.";
        case Item::MUSIC: return "The music of the title screen and of the rooms.";
        case Item::MUSIC_VOLUME:
        case Item::EFFECTS_VOLUME: return "Left and Right make it quieter or louder.";
        case Item::PACE: return paceInWords(config.timerValue);
        case Item::SCALING:
            return config.player.scaling == Scaling::INTEGER ? "The picture grows in whole steps, with a border."
                   : config.player.scaling == Scaling::SMOOTH ? "The picture fills the window, softened."
                                                               : "The picture fills the window, its pixels sharp.";
        case Item::ASPECT: return "On: the picture is 4:3, as on the screens of its day. Off: square pixels.";
        case Item::FULL_SCREEN: return "Start in full screen. Alt+Enter switches at any time.";
        case Item::FOCUS_PAUSE: return "The game waits while its window is not the one in use.";
        case Item::KEY_BINDING: return "Enter, then press the new key for " + action + ".";
        case Item::PAD_BINDING: return "Enter, then press the pad's new button for " + action + ".";
        case Item::DEFAULT_KEYS: return "Every key as it was at first.";
        case Item::DEFAULT_PAD: return "Every button of the pad as it was at first.";
        case Item::LEAVE: break;
    }
    return "";
}

KeyAction actOnKey(ConfigProgram& config, const std::string& key) {
    // Without a keystroke there is nothing to do, and NONE spares startConfig a redraw on each
    // idle turn of its loop.
    if (key.empty()) return KeyAction::NONE;
    if (key == "\x1b") return escape(config);
    const int rows = rowCount(config.page);
    const Item item = chosenRow(config).item;
    if (key == "\r") return enter(config, item);
    // Past Escape and Enter, only keys of two characters with a leading zero matter; typed letters
    // are ignored.
    if (key.size() != 2 || key[0] != '\0') return KeyAction::NONE;
    int previous = config.selected;
    switch (static_cast<unsigned char>(key[1])) {
        // Up from the first row goes to the last, and Down below wraps the other way.
        case SCAN_UP: config.selected = config.selected > 1 ? config.selected - 1 : rows; break;
        case SCAN_DOWN: config.selected = config.selected < rows ? config.selected + 1 : 1; break;
        case SCAN_HOME: case SCAN_PAGE_UP: config.selected = 1; break;
        case SCAN_END: case SCAN_PAGE_DOWN: config.selected = rows; break;
        case SCAN_LEFT:
        case SCAN_RIGHT:
            // Returns here because the selection stays put: whether to redraw depends on the
            // value, not on the comparison with previous.
            return changeValue(config, item, key[1] == SCAN_LEFT ? -1 : 1) ? markChanged(config) : KeyAction::NONE;
        default: return KeyAction::NONE;
    }
    // Home on the first row, for example, moves nothing and so needs no new frame.
    return config.selected == previous ? KeyAction::NONE : KeyAction::REDRAW;
}

}  // namespace config
