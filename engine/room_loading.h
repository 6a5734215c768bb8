#pragma once
#include <string>

#include "shared/level_file.h"
#include "shared/room_file.h"

struct RecordFile;

namespace engine {

struct Game;
struct RoomContent;

// Clears the room (the counts excepted), reads roomDir + roomFileName, restores the
// saved state of a visited room and builds the background layer.
void loadRoom(Game& game);
// Zeroes every table of the room and the shots; the counts are kept, so a room without
// a section inherits the previous room's count over zeroed entries.
void clearRoomContent(Game& game);
// Reads sections until the file has no more data; a section that fails ends where it
// failed and reading goes on with the next item.
void readRoomSections(Game& game, RecordFile& file);
// The file an image list entry of a section loads ("" for a block entry of slot 0).
std::string blockImageFile(const Game& game, const std::string& name, int slot);
std::string imageFileOf(const LevelInfo& level, RoomTag section, const std::string& name, int slot);
void buildBackgroundLayer(Game& game);
void loadBackdrop(Game& game, RecordFile& file);

// The tables a section fills as the game fills them: the count up to the table's size,
// the records read into entries 1.. (cash and energy items present; a record whose
// fieldsRead is short sets only those fields); a section's edge groups into their edges
// (the last opening only its from when the reading ended half way through it). Placing
// the baddies puts each at its start with its first direction and frame.
void setRoomObjects(RoomContent& room, const BlockSection& section, const std::vector<uint8_t>* fieldsRead = nullptr);
void setRoomObjects(RoomContent& room, const CoinSection& section, const std::vector<uint8_t>* fieldsRead = nullptr);
void setRoomObjects(RoomContent& room, const BackSection& section, const std::vector<uint8_t>* fieldsRead = nullptr);
void setRoomObjects(RoomContent& room, const EnergySection& section, const std::vector<uint8_t>* fieldsRead = nullptr);
void setRoomObjects(RoomContent& room, const BaddieSection& section, const std::vector<uint8_t>* fieldsRead = nullptr);
void setRoomEdges(RoomContent& room, const EdgeSection& section, bool endsHalfWay = false);
void placeBaddies(RoomContent& room, bool allKillable);

}  // namespace engine
