#include "engine/level_loading.h"

#include "engine/game.h"
#include "platform/pc.h"
#include "shared/images.h"
#include "shared/level_file.h"
#include "shared/record_file.h"

namespace engine {

namespace {

void startAt(Game& game) {
    const LevelInfo& level = game.level;
    game.player.x = level.playerStartX;
    game.player.y = level.playerStartY;
    game.energy = level.startEnergy;
    game.roomX = level.startRoomX;
    game.roomY = level.startRoomY;
    game.roomFileName = level.firstRoomFile;
}

// Cells beyond the grid were read and are dropped, so a too-large size cannot write past it.
void setMap(Game& game, const LevelFile& file) {
    for (int y = 1; y <= game.level.mapHeight && y <= MAP_SIZE; ++y)
        for (int x = 1; x <= game.level.mapWidth && x <= MAP_SIZE; ++x)
            game.roomMap.at(x).at(y) = levelMapCell(file, x, y) != 0 ? -1 : 0;
}

// What was read before a failure counts, as each item is read into the level: the start
// is set once the sixteen items are read, and the map cells read so far are kept.
void readLevel(Game& game, RecordFile& file) {
    LevelFile level;
    level.info = game.level;
    try {
        readLevelItems(file, level);
    } catch (const BasicError&) {
        game.level = level.info;
        throw;
    }
    game.level = level.info;
    startAt(game);
    game.roomMap = MapGrid{};
    try {
        readLevelMap(file, level);
    } catch (const BasicError&) {
        setMap(game, level);
        throw;
    }
    setMap(game, level);
}

}  // namespace

bool roomExists(const Game& game, int column, int row) {
    if (column < 1 || row < 1 || column > game.level.mapWidth || row > game.level.mapHeight) return false;
    if (column > MAP_SIZE || row > MAP_SIZE) return false;
    return game.roomMap.at(column).at(row) != 0;
}

std::string readLevelFileName(Game& game) {
    std::string name;
    skipOnFailure(game, [&] {
        RecordFile file = openRecordFile(gameFolder(game.pc), "temp\\null.", RecordMode::READ);
        name = readText(file);
        closeRecordFile(file);
    });
    return name.empty() ? "level.dat" : name;
}

void loadLevel(Game& game, const std::string& levelFileName) {
    skipOnFailure(game, [&] {
        RecordFile file = openRecordFile(gameFolder(game.pc), levelFileName, RecordMode::READ);
        readLevel(game, file);
        closeRecordFile(file);
    });
    game.visited = MapGrid{};
    const std::string& dir = game.level.spriteDir;
    skipOnFailure(game, [&] { loadImageFile(gameFolder(game.pc), game.playerImages, 1, dir + "char."); });
    skipOnFailure(game, [&] { loadImageFile(gameFolder(game.pc), game.shotImages, 1, dir + "shot."); });
    skipOnFailure(game, [&] { loadImageFile(gameFolder(game.pc), game.sparkleImages, 1, dir + "shiny."); });
}

}  // namespace engine
