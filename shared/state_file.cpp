/*
 * Converts a room's saved states between a record file and sections in memory, the writer putting
 * out tag, count and states in the order the reader takes them.
 */
#include "state_file.h"

#include "record_file.h"

namespace {

bool holdsStates(RoomTag tag) { return tag == RoomTag::ENERGY || tag == RoomTag::COINS || tag == RoomTag::BADDIES; }

}  // namespace

StateFile readStateFile(RecordFile& file, FailurePolicy policy) {
    StateFile state;
    while (!atEnd(file)) {
        const size_t before = file.position;
        attempt(policy, [&] {
            const RoomTag tag = roomTagOf(readText(file));
            if (!holdsStates(tag)) return;
            // Added before the count is read, so a failure there leaves the tag with no states.
            StateSection& section = state.sections.emplace_back();
            section.table = tag;
            const int16_t n = readInteger(file);
            for (int i = 1; i <= n; ++i) section.states.push_back(readInteger(file));
        });
        // A turn that failed without moving forward would repeat forever under SKIP.
        if (file.position == before) break;
    }
    return state;
}

void writeStateFile(RecordFile& file, const StateFile& state) {
    for (const StateSection& section : state.sections) {
        writeRecord(file, {std::string(roomTagText(section.table))});
        writeRecord(file, {Integer{static_cast<int16_t>(section.states.size())}});
        for (int16_t s : section.states) writeRecord(file, {Integer{s}});
    }
}
