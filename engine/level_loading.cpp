#include "engine/level_loading.h"

#include "engine/game.h"
#include "platform/pc.h"
#include "shared/images.h"
#include "shared/record_file.h"

namespace {

void readLevelItems(Game& game, RecordFile& file) {
    LevelInfo& level = game.level;
    readText(file);  // the level text
    level.mapHeight = readInteger(file);
    level.mapWidth = readInteger(file);
    level.playerStartX = readInteger(file);
    level.playerStartY = readInteger(file);
    level.startEnergy = readInteger(file);
    readInteger(file);  // spare number
    level.startRoomX = readInteger(file);
    level.startRoomY = readInteger(file);
    level.tileDir = readText(file);
    readText(file);  // spare text
    level.spriteDir = readText(file);
    level.musicDir = readText(file);
    level.backdropDir = readText(file);
    level.roomDir = readText(file);
    level.firstRoomFile = readText(file);

    game.player.x = level.playerStartX;
    game.player.y = level.playerStartY;
    game.energy = level.startEnergy;
    game.roomX = level.startRoomX;
    game.roomY = level.startRoomY;
    game.roomFileName = level.firstRoomFile;
}

// Map cells beyond the grid are read and dropped so a too-large size cannot write past it.
void readLevelMap(Game& game, RecordFile& file) {
    game.roomMap = MapGrid{};
    for (int y = 1; y <= game.level.mapHeight; ++y)
        for (int x = 1; x <= game.level.mapWidth; ++x) {
            const int16_t cell = readInteger(file);
            if (x <= MAP_SIZE && y <= MAP_SIZE) game.roomMap.at(x).at(y) = cell != 0 ? -1 : 0;
        }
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
        readLevelItems(game, file);
        readLevelMap(game, file);
        closeRecordFile(file);
    });
    game.visited = MapGrid{};
    const std::string& dir = game.level.spriteDir;
    skipOnFailure(game, [&] { loadImageFile(gameFolder(game.pc), game.playerImages, 1, dir + "char."); });
    skipOnFailure(game, [&] { loadImageFile(gameFolder(game.pc), game.shotImages, 1, dir + "shot."); });
    skipOnFailure(game, [&] { loadImageFile(gameFolder(game.pc), game.sparkleImages, 1, dir + "shiny."); });
}
