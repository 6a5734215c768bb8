/*
 * Keeps the states of a room's energy items, coins and baddies in one file per room, so they
 * outlast the refilling of the room tables. switchRoom drives it: the room being left is written
 * while its tables and file name are still in place, then the name changes and loadRoom refills
 * the tables. Reading back replaces states only, so it has to come after the room's records are
 * in.
 */
#include "engine/room_state.h"


#include "engine/game.h"
#include "engine/room_loading.h"
#include "platform/dos_path.h"
#include "platform/pc.h"
#include "shared/record_file.h"
#include "shared/room_file.h"
#include "shared/state_file.h"

namespace engine {

namespace {

constexpr const char* STATE_DIR = "temp\\";

template <class T, int N>
StateSection statesOf(RoomTag table, const Table<T, N>& items, int16_t count) {
    StateSection section{table, {}};
    for (int i = 1; i <= count; ++i) section.states.push_back(items.at(i).state);
    return section;
}

// The list counts from 0 and the table from 1, so states[0] goes to entry 1. A list longer than
// the table is cut at N; a shorter one leaves the remaining entries as they were.
template <class T, int N>
void setStates(Table<T, N>& items, const std::vector<int16_t>& states) {
    for (size_t i = 0; i < states.size() && i < static_cast<size_t>(N); ++i)
        items.at(static_cast<int>(i) + 1).state = states[i];
}

}  // namespace

// The mark and the file are guarded separately, so a skipped failure of the first still lets the
// states be written.
void saveRoomState(Game& game) {
    skipOnFailure(game, [&] { game.visited.at(game.previousRoomX).at(game.previousRoomY) = -1; });
    skipOnFailure(game, [&] {
        RecordFile file = openRecordFile(gameFolder(game.pc), STATE_DIR + game.roomFileName, RecordMode::WRITE);
        const RoomContent& room = game.room;
        StateFile state;
        state.sections.push_back(statesOf(RoomTag::ENERGY, room.energyItems, room.energyCount));
        state.sections.push_back(statesOf(RoomTag::COINS, room.coins, room.coinCount));
        state.sections.push_back(statesOf(RoomTag::BADDIES, room.baddies, room.baddieCount));
        writeStateFile(file, state);
        closeRecordFile(file);
    });
}

void readStateSections(Game& game, RecordFile& file) {
    for (const StateSection& section : readStateFile(file, game.policy).sections) {
        RoomContent& room = game.room;
        if (section.table == RoomTag::ENERGY) setStates(room.energyItems, section.states);
        else if (section.table == RoomTag::COINS) setStates(room.coins, section.states);
        else if (section.table == RoomTag::BADDIES) setStates(room.baddies, section.states);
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
    const KeptListings listings(gameFolder(game.pc));
    saveRoomState(game);
    game.roomFileName = roomFileName(game.roomX, game.roomY);
    loadRoom(game);
}

}  // namespace engine
