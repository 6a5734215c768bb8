// Random room files through the shared reader under both policies: a file that reads
// whole under STOP reads the same under SKIP; whatever SKIP read, the writer writes and
// the reader reads back the same (counts as the records there are, texts as written),
// and writing that again gives the same bytes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "fuzz_text.h"
#include "shared/record_file.h"
#include "shared/room_file.h"

namespace {

struct AsWritten {
    template <class S>
    void objects(S& s) {
        s.count = static_cast<int16_t>(s.objects.size());
        for (GfxEntry& image : s.images) image.name = asWritten(image.name);
    }
    void operator()(BackdropSection& s) { s.name = asWritten(s.name); }
    void operator()(MusicSection& s) { s.name = asWritten(s.name); }
    void operator()(BlockSection& s) { objects(s); }
    void operator()(CoinSection& s) { objects(s); }
    void operator()(BackSection& s) { objects(s); }
    void operator()(EnergySection& s) { objects(s); }
    void operator()(BaddieSection& s) { objects(s); }
    void operator()(EdgeSection& s) {
        for (EdgeGroup& group : s.groups) {
            group.name = asWritten(group.name);
            if (edgeOfGroupName(group.name) == 0) group.openings.clear();
            group.count = static_cast<int16_t>(group.openings.size());
        }
    }
};

RoomFile normalised(RoomFile room) {
    for (RoomSection& section : room.sections) std::visit(AsWritten{}, section);
    return room;
}

std::string written(const RoomFile& room) {
    RecordFile out = recordFileInMemory();
    writeRoomFile(out, room);
    return out.data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string data = inputBytes(bytes, size);
    RecordFile skipFile = recordFileFromData(data);
    const RoomFile skipped = readRoomFile(skipFile, FailurePolicy::SKIP);
    require(skipFile.position <= data.size(), "the reader stays inside the file");

    try {
        RecordFile stopFile = recordFileFromData(data);
        const RoomFile whole = readRoomFile(stopFile, FailurePolicy::STOP);
        require(whole == skipped, "a file read whole reads the same under both policies");
    } catch (const BasicError&) {
    }

    if (holdsNul(data)) return 0;
    const std::string out = written(skipped);
    RecordFile back = recordFileFromData(out);
    RoomFile again;
    try {
        again = readRoomFile(back, FailurePolicy::STOP);
    } catch (const BasicError&) {
        fuzzFinding("what the writer wrote does not read back");
    }
    require(again == normalised(skipped), "what is written reads back as it was");
    require(written(again) == out, "writing what was read back gives the same bytes");
    return 0;
}
