/*
 * Reads and writes a level description as a flat run of items: sixteen descriptive ones, then the
 * map cells. The cell loop depends on the size among the first sixteen, so readLevelItems has to
 * run before readLevelMap on the same LevelFile. writeLevelFile emits the items in the order the
 * reader takes them, so a change to one side needs the same change on the other.
 */
#include "level_file.h"

#include "record_file.h"

void readLevelItems(RecordFile& file, LevelFile& level) {
    LevelInfo& info = level.info;
    level.levelText = readText(file);
    info.mapHeight = readInteger(file);
    info.mapWidth = readInteger(file);
    info.playerStartX = readInteger(file);
    info.playerStartY = readInteger(file);
    info.startEnergy = readInteger(file);
    level.spareNumber = readInteger(file);
    info.startRoomX = readInteger(file);
    info.startRoomY = readInteger(file);
    info.tileDir = readText(file);
    level.spareText = readText(file);
    info.spriteDir = readText(file);
    info.musicDir = readText(file);
    info.backdropDir = readText(file);
    info.roomDir = readText(file);
    info.firstRoomFile = readText(file);
}

void readLevelMap(RecordFile& file, LevelFile& level) {
    // Cleared so that a second read into the same level replaces its cells. A failure midway
    // leaves the cells read so far, which levelMapCell allows for.
    level.map.clear();
    for (int y = 1; y <= level.info.mapHeight; ++y)
        for (int x = 1; x <= level.info.mapWidth; ++x) level.map.push_back(readInteger(file));
}

LevelFile readLevelFile(RecordFile& file) {
    LevelFile level;
    readLevelItems(file, level);
    readLevelMap(file, level);
    return level;
}

int16_t levelMapCell(const LevelFile& level, int x, int y) {
    const LevelInfo& info = level.info;
    if (x < 1 || y < 1 || x > info.mapWidth || y > info.mapHeight) return 0;
    // Cells lie row after row from index 0: with a width of 10, column 3 of row 2 is at 1 * 10 + 2
    // = 12.
    const size_t at = static_cast<size_t>(y - 1) * static_cast<size_t>(info.mapWidth) + static_cast<size_t>(x - 1);
    return at < level.map.size() ? level.map[at] : 0;
}

void writeLevelFile(RecordFile& file, const LevelFile& level) {
    const LevelInfo& info = level.info;
    writeRecord(file, {level.levelText});
    writeRecord(file, {Integer{info.mapHeight}, Integer{info.mapWidth}});
    writeRecord(file, {Integer{info.playerStartX}, Integer{info.playerStartY}, Integer{info.startEnergy},
                       Integer{level.spareNumber}});
    writeRecord(file, {Integer{info.startRoomX}, Integer{info.startRoomY}});
    writeRecord(file, {info.tileDir, level.spareText, info.spriteDir});
    writeRecord(file, {info.musicDir, info.backdropDir, info.roomDir});
    writeRecord(file, {info.firstRoomFile});
    for (int y = 1; y <= info.mapHeight; ++y) {
        std::vector<RecordItem> row;
        // levelMapCell gives 0 where the map holds too few cells, so a reader still finds height
        // times width of them.
        for (int x = 1; x <= info.mapWidth; ++x) row.emplace_back(std::in_place_type<Integer>, Integer{levelMapCell(level, x, y)});
        writeRecord(file, row);
    }
}
