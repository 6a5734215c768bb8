/*
 * Runs one room requested through a file and reports the outcome through another. startTryOut
 * accepts a request only if it could be read, lies on the map and names a room file. From then on
 * roomFileOf gives the tried file at that map position, and the ending functions record where and
 * how the try stopped before the editor replaces the program.
 */
#include "engine/try_out.h"

#include "engine/game.h"
#include "platform/dos.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/record_file.h"

namespace engine {

void startTryOut(Game& game) {
    const GameFolder& folder = gameFolder(game.pc);
    if (!dosFileExists(folder, TRY_OUT_FILE)) return;
    TryOut tryOut;
    const bool read = skipOnFailure(game, [&] {
        RecordFile file = openRecordFile(folder, TRY_OUT_FILE, RecordMode::READ);
        tryOut = readTryOut(file);
        closeRecordFile(file);
    });
    // Taken away at once, so that the next game started from the intro is an ordinary one.
    skipOnFailure(game, [&] { removeDosFile(folder, TRY_OUT_FILE); });
    const bool onTheMap = tryOut.column >= 1 && tryOut.column <= MAP_SIZE && tryOut.row >= 1 && tryOut.row <= MAP_SIZE;
    if (!read || !onTheMap || tryOut.roomFile.empty()) return;
    game.trying = true;
    game.tryOut = tryOut;
    game.roomX = tryOut.column;
    game.roomY = tryOut.row;
    // The level names its first room's file itself; elsewhere the name follows from the position.
    // It is set even though roomFileOf reads the tried file, because room states are saved under
    // it.
    const bool start = tryOut.column == game.level.startRoomX && tryOut.row == game.level.startRoomY;
    game.roomFileName = start ? game.level.firstRoomFile : roomFileName(tryOut.column, tryOut.row);
    game.player.x = tryOut.x;
    game.player.y = tryOut.y;
}

std::string roomFileOf(const Game& game) {
    if (game.trying && game.roomX == game.tryOut.column && game.roomY == game.tryOut.row) return game.tryOut.roomFile;
    return game.level.roomDir + game.roomFileName;
}

void endTryOut(Game& game, const char* ending) {
    const TryBack back{ending, game.roomX, game.roomY, game.energy, game.cash};
    skipOnFailure(game, [&] {
        RecordFile file = openRecordFile(gameFolder(game.pc), TRY_BACK_FILE, RecordMode::WRITE);
        writeTryBack(file, back);
        closeRecordFile(file);
    });
    replaceProgram(game.pc, EDITOR_PROGRAM, "");
}

// Sound, music and kit are shut down before endTryOut, since a successful program replacement does
// not come back to do it.
void endTryOutAtGameOver(Game& game) {
    if (game.soundOn) removeSound(game.pc);
    if (game.musicOn) stopMusic(game.pc, game.music);
    kitClose(game.pc);
    endTryOut(game, TRY_ENDED_BY_GAME_OVER);
    endProgram(game.pc, 0);
}

}  // namespace engine
