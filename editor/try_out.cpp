/*
 * Hands the editor's room to the game and picks the session up again afterwards. tryRoom loops
 * over keys on a preview drawn by showTry; Enter goes to prepareTry, which saves the room, then
 * the session, then the request to play, before the game replaces this program. What the editor
 * needs later therefore travels through files, not memory. At the next start resumeAfterTry looks
 * for the game's answer, reads the session back into the Editor and reloads the pictures.
 */
#include "editor/try_out.h"

#include <algorithm>
#include <functional>

#include "editor/blitters.h"
#include "editor/browsers.h"
#include "editor/canvas.h"
#include "editor/catalogue.h"
#include "editor/edges.h"
#include "editor/level_rooms.h"
#include "editor/menus.h"
#include "editor/notices.h"
#include "editor/room_file.h"
#include "editor/session_file.h"
#include "editor/title_lines.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "shared/images.h"
#include "shared/record_file.h"
#include "shared/try_file.h"

namespace editor {
namespace {

constexpr const char* GAME_PROGRAM = "data.dat";
constexpr int PLAYER_WIDTH = 16, PLAYER_HEIGHT = 26;
// The game's limits of the player's position (its clamps after a step).
constexpr int PLAYER_LEFT = 1, PLAYER_RIGHT = 295, PLAYER_TOP = 0, PLAYER_FLOOR = 167;
constexpr int STANDING_FRAME = 11;  // facing left, as the game starts the player

// The player's standing picture from the level's sprites, as editor image bytes; empty
// when the level has none.
std::vector<uint8_t> playerPicture(Editor& editor, const LevelInfo& level) {
    // The table lives only for this call, apart from the editor's own image tables. A failed load
    // gives an empty vector, which showTry takes as the sign to draw an outline instead.
    SlotTable frames = makeSlotTable(SLOT_WORDS_SPRITE, PLAYER_FRAMES);
    try {
        loadImageFile(gameFolder(editor.pc), frames, 1, level.spriteDir + "char.");
    } catch (const BasicError&) {
        return {};
    }
    std::vector<uint8_t> bytes;
    // slotImage may hand back more than one picture, from the slot to the end of the table, hence
    // the cut to one sprite's words. Each word is split low byte first: 0x1234 becomes 0x34, 0x12.
    for (uint16_t w : slotImage(frames, STANDING_FRAME).first(SLOT_WORDS_SPRITE)) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

struct TryPlan {
    std::string levelName;
    LevelFile level;
    int16_t column = 0, row = 0;
    std::string file;
};

// Composes the room afresh on each call, so the player's previous position leaves no trace. The
// sprite goes into the work picture before the copy; the outline and the text go straight to the
// screen and must come after it, or the copy would cover them.
void showTry(Editor& editor, const TryPlan& plan, const std::vector<uint8_t>& player, int x, int y) {
    composeRoom(editor);
    drawEdgeMarks(editor.workPicture.data(), editor.room);
    if (!player.empty()) putSprite(editor.workPicture.data(), player, x, y, 0);
    copyToScreenInRetrace(editor, editor.workPicture.data());
    if (player.empty()) drawOutline(screenPixels(editor.pc), x, y, PLAYER_WIDTH, PLAYER_HEIGHT, OUTLINE_COLOUR);
    Pc& pc = editor.pc;
    setTextColour(pc, TEXT_COLOUR);
    // Across the middle of the room, so that its border with the edge marks stays in view.
    locate(pc, 12, 2);
    consolePrint(pc, "Try it: Enter plays, Escape goes back");
    locate(pc, 13, 2);
    consolePrint(pc, "8 2 4 6 move the player, L: the start");
    presentScreen(pc);
    const bool atStart = x == plan.level.info.playerStartX && y == plan.level.info.playerStartY;
    setTitleLine(pc, "try " + plan.file + " as room " + std::to_string(plan.column) + "," + std::to_string(plan.row) +
                         " of " + plan.levelName + ": player at " + std::to_string(x) + "," + std::to_string(y) +
                         (atStart ? " (the level's start)" : ""));
}

void writeRecords(Editor& editor, const char* dosName, const std::function<void(RecordFile&)>& write) {
    RecordFile file = openRecordFile(gameFolder(editor.pc), dosName, RecordMode::WRITE);
    write(file);
    closeRecordFile(file);
}

// Saves the room and leaves the two files of the hand-over; false (said on the
// screen) when one cannot be written.
bool prepareTry(Editor& editor, const TryPlan& plan, int16_t x, int16_t y) {
    try {
        saveRoomFile(editor, plan.file);
    } catch (const BasicError& failure) {
        showNotice(editor, {"Cannot save " + plan.file, failure.what(), "", "Nothing was saved, nothing tried."});
        return false;
    }
    // Set before writeSession is given the Editor. The next tryRoom on this Editor starts from
    // here, even when the files below cannot be written.
    editor.tryX = x;
    editor.tryY = y;
    try {
        makeDosDirectory(gameFolder(editor.pc), "temp\\");
        writeRecords(editor, SESSION_FILE, [&](RecordFile& f) { writeSession(f, editor); });
        // Written last, so a failure with the session leaves no new request for the game to find.
        writeRecords(editor, TRY_OUT_FILE,
                     [&](RecordFile& f) { writeTryOut(f, TryOut{plan.file, plan.column, plan.row, x, y}); });
    } catch (const BasicError& failure) {
        showNotice(editor, {"Cannot write in temp\\", failure.what(), "", "The room is saved but cannot be tried."});
        return false;
    }
    return true;
}

// An ending of "ended" in room 3,4 with energy 120 and cash 50 gives "ended in room 3,4, energy
// 120, cash 50".
std::string endingText(const TryBack& back) {
    std::string text = back.ending + " in room " + std::to_string(back.column) + "," + std::to_string(back.row);
    return text + ", energy " + std::to_string(back.energy) + ", cash " + std::to_string(back.cash);
}

}  // namespace

// Steps by 5, and the limit wins over the step: x = 3 with '4' gives max(1, -2) = 1, and y = 165
// with '2' gives min(167, 170) = 167. Other characters change nothing.
void stepTryPosition(int16_t& x, int16_t& y, char digit) {
    switch (digit) {
        case '8': y = static_cast<int16_t>(std::max(PLAYER_TOP, y - 5)); break;
        case '2': y = static_cast<int16_t>(std::min(PLAYER_FLOOR, y + 5)); break;
        case '4': x = static_cast<int16_t>(std::max(PLAYER_LEFT, x - 5)); break;
        case '6': x = static_cast<int16_t>(std::min(PLAYER_RIGHT, x + 5)); break;
        default: break;
    }
}

void tryRoom(Editor& editor) {
    Pc& pc = editor.pc;
    TryPlan plan;
    plan.levelName = playedLevelName(editor);
    try {
        plan.level = readPlayedLevel(editor, plan.levelName);
    } catch (const BasicError& failure) {
        setTitleLine(pc, "cannot read the level " + plan.levelName + ": " + failure.what());
        showNotice(editor, {"Cannot read the level " + plan.levelName, failure.what(), "", "There is no level to try the room in."});
        return;
    }
    const LevelInfo& info = plan.level.info;
    // "test.dat" stands in for the level's first room; a level room stands where it is.
    const bool levelRoom = editor.place.column != 0;
    plan.column = levelRoom ? editor.place.column : info.startRoomX;
    plan.row = levelRoom ? editor.place.row : info.startRoomY;
    plan.file = editor.place.fileName;
    // Checked for both sources of the position, before the preview is drawn or a file written: map
    // positions run from 1 to MAP_SIZE.
    if (plan.column < 1 || plan.column > MAP_SIZE || plan.row < 1 || plan.row > MAP_SIZE) {
        showNotice(editor, {plan.levelName, "The level's first room is off the map."});
        return;
    }
    const std::vector<uint8_t> player = playerPicture(editor, info);
    // A negative tryX or tryY means that no position is remembered, while 0 counts as a real one.
    // Each coordinate is judged by itself.
    int16_t x = editor.tryX >= 0 ? editor.tryX : info.playerStartX;
    int16_t y = editor.tryY >= 0 ? editor.tryY : info.playerStartY;
    showTry(editor, plan, player, x, y);
    for (;;) {
        const std::string key = inkey(pc);
        const char digit = arrowAsDigit(key);
        if (digit == '8' || digit == '2' || digit == '4' || digit == '6') {
            stepTryPosition(x, y, digit);
        } else if (key == "l" || key == "L") {
            x = info.playerStartX;
            y = info.playerStartY;
        } else if (key == "0" || key == "\x1b") {
            return;
        } else if (key == "\r") {
            // On failure prepareTry has already shown its notice, so the try screen is simply
            // left.
            if (!prepareTry(editor, plan, x, y)) return;
            replaceProgram(pc, GAME_PROGRAM, "");
            // Still here: the game could not be started, and must not find the request later.
            for (const char* file : {TRY_OUT_FILE, SESSION_FILE}) {
                // Each file has its own try, so failing to remove the request does not keep the
                // session file from being removed.
                try {
                    removeDosFile(gameFolder(pc), file);
                } catch (const BasicError&) {
                }
            }
            showNotice(editor, {"Cannot start the game " + std::string(GAME_PROGRAM), "", "The room is saved."});
            return;
        } else {
            // With no key or an unknown one the loop polls again without redrawing.
            continue;
        }
        showTry(editor, plan, player, x, y);
    }
}

bool resumeAfterTry(Editor& editor) {
    const GameFolder& folder = gameFolder(editor.pc);
    // The game's answer is the only sign of a return; without it a session file is left untouched.
    if (!dosFileExists(folder, TRY_BACK_FILE)) return false;
    TryBack back;
    try {
        RecordFile file = openRecordFile(folder, TRY_BACK_FILE, RecordMode::READ);
        back = readTryBack(file);
        closeRecordFile(file);
    } catch (const BasicError&) {
        // The result serves only the status text, so an unreadable one does not stop the session
        // from being restored.
        back.ending = "ended";
    }
    try {
        // Removed before the session is read, so that a session that fails does not lead the next
        // start-up here again.
        removeDosFile(folder, TRY_BACK_FILE);
    } catch (const BasicError&) {
    }
    try {
        RecordFile file = openRecordFile(folder, SESSION_FILE, RecordMode::READ);
        readSession(file, editor);
        closeRecordFile(file);
        removeDosFile(folder, SESSION_FILE);
    } catch (const BasicError& failure) {
        // The failure may come after readSession has filled part of the Editor, so these go back
        // to their defaults for the ordinary start-up.
        editor.room = EditorRoom{};
        editor.choice = GraphicsChoice{};
        editor.place = RoomPlace{};
        editor.baddieKind = 0;
        setTitleLine(editor.pc, std::string("the room of the try cannot be read back: ") + failure.what());
        return false;
    }
    editor.workPicture.fill(0);
    editor.backdropPicture.fill(0);
    loadChosenGraphics(editor);
    GraphicsChoice& g = editor.choice;
    // Counted anew from the kinds, which are numbered from 1: three kinds with 2, 4 and 1 frames
    // give 7.
    g.totalFrames = 0;
    for (int k = 1; k <= g.baddieKindCount; ++k) g.totalFrames += g.baddieKinds.at(k).frameCount;
    if (!editor.shownBackdrop.empty()) {
        try {
            loadBackdropFiles(editor, editor.shownBackdrop);
        } catch (const BasicError&) {
            // A failed backdrop costs only the backdrop: the picture, perhaps partly loaded, is
            // blanked and its name forgotten, and the session still counts as restored.
            editor.backdropPicture.fill(0);
            editor.shownBackdrop.clear();
        }
    }
    editor.lastFileDone = "back from trying " + editor.place.fileName + " (" + endingText(back) + ")";
    return true;
}

}  // namespace editor
