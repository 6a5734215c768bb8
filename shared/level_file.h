#pragma once
// The level description file: the map's size, where and with how much energy the player
// starts, the folders of every other file, the first room, then the map row after row.
#include <cstdint>
#include <string>
#include <vector>

struct RecordFile;

// What the game keeps of a level.
struct LevelInfo {
    int16_t mapHeight = 0;
    int16_t mapWidth = 0;
    int16_t playerStartX = 0;
    int16_t playerStartY = 0;
    int16_t startEnergy = 0;
    int16_t startRoomX = 0;
    int16_t startRoomY = 0;
    std::string tileDir;
    std::string spriteDir;
    std::string musicDir;
    std::string backdropDir;
    std::string roomDir;
    std::string firstRoomFile;
    bool operator==(const LevelInfo&) const = default;
};

// The whole file: the level text and the two spares are read and dropped by the game.
struct LevelFile {
    std::string levelText;
    LevelInfo info;
    int16_t spareNumber = 0;
    std::string spareText;
    std::vector<int16_t> map;  // mapHeight rows of mapWidth cells; non-zero: a room
    bool operator==(const LevelFile&) const = default;
};

// Items 1 to 16, each set as it is read, so a failure leaves what was read before it.
void readLevelItems(RecordFile& file, LevelFile& level);
// The map's cells, appended as they are read (none for a size below 1).
void readLevelMap(RecordFile& file, LevelFile& level);
LevelFile readLevelFile(RecordFile& file);

// The cell of column x, row y (both from 1); 0 outside the map or past what was read.
int16_t levelMapCell(const LevelFile& level, int x, int y);

// The items in the layout authors write by hand: the size, the start, the first room
// and the folders on lines of their own, then the map a row to a line.
void writeLevelFile(RecordFile& file, const LevelFile& level);
