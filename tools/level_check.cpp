#include "tools/level_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "tools/game_files.h"
#include "tools/image_file.h"
#include "tools/record_items.h"
#include "tools/room_source.h"

namespace fs = std::filesystem;

namespace {

// The engine's limits.
constexpr int MAX_BLOCKS = 200, MAX_COINS = 150, MAX_ENERGY = 100, MAX_BACK = 10, MAX_BADDIES = 10;
constexpr int MAX_OPENINGS = 5, LAST_TILE_SLOT = 10, LAST_BADDIE_SLOT = 20;
enum Side { LEFT, RIGHT, UP, DOWN };
const char* SIDE_NAMES[4] = {"left", "right", "up", "down"};


struct Block {
    long x, y;
};
struct Opening {
    long from, to;
};
struct Room {
    std::string name;
    std::vector<Block> blocks;
    std::vector<Opening> edges[4];
};

bool overlapsBlock(const Room& room, long x, long y) {
    for (const auto& b : room.blocks)
        if (b.x + 9 > x && x + 16 > b.x && b.y < y + 26 && b.y + 9 > y) return true;
    return false;
}

struct Checker {
    fs::path gameDir;
    std::vector<std::string> problems;
    std::string tileDir, spriteDir, roomDir, musicDir, backdropDir;

    void problem(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

    // Loads an image file into a table of slots slot..last of slotWords each and returns
    // the number of frames it fills (0 when it is missing or broken).
    int checkImage(const std::string& where, const std::string& dosName, int slot, int last, int slotWords) {
        auto file = findFile(gameDir, dosName);
        if (!file) {
            problem(where, "image " + dosName + " is missing");
            return 0;
        }
        std::vector<uint8_t> data;
        try {
            data = binaryImageData(readAll(*file));
        } catch (const std::exception& e) {
            problem(where, dosName + ": " + e.what());
            return 0;
        }
        long room = static_cast<long>(last - slot + 1) * slotWords * 2;
        if (slot < 0 || slot > last) {
            problem(where, dosName + " goes into slot " + std::to_string(slot) + ", outside the table");
            return 0;
        }
        if (static_cast<long>(data.size()) > room) problem(where, dosName + " is longer than the rest of its table");
        int frames = 0;
        for (size_t at = 0; at + 4 <= data.size(); at += static_cast<size_t>(slotWords) * 2) {
            long width = (data[at] | (data[at + 1] << 8)) / 8, height = data[at + 2] | (data[at + 3] << 8);
            if (width == 0 || height == 0) break;
            long words = 2 + (width * height + 1) / 2;
            if (words > slotWords)
                problem(where, dosName + " frame " + std::to_string(frames + 1) + " (" + std::to_string(width) + "x" +
                                   std::to_string(height) + ") does not fit a slot of " + std::to_string(slotWords) + " words");
            ++frames;
        }
        if (frames == 0) problem(where, dosName + " holds no image");
        return frames;
    }

    std::optional<Room> readRoom(const std::string& fileName) {
        std::string where = roomDir + fileName;
        auto file = findFile(gameDir, where);
        if (!file) {
            problem(where, "the room file is missing");
            return std::nullopt;
        }
        Room room;
        room.name = where;
        RecordItems r{readAll(*file), 0};
        std::vector<bool> loaded[5];  // blocks, coins, back, energy, baddies
        for (auto& l : loaded) l.assign(LAST_BADDIE_SLOT + 1, false);
        struct Counted {
            int kind;
            int table;
        };
        std::vector<Counted> kinds;
        try {
            while (!r.atEnd()) {
                std::string tag = nextText(r);
                int table = tag == "[blocks]" ? 0 : tag == "[coins]" ? 1 : tag == "[back]" ? 2 : tag == "[energy]" ? 3 : tag == "[bad]" ? 4 : -1;
                if (tag == "[backround]") {
                    std::string name = nextText(r);
                    if (!name.empty()) {
                        for (const auto& p : checkBackdrop(gameDir, backdropDir + name)) problem(where, p);
                    }
                } else if (tag == "[midi]") {
                    std::string name = nextText(r);
                    nextNumber(r);
                    if (!name.empty() && !findFile(gameDir, musicFileName(musicDir + name)))
                        problem(where, "music " + musicFileName(musicDir + name) + " is missing");
                } else if (table >= 0) {
                    static const int WORDS[5] = {405, 105, 11, 405, 1029};
                    static const char* LIMIT_NAMES[5] = {"blocks", "cash items", "back items", "energy items", "baddies"};
                    static const int LIMITS[5] = {MAX_BLOCKS, MAX_COINS, MAX_BACK, MAX_ENERGY, MAX_BADDIES};
                    int last = table == 4 ? LAST_BADDIE_SLOT : LAST_TILE_SLOT;
                    long images = nextNumber(r);
                    for (long i = 0; i < images && i < 100; ++i) {
                        std::string name = nextText(r);
                        int slot = static_cast<int>(nextNumber(r));
                        if (table == 0 && slot == 0) continue;
                        std::string dir = table == 4 ? spriteDir : tileDir;
                        int frames = checkImage(where, dir + name + ".", slot, last, WORDS[table]);
                        for (int f = 0; f < frames && slot + f <= last; ++f) loaded[table][static_cast<size_t>(slot + f)] = true;
                    }
                    long count = nextNumber(r);
                    if (count < 0 || count > LIMITS[table])
                        problem(where, std::to_string(count) + " " + LIMIT_NAMES[table] + ", more than the game's " + std::to_string(LIMITS[table]));
                    int fields = table == 4 ? 15 : (table == 1 || table == 3) ? 4 : 3;
                    for (long i = 0; i < count && i < 1000; ++i) {
                        long f[15] = {};
                        for (int k = 0; k < fields; ++k) f[k] = nextNumber(r);
                        if (table == 0) room.blocks.push_back({f[0], f[1]});
                        if (table == 4) {
                            if (f[2] < 1 || f[2] > 8) problem(where, "baddie " + std::to_string(i + 1) + " has move type " + std::to_string(f[2]));
                            for (long s = f[6]; s <= f[6] + f[7]; ++s)
                                if (s < 1 || s > LAST_BADDIE_SLOT || !loaded[4][static_cast<size_t>(s)]) {
                                    problem(where, "baddie " + std::to_string(i + 1) + " shows frame slot " + std::to_string(s) + ", which holds no image");
                                    break;
                                }
                        } else if (!(table == 0 && f[2] == 0)) {
                            kinds.push_back({static_cast<int>(f[2]), table});
                        }
                    }
                } else if (tag == "[edges]") {
                    for (int g = 0; g < 4; ++g) {
                        std::string name = nextText(r);
                        int side = -1;
                        for (int s = 0; s < 4; ++s)
                            if (name == SIDE_NAMES[s]) side = s;
                        if (side < 0) {
                            problem(where, "edge group '" + name + "' is none of left, right, up, down");
                            continue;
                        }
                        long count = nextNumber(r);
                        if (count < 0 || count > MAX_OPENINGS)
                            problem(where, std::to_string(count) + " openings on the " + name + " edge, more than 5");
                        for (long i = 0; i < count && i < 100; ++i) {
                            long from = nextNumber(r), to = nextNumber(r);
                            room.edges[side].push_back({from, to});
                        }
                    }
                }
            }
        } catch (const std::exception& e) {
            problem(where, std::string("cannot be read to its end: ") + e.what());
        }
        for (const auto& k : kinds)
            if (k.kind < 0 || k.kind > LAST_TILE_SLOT || !loaded[k.table][static_cast<size_t>(k.kind)])
                problem(where, "an object is drawn with image slot " + std::to_string(k.kind) + ", which holds no image");
        return room;
    }
};

}  // namespace

std::vector<std::string> checkLevel(const fs::path& gameDir, const std::string& levelFile) {
    Checker c{gameDir, {}, "", "", "", "", ""};
    auto levelPath = findFile(gameDir, levelFile);
    if (!levelPath) return {levelFile + ": the level file is missing"};
    RecordItems r{readAll(*levelPath), 0};
    long height = 0, width = 0, startX = 0, startY = 0, startRoomX = 0, startRoomY = 0;
    std::string firstRoom;
    std::vector<std::vector<bool>> map(11, std::vector<bool>(11, false));
    try {
        nextText(r);
        height = nextNumber(r);
        width = nextNumber(r);
        startX = nextNumber(r);
        startY = nextNumber(r);
        nextNumber(r);
        nextNumber(r);
        startRoomX = nextNumber(r);
        startRoomY = nextNumber(r);
        c.tileDir = nextText(r);
        nextText(r);
        c.spriteDir = nextText(r);
        c.musicDir = nextText(r);
        c.backdropDir = nextText(r);
        c.roomDir = nextText(r);
        firstRoom = nextText(r);
        if (height < 1 || height > 10 || width < 1 || width > 10) return {levelFile + ": the map is 1..10 rooms wide and high"};
        for (long y = 1; y <= height; ++y)
            for (long x = 1; x <= width; ++x) map[static_cast<size_t>(x)][static_cast<size_t>(y)] = nextNumber(r) != 0;
    } catch (const std::exception& e) {
        return {levelFile + ": cannot be read: " + e.what()};
    }
    for (const std::string* dir : {&c.tileDir, &c.spriteDir, &c.roomDir, &c.musicDir, &c.backdropDir})
        if (!dir->empty() && dir->back() != '\\') c.problem(levelFile, "directory '" + *dir + "' does not end with a backslash");
    if (startRoomX < 1 || startRoomX > width || startRoomY < 1 || startRoomY > height ||
        !map[static_cast<size_t>(startRoomX)][static_cast<size_t>(startRoomY)])
        c.problem(levelFile, "the first room is not on the map");
    else if (lower(firstRoom) != lower(roomFileName(static_cast<int>(startRoomX), static_cast<int>(startRoomY))))
        c.problem(levelFile, "the first room " + firstRoom + " is not named by its map position, so its saved state would be lost");

    c.checkImage("fixed images", c.spriteDir + "char.", 1, 12, 1029);
    c.checkImage("fixed images", c.spriteDir + "shot.", 1, 8, 105);
    c.checkImage("fixed images", c.spriteDir + "shiny.", 1, 7, 105);

    std::map<std::pair<long, long>, Room> rooms;
    for (long y = 1; y <= height; ++y)
        for (long x = 1; x <= width; ++x)
            if (map[static_cast<size_t>(x)][static_cast<size_t>(y)])
                if (auto room = c.readRoom(roomFileName(static_cast<int>(x), static_cast<int>(y)))) rooms[{x, y}] = *room;

    if (auto first = rooms.find({startRoomX, startRoomY}); first != rooms.end() && overlapsBlock(first->second, startX, startY))
        c.problem(first->second.name, "the start position " + std::to_string(startX) + "," + std::to_string(startY) + " is inside a block");

    const long DX[4] = {-1, 1, 0, 0}, DY[4] = {0, 0, -1, 1};
    const int OPPOSITE[4] = {RIGHT, LEFT, DOWN, UP};
    for (const auto& [pos, room] : rooms) {
        for (int side = 0; side < 4; ++side) {
            for (const auto& o : room.edges[side]) {
                std::string what = std::string("the ") + SIDE_NAMES[side] + " opening " + std::to_string(o.from) + ".." + std::to_string(o.to);
                auto next = rooms.find({pos.first + DX[side], pos.second + DY[side]});
                bool onMap = pos.first + DX[side] >= 1 && pos.first + DX[side] <= width && pos.second + DY[side] >= 1 &&
                             pos.second + DY[side] <= height && map[static_cast<size_t>(pos.first + DX[side])][static_cast<size_t>(pos.second + DY[side])];
                if (!onMap) {
                    c.problem(room.name, what + " leads to no room");
                    continue;
                }
                if (next == rooms.end()) continue;  // its file is missing, reported already
                bool back = false;
                for (const auto& b : next->second.edges[OPPOSITE[side]])
                    if (std::max(b.from, o.from) + 1 < std::min(b.to, o.to)) back = true;
                if (!back) c.problem(room.name, what + " has no opening back from " + next->second.name);
                // Where the crossing puts the player, along the whole opening.
                bool horizontal = side == LEFT || side == RIGHT;
                long lo = std::max(o.from + 1, horizontal ? -1L : 1L), hi = std::min(o.to - 1, horizontal ? 167L : 295L);
                for (long along = lo; along <= hi; ++along) {
                    long x = side == LEFT ? 285 : side == RIGHT ? 4 : along;
                    long y = side == UP ? 169 : side == DOWN ? 7 : along;
                    if (overlapsBlock(next->second, x, y)) {
                        c.problem(room.name, what + " puts the player inside a block of " + next->second.name + " at " +
                                                 std::to_string(x) + "," + std::to_string(y));
                        break;
                    }
                }
            }
        }
    }
    return c.problems;
}
