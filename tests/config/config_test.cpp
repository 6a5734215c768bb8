// The settings program's operations in-process: the menu's keys, the pace in words, the
// files read with their defaults and notes, and saving.
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/config.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

using namespace config;
using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

// The variables belong to the whole process and stay set after the test. They are set before the
// PC is created, so that it starts without a window or sound.
PcPtr makeHeadlessPc(const TempDir& folder) {
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "config";
    char* argv[] = {name, nullptr};
    return createPcInFolder(folder.folder(), PROGRAM_CONFIG, 1, argv);
}

// These keys arrive as a zero byte and a scan code, H being 72 and K 75. The length of 2 is
// needed, because a string built from the bare literal would end at the zero and be empty.
const std::string UP("\0H", 2), DOWN("\0P", 2), LEFT("\0K", 2), RIGHT("\0M", 2), HOME("\0G", 2), END("\0O", 2);
const std::string ENTER = "\r", ESCAPE = "\x1b";

class ConfigTest : public ::testing::Test {
protected:
    // The order of these three members matters: the PC is made in the folder and the program holds
    // a reference to the PC, so they are built downwards and destroyed in reverse.
    TempDir folder;
    PcPtr pc = makeHeadlessPc(folder);
    ConfigProgram config{*pc};

    // Rows count from 1, so rowCount of a page is also the number of its last row.
    Item chosen() { return rowAt(config.page, config.selected).item; }
    // The text of one row of cells on the visible screen.
    std::string screenRow(int x, int y, int columns) {
        const uint8_t* screen = screenPixels(*pc);
        // Turns a pixel position into an index of the screen, which is stored row after row. The
        // colour at x 1, handed to readCells below, lies left of the texts these tests read, the
        // first of which starts at x 4.
        PixelAt at = [screen](int px, int py) { return uint32_t{screen[py * SCREEN_WIDTH + px]}; };
        return readCells(at, x, y, columns, at(1, y));
    }
};

TEST_F(ConfigTest, KeysChooseOpenChangeAndGoBack) {
    // The three values are sound, music and a third one that the menu does not change; -1 is on
    // and 0 is off.
    config.game = {-1, -1, 0};
    struct Step {
        std::string key;
        KeyAction action;
        Page page;
        Item item;
    };
    // One run through the menu, where each step starts from the state the last one left, so a step
    // put in between changes what follows. HOME on the first row gives NONE because nothing moves,
    // and Escape on the game page returns to the row that opened it.
    const Step steps[] = {
        {UP, KeyAction::REDRAW, Page::MAIN, Item::LEAVE},  // the rows wrap round
        {DOWN, KeyAction::REDRAW, Page::MAIN, Item::OPEN_GAME},
        {HOME, KeyAction::NONE, Page::MAIN, Item::OPEN_GAME},
        {LEFT, KeyAction::NONE, Page::MAIN, Item::OPEN_GAME},
        {"x", KeyAction::NONE, Page::MAIN, Item::OPEN_GAME},
        {ENTER, KeyAction::REDRAW, Page::GAME, Item::SOUND_EFFECTS},
        {DOWN, KeyAction::REDRAW, Page::GAME, Item::MUSIC},
        {RIGHT, KeyAction::REDRAW, Page::GAME, Item::MUSIC},
        {END, KeyAction::REDRAW, Page::GAME, Item::PACE},
        {ESCAPE, KeyAction::REDRAW, Page::MAIN, Item::OPEN_GAME},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(actOnKey(config, s.key), s.action) << static_cast<int>(s.item);
        EXPECT_EQ(config.page, s.page);
        EXPECT_EQ(chosen(), s.item);
    }
    // The one RIGHT, pressed on the Music row, has switched music off and left sound alone.
    EXPECT_EQ(config.game.musicOn, 0);
    EXPECT_EQ(config.game.soundOn, -1);
    // Changes not saved: the first Escape says so and offers saving, the second leaves.
    EXPECT_EQ(actOnKey(config, ESCAPE), KeyAction::REDRAW);
    EXPECT_EQ(chosen(), Item::SAVE);
    ASSERT_EQ(config.noteCount, 1);
    EXPECT_EQ(actOnKey(config, ESCAPE), KeyAction::LEAVE);
}

TEST_F(ConfigTest, WithNothingChangedEscapeLeavesAtOnce) {
    EXPECT_EQ(actOnKey(config, ESCAPE), KeyAction::LEAVE);
    EXPECT_EQ(config.noteCount, 0);
    // The last row of the main page leaves the program, so Enter there does the same as Escape.
    config.selected = rowCount(Page::MAIN);
    EXPECT_EQ(chosen(), Item::LEAVE);
    EXPECT_EQ(actOnKey(config, ENTER), KeyAction::LEAVE);
}

TEST_F(ConfigTest, OnOffRowsToggleEitherWayAndAnyNonZeroIsOn) {
    config.game = {5, 0, 7};
    config.page = Page::GAME;
    config.selected = 1;
    EXPECT_EQ(valueText(config, {Item::SOUND_EFFECTS, ""}), "on");
    EXPECT_EQ(valueText(config, {Item::MUSIC, ""}), "off");
    // Left, Right and Enter each flip the value. The 5 it starts with counts as on, so the first
    // press gives 0, and switching on again writes -1 and not the old 5.
    const std::pair<std::string, int16_t> toggles[] = {{LEFT, 0}, {RIGHT, -1}, {ENTER, 0}, {ENTER, -1}};
    for (const auto& [key, sound] : toggles) {
        EXPECT_EQ(actOnKey(config, key), KeyAction::REDRAW);
        EXPECT_EQ(config.game.soundOn, sound);
    }
    EXPECT_EQ(config.game.third, 7);
    EXPECT_TRUE(config.changed);
}

TEST_F(ConfigTest, ThePaceStepsAndStaysInItsRange) {
    config.page = Page::GAME;
    config.selected = 5;
    ASSERT_EQ(chosen(), Item::PACE);
    struct Case {
        int32_t from;
        std::string key;
        int32_t to;
    };
    // The pace moves in steps of 10000, and a value between two steps goes to the next one in the
    // key's direction: 25000 becomes 20000 or 30000. Values outside the range come back to its
    // nearer end. Left and Right stop at the ends, while Enter steps up and wraps from MAX_PACE to
    // 0.
    const Case cases[] = {
        {20000, LEFT, 10000},   {20000, RIGHT, 30000},      {25000, LEFT, 20000},    {25000, RIGHT, 30000},
        {0, LEFT, 0},           {MAX_PACE, RIGHT, MAX_PACE}, {-5, RIGHT, 0},          {-5, LEFT, 0},
        {900000, LEFT, MAX_PACE}, {20000, ENTER, 30000},     {MAX_PACE, ENTER, 0},
    };
    for (const Case& c : cases) {
        config.timerValue = c.from;
        config.changed = false;
        KeyAction action = actOnKey(config, c.key);
        EXPECT_EQ(config.timerValue, c.to) << c.from;
        // A key that leaves the value as it was must neither ask for a redraw nor mark the
        // settings as changed, or leaving would warn about nothing.
        EXPECT_EQ(action == KeyAction::REDRAW, c.to != c.from) << c.from;
        EXPECT_EQ(config.changed, c.to != c.from) << c.from;
    }
}

TEST(ConfigWords, ThePaceSaysHowLongASparkleLasts) {
    // The figures fit a tenth of a second for each whole 10000, plus one tenth: 9999 still gives
    // 0.1, 20000 gives 0.3 and 200000 gives 2.1. A negative pace reads like 0.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0.1"}, {9999, "0.1"}, {10000, "0.2"}, {20000, "0.3"}, {-50, "0.1"}, {200000, "2.1"}, {2000000000, "20000"},
    };
    // Searching with the words on both sides keeps a figure such as 0.1 from matching inside a
    // longer number.
    for (const auto& [value, seconds] : cases)
        EXPECT_NE(paceInWords(value).find(std::string(" in ") + seconds + " seconds"), std::string::npos)
            << value << ": " << paceInWords(value);
}

TEST_F(ConfigTest, TheScreenShowsThePageTheValuesAndTheHint) {
    kitInit(*pc, 1, 0);
    config.game = {-1, 0, 0};
    config.timerValue = 20000;
    config.page = Page::GAME;
    config.selected = 5;
    config.changed = true;
    showScreen(config);
    EXPECT_EQ(screenRow(4, 2, 16), "SETTINGS - GAME");
    EXPECT_EQ(screenRow(260, 2, 7), "changed");
    EXPECT_EQ(screenRow(16, 22, 20), "Sound effects");
    EXPECT_EQ(screenRow(176, 22, 4), "on");
    EXPECT_EQ(screenRow(176, 32, 4), "off");
    // The marker stands beside the chosen row. Rows are 10 pixels apart from y 22, so row 5 is at
    // 22 + 4 * 10 = 62.
    EXPECT_EQ(screenRow(4, 62, 1), "\x10");
    EXPECT_EQ(screenRow(16, 62, 5), "Pace");
    EXPECT_EQ(screenRow(176, 62, 6), "20000");
    EXPECT_EQ(screenRow(16, 80, 38), "Coins and flasks you take sparkle away");
}

// Runs the reading in a game folder of these files; gives the values and the notes.
std::string readIn(const std::vector<std::pair<std::string, std::string>>& files) {
    TempDir dir;
    for (const auto& [name, bytes] : files) dir.write(name, bytes);
    // The result is one line: the three game values, the pace, then each note after a bar, as in
    // "-1,-1,0 500 | ...". Notes are numbered from 1.
    return textOf([&] {
        PcPtr pc = makeHeadlessPc(dir);
        ConfigProgram config{*pc};
        readSettingsFiles(config);
        std::string seen = std::to_string(config.game.soundOn) + "," + std::to_string(config.game.musicOn) + "," +
                           std::to_string(config.game.third) + " " + std::to_string(config.timerValue);
        for (int i = 1; i <= config.noteCount; ++i) seen += " | " + config.notes.at(i);
        return seen;
    });
}

TEST(ConfigFiles, MissingOrDamagedFilesStartFromTheDemosValuesAndSaySo) {
    // The name in capitals shows that the file is found whatever its case.
    EXPECT_EQ(readIn({{"CONFIG.DEF", "0,-1,5\r\n"}, {"timer.dat", "1000\r\n"}}), "0,-1,5 1000");
    // Each file falls back on its own, so a missing one costs one note and does not disturb the
    // values of the other. In the next case two values where three are expected count as damage,
    // and the two zeros are not used; 3000000000 does not fit 32 bits.
    EXPECT_EQ(readIn({}), "-1,-1,0 20000 | No Config.Def: sound and music on | No timer.dat: pace 20000");
    EXPECT_EQ(readIn({{"Config.Def", "0,0\r\n"}, {"timer.dat", "3000000000\r\n"}}),
              "-1,-1,0 20000 | Config.Def damaged: sound and music on | timer.dat damaged: pace 20000");
    // The file x inside turns Config.Def into a folder, which is reported like a missing file. The
    // pace is read even without a line end.
    EXPECT_EQ(readIn({{"Config.Def/x", ""}, {"timer.dat", "500"}}), "-1,-1,0 500 | No Config.Def: sound and music on");
}

TEST(ConfigFiles, SavingWritesEachFileAndSaysWhichCouldNotBe) {
    TempDir dir;
    // A folder of that name makes the write of timer.dat fail, while Config.Def can still be
    // written.
    dir.write("timer.dat/blocked", "a folder where the file should be");
    std::string saved = textOf([&] {
        PcPtr pc = makeHeadlessPc(dir);
        ConfigProgram config{*pc};
        config.game = {0, -1, 3};
        config.timerValue = 40000;
        // This note must be gone from the result below: saving starts with an empty list, so what
        // is shown belongs to the last save.
        addNote(config, "an old note");
        bool whole = saveSettingsFiles(config);
        std::string seen = whole ? "saved" : "not saved";
        for (int i = 1; i <= config.noteCount; ++i) seen += " | " + config.notes.at(i);
        return seen;
    });
    EXPECT_EQ(saved, "not saved | timer.dat not saved: Path/File access error");
    // One file that fails does not hold up the other.
    EXPECT_EQ(dir.read("Config.Def"), "0,-1,3\r\n");
}

TEST_F(ConfigTest, NotesKeepTheNewestWhenTheyOverflow) {
    // Two notes too many push out the two oldest, so the list then begins with note 3.
    for (int i = 1; i <= MAX_NOTES + 2; ++i) addNote(config, "note " + std::to_string(i));
    ASSERT_EQ(config.noteCount, MAX_NOTES);
    EXPECT_EQ(config.notes.at(1), "note 3");
    EXPECT_EQ(config.notes.at(MAX_NOTES), "note " + std::to_string(MAX_NOTES + 2));
}

// Binding a game key anew: the key or control pressed gives it, and what gave it before
// gives nothing, or itself when it is no key of the game.
TEST(ConfigBindings, TheNewKeyReplacesTheOld) {
    PlayerSettings p = defaultPlayerSettings();
    // These are PC keyboard scan codes. In p.keys the index is the key pressed and the value is
    // the key the game gets from it.
    const int LEFT_KEY = 75, UP_KEY = 72, A_KEY = 30, SHIFT_KEY = 42, ENTER_KEY = 28;
    struct Step {
        int host, target;
        std::string left, climb, fire;  // the keys that give Left, Up and Enter afterwards
    };
    // The steps build on one set of bindings. In the third, the Up arrow gives Left and so no
    // longer climbs, and nothing does until Enter takes that over in the last step. By then LShift
    // gives Enter, so firing is not lost.
    const Step steps[] = {
        {A_KEY, LEFT_KEY, "A", "Up", "Enter"},
        {LEFT_KEY, LEFT_KEY, "Left", "Up", "Enter"},     // A gives A again
        {UP_KEY, LEFT_KEY, "Up", "", "Enter"},           // the Left arrow, a game key, gives nothing
        {SHIFT_KEY, ENTER_KEY, "Up", "", "LShift"},
        {ENTER_KEY, UP_KEY, "Up", "Enter", "LShift"},
    };
    for (const Step& s : steps) {
        bindKey(p, s.host, s.target);
        EXPECT_EQ(keysGiving(p, LEFT_KEY), s.left) << s.host;
        EXPECT_EQ(keysGiving(p, UP_KEY), s.climb) << s.host;
        EXPECT_EQ(keysGiving(p, ENTER_KEY), s.fire) << s.host;
    }
    // A is no key of the game and gives itself again once it is replaced, while the Left arrow is
    // one and is left with nothing.
    EXPECT_EQ(p.keys[A_KEY], A_KEY);
    EXPECT_EQ(p.keys[LEFT_KEY], KEY_NONE);
    // The pad's controls move the same way; the others keep what they give.
    bindPad(p, PadControl::X, ENTER_KEY);
    EXPECT_EQ(padControlsGiving(p, ENTER_KEY), "X");
    // A gave Enter until X took it over, and a control has no meaning of its own to fall back on.
    EXPECT_EQ(p.pad[static_cast<size_t>(PadControl::A)], KEY_NONE);
    bindPad(p, PadControl::B, LEFT_KEY);
    EXPECT_EQ(padControlsGiving(p, LEFT_KEY), "B");
    // B gave Escape as well, so once it is bound to Left the Back button is the one that remains.
    EXPECT_EQ(padControlsGiving(p, 1), "Back");  // Escape
}

class ConfigCaptureTest : public ConfigTest {
protected:
    void SetUp() override {
        config.page = Page::KEYBOARD;
        config.selected = 1;  // Walk left
    }
    // Takes one waiting keystroke and passes it to the capture, which also looks at the keys held
    // down; an empty keystroke is a normal poll.
    KeyAction poll() { return pollCapture(config, inkey(*pc)); }
};

TEST_F(ConfigCaptureTest, AKeyHeldBeforeCountsOnlyOncePressedAgain) {
    hostKeyDown(*pc, 28, false);  // the Enter that asked for the key
    // The key press also left a keystroke, and that is what opens the capture. Enter is still down
    // at this point.
    ASSERT_EQ(actOnKey(config, inkey(*pc)), KeyAction::REDRAW);
    ASSERT_EQ(config.capture, Capture::KEY);
    // If a held key counted, Enter would bind itself here before the player could choose.
    EXPECT_EQ(poll(), KeyAction::NONE);
    hostKeyUp(*pc, 28);
    EXPECT_EQ(poll(), KeyAction::NONE);
    hostKeyDown(*pc, 30, false);
    EXPECT_EQ(poll(), KeyAction::REDRAW);
    EXPECT_EQ(config.capture, Capture::NONE);
    EXPECT_EQ(keysGiving(config.player, 75), "A");
    EXPECT_TRUE(config.changed);
    // Until A is let go its keystrokes are not the menu's.
    EXPECT_TRUE(stillReleasing(config));
    // The capture is already over at this point, yet the menu has to wait for this release, or the
    // A just bound would act as a menu key too.
    hostKeyUp(*pc, 30);
    EXPECT_FALSE(stillReleasing(config));
}

TEST_F(ConfigCaptureTest, EscapeKeepsTheBindingOnEitherPage) {
    for (Capture capture : {Capture::KEY, Capture::PAD}) {
        startCapture(config, capture);
        hostKeyDown(*pc, 1, false);
        EXPECT_EQ(poll(), KeyAction::REDRAW);
        // Escape has to be let go before the next round, because a key already down when a capture
        // starts is ignored.
        hostKeyUp(*pc, 1);
        EXPECT_EQ(config.capture, Capture::NONE);
        EXPECT_FALSE(config.changed);
        EXPECT_EQ(config.player.keys, defaultPlayerSettings().keys);
        EXPECT_EQ(config.player.pad, defaultPlayerSettings().pad);
    }
}

TEST_F(ConfigCaptureTest, ThePadPageTakesAPadControlAndNoKey) {
    config.page = Page::PAD;
    config.selected = 9;  // Fire
    startCapture(config, Capture::PAD);
    hostKeyDown(*pc, 30, false);
    // Escape is the one key the pad page listens to; A leaves the capture open.
    EXPECT_EQ(poll(), KeyAction::NONE);
    // The pad's B gives Escape through its binding, and is bound, not taken as Escape.
    hostPadButton(*pc, 1, PadControl::B, true);
    EXPECT_EQ(poll(), KeyAction::REDRAW);
    EXPECT_EQ(config.capture, Capture::NONE);
    EXPECT_EQ(padControlsGiving(config.player, 28), "B");
    // Binding a pad control leaves the keyboard's bindings as they were.
    EXPECT_EQ(config.player.keys, defaultPlayerSettings().keys);
    EXPECT_TRUE(stillReleasing(config));
    hostPadButton(*pc, 1, PadControl::B, false);
    EXPECT_FALSE(stillReleasing(config));
    EXPECT_EQ(inkey(*pc), "");  // the keystroke of the press went with it
}

TEST_F(ConfigTest, TheUsualKeysAndButtonsComeBackEachOnItsOwn) {
    bindKey(config.player, 30, 75);
    bindPad(config.player, PadControl::X, 28);
    config.page = Page::KEYBOARD;
    config.selected = rowCount(Page::KEYBOARD);
    EXPECT_EQ(chosen(), Item::DEFAULT_KEYS);
    EXPECT_EQ(actOnKey(config, ENTER), KeyAction::REDRAW);
    EXPECT_EQ(config.player.keys, defaultPlayerSettings().keys);
    EXPECT_EQ(padControlsGiving(config.player, 28), "X");
    // The keys are back to the defaults already, so a second press changes nothing and asks for no
    // redraw.
    EXPECT_EQ(actOnKey(config, ENTER), KeyAction::NONE);
    // The chosen row is kept from the keyboard page, so this relies on the pad page having its own
    // reset at the same row number.
    config.page = Page::PAD;
    EXPECT_EQ(actOnKey(config, ENTER), KeyAction::REDRAW);
    EXPECT_EQ(config.player.pad, defaultPlayerSettings().pad);
}

TEST_F(ConfigTest, VolumesScalingAndSwitchesStep) {
    config.page = Page::GAME;
    config.selected = 4;
    ASSERT_EQ(chosen(), Item::MUSIC_VOLUME);
    // Each press goes on from the last value. Right and Left move by 10 and stop at 100 and 0,
    // while Enter steps up and wraps from 100 to 0.
    const std::pair<std::string, int> volumes[] = {{RIGHT, 100}, {LEFT, 90}, {ENTER, 100}, {ENTER, 0}, {LEFT, 0}};
    for (const auto& [key, volume] : volumes) {
        actOnKey(config, key);
        EXPECT_EQ(config.player.musicVolume, volume);
    }
    // The bar is ten characters wide, and at volume 0 all ten are the same shade character.
    EXPECT_EQ(valueText(config, chosenRow(config)), std::string(10, '\xB0') + " 0");
    config.page = Page::GRAPHICS;
    config.selected = 1;
    // Right runs through the scalings in the order integer, smooth, sharp, and Left goes back one.
    const std::pair<std::string, Scaling> scalings[] = {
        {RIGHT, Scaling::INTEGER}, {RIGHT, Scaling::SMOOTH}, {RIGHT, Scaling::SHARP}, {LEFT, Scaling::SMOOTH}};
    for (const auto& [key, scaling] : scalings) {
        actOnKey(config, key);
        EXPECT_EQ(config.player.scaling, scaling);
    }
    config.selected = 3;
    ASSERT_EQ(chosen(), Item::FULL_SCREEN);
    actOnKey(config, ENTER);
    EXPECT_TRUE(config.player.fullscreen);
}

}  // namespace
