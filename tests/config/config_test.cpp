// The settings program's operations in-process: the menu's keys, the pace in words, the
// files read with their defaults and notes, and saving.
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/config.h"
#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/game_dir.h"
#include "support/screen_text.h"

namespace {

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

PcPtr makeHeadlessPc() {
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "config";
    char* argv[] = {name, nullptr};
    return createPc(PROGRAM_CONFIG, 1, argv);
}

const std::string UP("\0H", 2), DOWN("\0P", 2), LEFT("\0K", 2), RIGHT("\0M", 2), HOME("\0G", 2), END("\0O", 2);
const std::string ENTER = "\r", ESCAPE = "\x1b";

class ConfigTest : public ::testing::Test {
protected:
    PcPtr pc = makeHeadlessPc();
    ConfigProgram config{*pc};

    Item chosen() { return rowAt(config.page, config.selected).item; }
    // The text of one row of cells on the visible screen.
    std::string screenRow(int x, int y, int columns) {
        const uint8_t* screen = screenPixels(*pc);
        PixelAt at = [screen](int px, int py) { return uint32_t{screen[py * SCREEN_WIDTH + px]}; };
        return readCells(at, x, y, columns, at(1, y));
    }
};

TEST_F(ConfigTest, KeysChooseOpenChangeAndGoBack) {
    config.game = {-1, -1, 0};
    struct Step {
        std::string key;
        KeyAction action;
        Page page;
        Item item;
    };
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
    config.selected = rowCount(Page::MAIN);
    EXPECT_EQ(chosen(), Item::LEAVE);
    EXPECT_EQ(actOnKey(config, ENTER), KeyAction::LEAVE);
}

TEST_F(ConfigTest, OnOffRowsToggleEitherWayAndAnyNonZeroIsOn) {
    config.game = {5, 0, 7};
    config.page = Page::GAME;
    config.selected = 1;
    EXPECT_EQ(valueText(config, Item::SOUND_EFFECTS), "on");
    EXPECT_EQ(valueText(config, Item::MUSIC), "off");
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
    config.selected = 3;
    ASSERT_EQ(chosen(), Item::PACE);
    struct Case {
        int32_t from;
        std::string key;
        int32_t to;
    };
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
        EXPECT_EQ(action == KeyAction::REDRAW, c.to != c.from) << c.from;
        EXPECT_EQ(config.changed, c.to != c.from) << c.from;
    }
}

TEST(ConfigWords, ThePaceSaysHowLongASparkleLasts) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0.1"}, {9999, "0.1"}, {10000, "0.2"}, {20000, "0.3"}, {-50, "0.1"}, {200000, "2.1"}, {2000000000, "20000"},
    };
    for (const auto& [value, seconds] : cases)
        EXPECT_NE(paceInWords(value).find(std::string(" in ") + seconds + " seconds"), std::string::npos)
            << value << ": " << paceInWords(value);
}

TEST_F(ConfigTest, TheScreenShowsThePageTheValuesAndTheHint) {
    kitInit(*pc, 1, 0);
    config.game = {-1, 0, 0};
    config.timerValue = 20000;
    config.page = Page::GAME;
    config.selected = 3;
    config.changed = true;
    showScreen(config);
    EXPECT_EQ(screenRow(4, 2, 16), "SETTINGS - GAME");
    EXPECT_EQ(screenRow(260, 2, 7), "changed");
    EXPECT_EQ(screenRow(16, 22, 20), "Sound effects");
    EXPECT_EQ(screenRow(176, 22, 4), "on");
    EXPECT_EQ(screenRow(176, 34, 4), "off");
    EXPECT_EQ(screenRow(4, 46, 1), "\x10");
    EXPECT_EQ(screenRow(16, 46, 5), "Pace");
    EXPECT_EQ(screenRow(176, 46, 6), "20000");
    EXPECT_EQ(screenRow(16, 66, 38), "Coins and flasks you take sparkle away");
}

// Runs the reading in a game folder of these files; gives the values and the notes.
std::string readIn(const std::vector<std::pair<std::string, std::string>>& files) {
    GameDir dir;
    for (const auto& [name, bytes] : files) dir.put(name, bytes);
    return dir.run([] {
        PcPtr pc = makeHeadlessPc();
        ConfigProgram config{*pc};
        readSettingsFiles(config);
        std::string seen = std::to_string(config.game.soundOn) + "," + std::to_string(config.game.musicOn) + "," +
                           std::to_string(config.game.third) + " " + std::to_string(config.timerValue);
        for (int i = 1; i <= config.noteCount; ++i) seen += " | " + config.notes.at(i);
        return seen;
    });
}

TEST(ConfigFiles, MissingOrDamagedFilesStartFromTheDemosValuesAndSaySo) {
    EXPECT_EQ(readIn({{"CONFIG.DEF", "0,-1,5\r\n"}, {"timer.dat", "1000\r\n"}}), "0,-1,5 1000");
    EXPECT_EQ(readIn({}), "-1,-1,0 20000 | No Config.Def: sound and music on | No timer.dat: pace 20000");
    EXPECT_EQ(readIn({{"Config.Def", "0,0\r\n"}, {"timer.dat", "3000000000\r\n"}}),
              "-1,-1,0 20000 | Config.Def damaged: sound and music on | timer.dat damaged: pace 20000");
    EXPECT_EQ(readIn({{"Config.Def/x", ""}, {"timer.dat", "500"}}), "-1,-1,0 500 | No Config.Def: sound and music on");
}

TEST(ConfigFiles, SavingWritesEachFileAndSaysWhichCouldNotBe) {
    GameDir dir;
    dir.put("timer.dat/blocked", "a folder where the file should be");
    std::string saved = dir.run([] {
        PcPtr pc = makeHeadlessPc();
        ConfigProgram config{*pc};
        config.game = {0, -1, 3};
        config.timerValue = 40000;
        addNote(config, "an old note");
        bool whole = saveSettingsFiles(config);
        std::string seen = whole ? "saved" : "not saved";
        for (int i = 1; i <= config.noteCount; ++i) seen += " | " + config.notes.at(i);
        return seen;
    });
    EXPECT_EQ(saved, "not saved | timer.dat not saved: Path/File access error");
    EXPECT_EQ(dir.get("Config.Def"), "0,-1,3\r\n");
}

TEST_F(ConfigTest, NotesKeepTheNewestWhenTheyOverflow) {
    for (int i = 1; i <= MAX_NOTES + 2; ++i) addNote(config, "note " + std::to_string(i));
    ASSERT_EQ(config.noteCount, MAX_NOTES);
    EXPECT_EQ(config.notes.at(1), "note 3");
    EXPECT_EQ(config.notes.at(MAX_NOTES), "note " + std::to_string(MAX_NOTES + 2));
}

}  // namespace
