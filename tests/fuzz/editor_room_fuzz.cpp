// Random room files through the editor's own reading: it fills no slot past its table,
// and a room it read whole, saved as the editor saves it, reads back to the same objects
// (in slot order, from slot 1), the same music period, backdrop and edges.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/room_file.h"
#include "fuzz_support.h"
#include "fuzz_text.h"
#include "shared/record_file.h"

namespace {

using namespace editor;

// The objects in use, in slot order, as numbers.
template <class T, int N>
std::vector<std::vector<int16_t>> inUse(const Table<T, N>& table) {
    std::vector<std::vector<int16_t>> objects;
    for (int i = 1; i <= N; ++i) {
        const T& o = table.at(i);
        if (!o.inUse) continue;
        if constexpr (requires { o.startX; })
            objects.push_back({o.startX, o.startY, o.moveType, o.value, o.killable, o.shoots, o.firstFrame, o.frameSpan,
                               o.leftX, o.upY, o.rightX, o.downY, o.badType, o.delay, o.speed});
        else if constexpr (requires { o.value; })
            objects.push_back({o.x, o.y, o.kind, o.value});
        else
            objects.push_back({o.x, o.y, o.kind});
    }
    return objects;
}

std::vector<std::vector<std::vector<int16_t>>> objectsOf(const EditorRoom& room) {
    return {inUse(room.blocks), inUse(room.backItems), inUse(room.coins), inUse(room.energyItems), inUse(room.baddies)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Editor& editor = *new Editor(fuzzPc(PROGRAM_ROOM));
    const std::string data = inputBytes(bytes, size);
    editor.room = EditorRoom{};
    RecordFile file = recordFileFromData(data);
    bool backdropRead = false;
    try {
        readRoomInto(editor, file, editor.room, backdropRead);
    } catch (const BasicError&) {
        return 0;
    }
    if (holdsNul(data)) return 0;
    RecordFile out = recordFileInMemory();
    writeRoomFile(out, roomFileOf(editor));
    EditorRoom back;
    RecordFile again = recordFileFromData(out.data);
    try {
        readRoomInto(editor, again, back, backdropRead);
    } catch (const BasicError&) {
        fuzzFinding("what the editor saved does not read back");
    }
    require(objectsOf(back) == objectsOf(editor.room), "a room saved reads back to the same objects");
    require(back.musicPeriod == editor.room.musicPeriod, "a room saved keeps its music's period");
    require(back.backdropName == asWritten(editor.room.backdropName), "a room saved keeps its backdrop");
    require(back.hasEdges == editor.room.hasEdges, "a room saved keeps its edges");
    return 0;
}
