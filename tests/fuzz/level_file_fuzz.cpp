// Random level files: reading ends within the file whatever the map's size says, and a
// level read whole writes and reads back the same (texts as written, the map's cells as
// the level holds them).
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "fuzz_text.h"
#include "shared/level_file.h"
#include "shared/record_file.h"

namespace {

LevelFile normalised(LevelFile level) {
    LevelInfo& info = level.info;
    for (std::string* text : {&level.levelText, &level.spareText, &info.tileDir, &info.spriteDir, &info.musicDir,
                              &info.backdropDir, &info.roomDir, &info.firstRoomFile})
        *text = asWritten(*text);
    std::vector<int16_t> cells;
    for (int y = 1; y <= info.mapHeight; ++y)
        for (int x = 1; x <= info.mapWidth; ++x) cells.push_back(levelMapCell(level, x, y));
    level.map = cells;
    return level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string data = inputBytes(bytes, size);
    RecordFile file = recordFileFromData(data);
    LevelFile level;
    try {
        readLevelItems(file, level);
        readLevelMap(file, level);
    } catch (const BasicError&) {
        require(level.map.size() <= data.size(), "no more map cells than the file has items");
        return 0;
    }
    if (holdsNul(data)) return 0;
    RecordFile out = recordFileInMemory();
    writeLevelFile(out, level);
    RecordFile back = recordFileFromData(out.data);
    try {
        require(readLevelFile(back) == normalised(level), "a level written reads back as it was");
    } catch (const BasicError&) {
        fuzzFinding("what the writer wrote does not read back");
    }
    return 0;
}
