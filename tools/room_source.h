#pragma once
// Room and level sources: a room is drawn as a map of 32 × 20 cells of 10 pixels, with
// its pictures, pick-ups, baddies and edge openings named in plain lines; the builder
// writes them through the shared room and level writers.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shared/level_file.h"
#include "shared/room_file.h"

// What a room file holds, in the game's terms.
inline constexpr int MUSIC_PERIOD_AUTO = -1;

struct RoomData {
    std::string backdrop;
    std::string music;
    int musicPeriod = 0;
    std::vector<GfxEntry> blockImages, coinImages, backImages, energyImages, baddieImages;
    std::vector<PlainObject> blocks, backs;
    std::vector<ValuedObject> coins, energies;
    std::vector<BaddieRecord> baddies;
    std::array<std::vector<EdgeOpening>, 4> edges;  // left, right, up, down
};

// The frame count of each baddie sheet, so a room can number its baddie slots.
using BaddieFrameCounts = std::map<std::string, int>;

RoomData readRoomSource(const std::filesystem::path& file, const BaddieFrameCounts& baddies);
// Every section, even an empty one: a section left out would keep the previous room's
// count over zeroed entries.
RoomFile roomFileOf(const RoomData& room);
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
LevelFile levelFileOf(const LevelData& level);
std::string levelFileText(const LevelData& level);
