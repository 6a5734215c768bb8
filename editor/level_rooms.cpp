/*
 * Finds the level being played, shows its map and opens or saves the room at a position the author
 * picks. levelRoom drives the rest in a fixed order: playedLevelName gives the name,
 * readPlayedLevel the data, askPosition a cell and levelRoomFile the file for that cell. The level
 * is read anew on each visit and is not written here.
 */
#include "editor/level_rooms.h"

#include <algorithm>

#include "editor/notices.h"
#include "editor/room_file.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "shared/limits.h"
#include "shared/record_file.h"
#include "shared/room_file.h"

namespace editor {
namespace {

constexpr const char* LEVEL_NAME_FILE = "temp\\null.";
constexpr const char* DEFAULT_LEVEL = "level.dat";

// The start test comes first, so the first room shows as S even when its map cell is 0.
char cellMark(const LevelFile& level, int column, int row) {
    if (column == level.info.startRoomX && row == level.info.startRoomY) return 'S';
    return levelMapCell(level, column, row) != 0 ? 'X' : '.';
}

// The cap at MAP_SIZE keeps the loops and checks below from asking for cells beyond it. A size of
// 0 or less passes through and is turned away in levelRoom.
int columnsOf(const LevelFile& level) { return std::min<int>(level.info.mapWidth, MAP_SIZE); }
int rowsOf(const LevelFile& level) { return std::min<int>(level.info.mapHeight, MAP_SIZE); }

void showMap(Editor& editor, const std::string& name, const LevelFile& level) {
    Pc& pc = editor.pc;
    clearScreenText(pc);
    setTextColour(pc, TEXT_COLOUR);
    locate(pc, 1, 1);
    consolePrint(pc, "Level room of " + name);
    consoleNewLine(pc);
    consolePrint(pc, "rooms in \"" + level.info.roomDir + "\", S the first");
    consoleNewLine(pc);
    consoleNewLine(pc);
    // Three blanks match the row label, which is two places and a space. Columns show their last
    // digit, so column 12 is headed 2.
    std::string header = "   ";
    for (int c = 1; c <= columnsOf(level); ++c) header += static_cast<char>('0' + c % 10);
    consolePrint(pc, header);
    consoleNewLine(pc);
    for (int r = 1; r <= rowsOf(level); ++r) {
        std::string line = (r < 10 ? " " : "") + std::to_string(r) + " ";
        for (int c = 1; c <= columnsOf(level); ++c) line += cellMark(level, c, r);
        consolePrint(pc, line);
        consoleNewLine(pc);
    }
    consoleNewLine(pc);
    presentScreen(pc);
}

// A column and a row of the map, asked again until both lie on it.
void askPosition(Editor& editor, const LevelFile& level, int16_t& column, int16_t& row) {
    // A bad row starts again from the column. The caller must have ruled out an empty map, since
    // no number would pass then and the loop would never end.
    for (;;) {
        column = inputInteger(editor.pc, "map column");
        if (column < 1 || column > columnsOf(level)) continue;
        row = inputInteger(editor.pc, "map row");
        if (row < 1 || row > rowsOf(level)) continue;
        return;
    }
}

}  // namespace

std::string playedLevelName(Editor& editor) {
    std::string name;
    try {
        // name is set only if opening and reading both succeed, so a BasicError leaves it empty
        // and the default applies below.
        RecordFile file = openRecordFile(gameFolder(editor.pc), LEVEL_NAME_FILE, RecordMode::READ);
        name = readText(file);
        closeRecordFile(file);
    } catch (const BasicError&) {
        // As the game takes it: a missing or empty hand-over file means the usual level.
    }
    return name.empty() ? DEFAULT_LEVEL : name;
}

LevelFile readPlayedLevel(Editor& editor, const std::string& name) {
    RecordFile file = openRecordFile(gameFolder(editor.pc), name, RecordMode::READ);
    LevelFile level = readLevelFile(file);
    closeRecordFile(file);
    return level;
}

std::string levelRoomFile(const LevelInfo& level, int column, int row) {
    const bool first = column == level.startRoomX && row == level.startRoomY;
    // The parts are joined as they stand, with no separator added, so roomDir has to bring its
    // own. With the start at 3, 4 that cell takes firstRoomFile and the others take roomFileName.
    return level.roomDir + (first ? level.firstRoomFile : roomFileName(column, row));
}

void levelRoom(Editor& editor) {
    Pc& pc = editor.pc;
    const std::string name = playedLevelName(editor);
    LevelFile level;
    try {
        level = readPlayedLevel(editor, name);
    } catch (const BasicError& failure) {
        setTitleLine(pc, "cannot read the level " + name + ": " + failure.what());
        showNotice(editor, {"Cannot read the level " + name, failure.what(), "", "There is no level to take rooms from."});
        return;
    }
    if (columnsOf(level) < 1 || rowsOf(level) < 1) {
        showNotice(editor, {name, "The level's map holds no room."});
        return;
    }
    showMap(editor, name, level);
    setTitleLine(pc, name + ": which room? S is the first, X a room, . none yet");
    int16_t column = 0, row = 0;
    askPosition(editor, level, column, row);
    const std::string file = levelRoomFile(level.info, column, row);
    consoleNewLine(pc);
    consolePrint(pc, file);
    if (levelMapCell(level, column, row) == 0) consolePrint(pc, " (no room here yet)");
    consoleNewLine(pc);
    for (const char* line : {"1. Open", "2. Save", "0. Back"}) {
        consolePrint(pc, line);
        consoleNewLine(pc);
    }
    presentScreen(pc);
    setTitleLine(pc, file + ": 1 opens it, 2 saves the room there");
    for (;;) {
        const std::string key = inkey(pc);
        if (key == "1") {
            // place follows only an open that worked; either way the screen is left.
            if (openRoomFile(editor, file)) editor.place = RoomPlace{column, row, file};
            return;
        }
        if (key == "2") {
            try {
                // A BasicError from the save jumps past the next line, so place keeps its earlier
                // value.
                saveRoomFile(editor, file);
                editor.place = RoomPlace{column, row, file};
            } catch (const BasicError& failure) {
                setTitleLine(pc, "cannot save " + file + ": " + failure.what());
                showNotice(editor, {"Cannot save " + file, failure.what(), "", "Nothing was saved."});
            }
            return;
        }
        if (key == "0" || key == "\x1b") return;
    }
}

}  // namespace editor
