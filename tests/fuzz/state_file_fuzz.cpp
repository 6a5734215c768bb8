// Random room state files through the shared reader and into the game's tables: a file
// that reads whole under STOP reads the same under SKIP; what SKIP read writes and reads
// back the same; the game sets the state of the entries a section lists and no others.
#include <cstdint>
#include <string>

#include "engine/game.h"
#include "engine/room_state.h"
#include "fuzz_support.h"
#include "shared/record_file.h"
#include "shared/state_file.h"

namespace {

using namespace engine;

constexpr int16_t OLD_STATE = 4242;

template <class T, int N>
void fillStates(Table<T, N>& table) {
    for (T& item : table.items) item.state = OLD_STATE;
}

// The states the sections give each table, in file order, the last word for an entry.
template <class T, int N>
void checkStates(const Table<T, N>& table, RoomTag tag, const StateFile& state) {
    std::vector<int16_t> expected(N + 1, OLD_STATE);
    for (const StateSection& section : state.sections)
        if (section.table == tag)
            for (size_t i = 0; i < section.states.size() && i < static_cast<size_t>(N); ++i) expected[i + 1] = section.states[i];
    for (int i = 0; i <= N; ++i)
        require(table.items[static_cast<size_t>(i)].state == expected[static_cast<size_t>(i)],
                "the game sets the states its sections list, and no others");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Game& game = *new Game(fuzzPc(PROGRAM_ENGINE));
    const std::string data = inputBytes(bytes, size);

    RecordFile skipFile = recordFileFromData(data);
    const StateFile skipped = readStateFile(skipFile, FailurePolicy::SKIP);
    try {
        RecordFile stopFile = recordFileFromData(data);
        require(readStateFile(stopFile, FailurePolicy::STOP) == skipped, "a file read whole reads the same under both policies");
    } catch (const BasicError&) {
    }

    RecordFile out = recordFileInMemory();
    writeStateFile(out, skipped);
    RecordFile back = recordFileFromData(out.data);
    try {
        require(readStateFile(back, FailurePolicy::STOP) == skipped, "what is written reads back as it was");
    } catch (const BasicError&) {
        fuzzFinding("what the writer wrote does not read back");
    }

    game.policy = FailurePolicy::SKIP;
    fillStates(game.room.energyItems);
    fillStates(game.room.coins);
    fillStates(game.room.baddies);
    RecordFile file = recordFileFromData(data);
    readStateSections(game, file);
    checkStates(game.room.energyItems, RoomTag::ENERGY, skipped);
    checkStates(game.room.coins, RoomTag::COINS, skipped);
    checkStates(game.room.baddies, RoomTag::BADDIES, skipped);
    return 0;
}
