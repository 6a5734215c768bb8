#pragma once
// Room and level sources: a room is drawn as a map of 32 × 20 cells of 10 pixels, with
// its pictures, pick-ups, baddies and edge openings named in plain lines; the builder
// writes the record files the game reads.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shared/room_file.h"

struct RoomImage {
    std::string name;
    int slot = 0;
};
struct RoomObject {
    int x = 0, y = 0, kind = 0, value = 0;
};
struct RoomBaddie {
    int fields[15] = {};  // the record's 15 numbers in file order
};
struct RoomOpening {
    int from = 0, to = 0;
};

// What a room file holds, in the game's terms.
inline constexpr int MUSIC_PERIOD_AUTO = -1;

struct RoomData {
    std::string backdrop;
    std::string music;
    int musicPeriod = 0;
    std::vector<RoomImage> blockImages, coinImages, backImages, energyImages, baddieImages;
    std::vector<RoomObject> blocks, coins, backs, energies;
    std::vector<RoomBaddie> baddies;
    std::vector<RoomOpening> edges[4];  // left, right, up, down
};

// The frame count of each baddie sheet, so a room can number its baddie slots.
using BaddieFrameCounts = std::map<std::string, int>;

RoomData readRoomSource(const std::filesystem::path& file, const BaddieFrameCounts& baddies);
std::string roomFileText(const RoomData& room);

struct LevelData {
    std::string title;
    int mapWidth = 0, mapHeight = 0;
    int startX = 0, startY = 0, startEnergy = 0;
    int startRoomX = 1, startRoomY = 1;
    std::string tileDir, spriteDir, musicDir, backdropDir, roomDir;
    std::vector<std::vector<bool>> rooms;  // [row - 1][column - 1]
};

LevelData readLevelSource(const std::filesystem::path& file);
std::string levelFileText(const LevelData& level);


// A text item in the record form.
std::string quoted(const std::string& text);
