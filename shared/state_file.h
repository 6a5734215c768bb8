#pragma once
// A room's saved state under "temp\": which of its energy items, cash items and baddies
// are still there, in sections like a room file's: a tag, a count, the states.
#include <cstdint>
#include <vector>

#include "platform/error.h"
#include "room_file.h"

struct RecordFile;

struct StateSection {
    RoomTag table = RoomTag::NONE;  // ENERGY, COINS or BADDIES
    std::vector<int16_t> states;    // for entries 1..n
    bool operator==(const StateSection&) const = default;
};

struct StateFile {
    std::vector<StateSection> sections;  // in file order
    bool operator==(const StateFile&) const = default;
};

// Sections until the file has no more data; other items are skipped. Under SKIP a
// section that fails keeps the states read before the failure.
StateFile readStateFile(RecordFile& file, FailurePolicy policy);
// One item per record.
void writeStateFile(RecordFile& file, const StateFile& state);
