#include "engine/room_state.h"

#include <cstdio>

#include "engine/game.h"
#include "engine/room_loading.h"
#include "platform/pc.h"
#include "shared/record_file.h"

namespace {

constexpr const char* STATE_DIR = "temp\\";

template <class T, int N>
void readStates(RecordFile& file, Table<T, N>& table) {
    const int16_t n = readInteger(file);
    for (int i = 1; i <= n; ++i) {
        const int16_t state = readInteger(file);
        if (i <= N) table.at(i).state = state;
    }
}

template <class T, int N>
void writeStates(RecordFile& file, const char* tag, const Table<T, N>& table, int16_t count) {
    writeRecord(file, {std::string(tag)});
    writeRecord(file, {Integer{count}});
    for (int i = 1; i <= count; ++i) writeRecord(file, {Integer{table.at(i).state}});
}

}  // namespace

std::string roomFileNameFor(int column, int row) {
    char name[32];
    std::snprintf(name, sizeof name, "room%02d%02d.dat", column, row);
    return name;
}

void saveRoomState(Game& game) {
    skipOnFailure(game, [&] { game.visited.at(game.previousRoomX).at(game.previousRoomY) = -1; });
    skipOnFailure(game, [&] {
        RecordFile file = openRecordFile(gameFolder(game.pc), STATE_DIR + game.roomFileName, RecordMode::WRITE);
        const RoomContent& room = game.room;
        writeStates(file, "[energy]", room.energyItems, room.energyCount);
        writeStates(file, "[coins]", room.coins, room.coinCount);
        writeStates(file, "[bad]", room.baddies, room.baddieCount);
        closeRecordFile(file);
    });
}

void readStateSections(Game& game, RecordFile& file) {
    while (!atEnd(file)) {
        const size_t before = file.position;
        skipOnFailure(game, [&] {
            const std::string tag = readText(file);
            if (tag == "[energy]") readStates(file, game.room.energyItems);
            else if (tag == "[coins]") readStates(file, game.room.coins);
            else if (tag == "[bad]") readStates(file, game.room.baddies);
        });
        if (file.position == before) return;
    }
}

void restoreRoomState(Game& game) {
    skipOnFailure(game, [&] {
        RecordFile file = openRecordFile(gameFolder(game.pc), STATE_DIR + game.roomFileName, RecordMode::READ);
        readStateSections(game, file);
        closeRecordFile(file);
    });
}

void switchRoom(Game& game) {
    saveRoomState(game);
    game.roomFileName = roomFileNameFor(game.roomX, game.roomY);
    loadRoom(game);
}
