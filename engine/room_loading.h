#pragma once
#include <string>

struct Game;
struct RecordFile;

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
void buildBackgroundLayer(Game& game);
void loadBackdrop(Game& game, RecordFile& file);
