#pragma once
#include <string>

struct RecordFile;

namespace engine {

struct Game;

// Marks the room being left visited and writes its states to "temp\" + roomFileName.
void saveRoomState(Game& game);
// Reads "temp\" + roomFileName over the states of the loaded room.
void restoreRoomState(Game& game);
void readStateSections(Game& game, RecordFile& file);
// Saves the room being left and loads the one at (roomX, roomY).
void switchRoom(Game& game);

}  // namespace engine
