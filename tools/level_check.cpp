#include "tools/level_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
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
struct Baddie {
    long startX, startY, moveType, value, leftX, upY, rightX, downY, badType;
};
struct Item {
    long x, y;
};
struct Room {
    std::string name;
    std::vector<Block> blocks;
    std::vector<Opening> edges[4];
    std::vector<Baddie> baddies;
    std::vector<Item> coins, energies;
};

bool overlapsBlock(const Room& room, long x, long y) {
    for (const auto& b : room.blocks)
        if (b.x + 9 > x && x + 16 > b.x && b.y < y + 26 && b.y + 9 > y) return true;
    return false;
}

// The stretch a baddie covers: the box along the axes its way of moving uses, its start
// point along the others.
struct Span {
    long x0, y0, x1, y1;
};
Span pathOf(const Baddie& b) {
    bool alongX = b.moveType == 3 || b.moveType == 4 || b.moveType == 6 || b.moveType == 8;
    bool alongY = b.moveType == 1 || b.moveType == 2 || b.moveType == 6 || b.moveType == 7;
    Span s{b.startX, b.startY, b.startX, b.startY};
    if (alongX) s.x0 = std::min(b.leftX, b.startX), s.x1 = std::max(b.rightX, b.startX);
    if (alongY) s.y0 = std::min(b.upY, b.startY), s.y1 = std::max(b.downY, b.startY);
    return s;
}

// The first baddie that takes something or bars the way and can meet a player standing
// at x, y (the wide test made before every step), or 0.
int baddieMeeting(const Room& room, long x, long y) {
    for (size_t i = 0; i < room.baddies.size(); ++i) {
        const Baddie& b = room.baddies[i];
        if (b.value <= 0 && b.badType != 2) continue;
        Span s = pathOf(b);
        if (s.x1 + 28 > x && s.x0 < x + 30 && s.y0 < y + 30 && s.y1 + 30 > y) return static_cast<int>(i + 1);
    }
    return 0;
}

// Every place a player can get to from the start under the game's movement (gravity,
// the key steps and their clamps, the room crossings), baddies left aside: which rooms
// are entered, which openings crossed and which pick-ups touched.
constexpr long GRID_LO = -16, GRID_W = 340, GRID_H = 236;

struct Flood {
    struct Place {
        size_t room;
        long x, y;
    };
    std::vector<const Room*> rooms;
    std::vector<std::array<long, 4>> neighbour;  // index into rooms per side, or -1
    std::vector<std::vector<uint8_t>> solid, seen;  // bytes: much quicker than bits here
    std::vector<bool> entered;
    std::vector<std::array<std::vector<bool>, 4>> crossed;
    std::vector<std::vector<bool>> coins, energies;
    std::vector<Place> todo;

    static size_t cell(long x, long y) { return static_cast<size_t>((x - GRID_LO) * GRID_H + (y - GRID_LO)); }
    static bool inGrid(long x, long y) { return x >= GRID_LO && x < GRID_LO + GRID_W && y >= GRID_LO && y < GRID_LO + GRID_H; }

    void addRoom(const Room& room) {
        rooms.push_back(&room);
        std::vector<uint8_t> s(static_cast<size_t>(GRID_W * GRID_H), 0);
        for (const auto& b : room.blocks)
            for (long x = b.x - 15; x < b.x + 9; ++x)
                for (long y = b.y - 25; y < b.y + 9; ++y)
                    if (inGrid(x, y)) s[cell(x, y)] = 1;
        solid.push_back(std::move(s));
        seen.emplace_back(static_cast<size_t>(GRID_W * GRID_H), 0);
        entered.push_back(false);
        std::array<std::vector<bool>, 4> c;
        for (int side = 0; side < 4; ++side) c[static_cast<size_t>(side)].assign(room.edges[side].size(), false);
        crossed.push_back(c);
        coins.emplace_back(room.coins.size(), false);
        energies.emplace_back(room.energies.size(), false);
    }

    bool blocked(size_t r, long x, long y) const { return inGrid(x, y) && solid[r][cell(x, y)] != 0; }

    void visit(size_t r, long x, long y) {
        if (!inGrid(x, y) || seen[r][cell(x, y)]) return;
        seen[r][cell(x, y)] = 1;
        entered[r] = true;
        const Room& room = *rooms[r];
        for (size_t i = 0; i < room.coins.size(); ++i) {
            const Item& c = room.coins[i];
            if (c.x + 4 > x && x + 16 > c.x && c.y < y + 26 && c.y + 9 > y) coins[r][i] = true;
        }
        for (size_t i = 0; i < room.energies.size(); ++i) {
            const Item& e = room.energies[i];
            if (e.x + 10 > x && x + 17 > e.x && e.y < y + 17 && e.y + 17 > y) energies[r][i] = true;
        }
        todo.push_back({r, x, y});
    }

    // One step in direction d (0 left, 1 right, 2 up, 3 down, 4 fall); false when it
    // crosses into the next room, which is then visited.
    bool step(size_t r, long& x, long& y, int d, bool& first) {
        const Room& room = *rooms[r];
        struct Test {
            int side;
            bool near;
            long along;
        };
        const Test tests[4] = {{LEFT, x < 2, y}, {UP, y < 5, x}, {RIGHT, x > 290, y}, {DOWN, y > 160, x}};
        for (const auto& t : tests) {
            if (!t.near) continue;
            const auto& edges = room.edges[t.side];
            auto hit = std::find_if(edges.begin(), edges.end(), [&](const Opening& o) { return o.from < t.along && t.along < o.to; });
            if (hit == edges.end()) continue;
            long next = neighbour[r][static_cast<size_t>(t.side)];
            if (d == t.side && next >= 0) {
                crossed[r][static_cast<size_t>(t.side)][static_cast<size_t>(hit - edges.begin())] = true;
                long nx = t.side == LEFT ? 285 : t.side == RIGHT ? 4 : x, ny = t.side == UP ? 169 : t.side == DOWN ? 7 : y;
                visit(static_cast<size_t>(next), nx, ny);
                return false;
            }
            break;
        }
        long px = x, py = y;
        if (d == 4) {
            ++y;
        } else {
            long size[4][2] = {{2, 6}, {2, 6}, {3, 9}, {2, 5}};
            long n = size[d][first ? 0 : 1];
            first = false;
            if (d == LEFT) x -= n;
            if (d == RIGHT) x += n;
            if (d == UP) y -= n;
            if (d == DOWN) y += n;
        }
        if (blocked(r, x, y)) x = px, y = py;
        if (d == LEFT && x < 1) x = 1;
        if (d == RIGHT && x > 295) x = 295;
        if (d == UP && y < -1) y = 0;
        if (d == DOWN && y > 167) y = 160;
        return true;
    }

    void run() {
        // The held keys a player reaches for, as the game takes them in one frame.
        static const std::vector<std::vector<int>> KEYS = {{},           {RIGHT},       {LEFT},      {UP},
                                                           {DOWN},       {RIGHT, UP},   {UP, LEFT},  {LEFT, UP},
                                                           {RIGHT, DOWN}, {DOWN, LEFT}, {LEFT, DOWN}};
        while (!todo.empty()) {
            Place p = todo.back();
            todo.pop_back();
            for (const auto& keys : KEYS) {
                long x = p.x, y = p.y;
                bool first = true, stays = step(p.room, x, y, 4, first);
                first = true;
                if (stays && y > 167) y = 167;
                for (int d : keys)
                    if (stays) stays = step(p.room, x, y, d, first);
                if (stays) visit(p.room, x, y);
            }
        }
    }
};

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
                        if (table == 1) room.coins.push_back({f[0], f[1]});
                        if (table == 3) room.energies.push_back({f[0], f[1]});
                        if (table == 4) {
                            room.baddies.push_back({f[0], f[1], f[2], f[3], f[8], f[9], f[10], f[11], f[12]});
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
                for (long along = lo; along <= hi; ++along) {
                    long x = side == LEFT ? 285 : side == RIGHT ? 4 : along;
                    long y = side == UP ? 169 : side == DOWN ? 7 : along;
                    if (int b = baddieMeeting(next->second, x, y)) {
                        c.problem(room.name, what + " puts the player on the way of baddie " + std::to_string(b) + " of " +
                                                 next->second.name + " at " + std::to_string(x) + "," + std::to_string(y));
                        break;
                    }
                }
            }
        }
    }

    Flood flood;
    std::map<std::pair<long, long>, size_t> index;
    for (const auto& [pos, room] : rooms) {
        index[pos] = flood.rooms.size();
        flood.addRoom(room);
    }
    for (const auto& [pos, at] : index) {
        std::array<long, 4> next{};
        for (int side = 0; side < 4; ++side) {
            auto n = index.find({pos.first + DX[side], pos.second + DY[side]});
            next[static_cast<size_t>(side)] = n == index.end() ? -1 : static_cast<long>(n->second);
        }
        flood.neighbour.push_back(next);
    }
    auto first = index.find({startRoomX, startRoomY});
    if (first == index.end()) return c.problems;
    flood.visit(first->second, startX, startY);
    flood.run();
    for (const auto& [pos, at] : index) {
        const Room& room = *flood.rooms[at];
        if (!flood.entered[at]) {
            c.problem(room.name, "no way from the start leads into this room");
            continue;
        }
        for (int side = 0; side < 4; ++side)
            for (size_t k = 0; k < room.edges[side].size(); ++k)
                if (flood.neighbour[at][static_cast<size_t>(side)] >= 0 && !flood.crossed[at][static_cast<size_t>(side)][k])
                    c.problem(room.name, std::string("the ") + SIDE_NAMES[side] + " opening " + std::to_string(room.edges[side][k].from) +
                                             ".." + std::to_string(room.edges[side][k].to) + " cannot be reached and crossed");
        for (size_t i = 0; i < room.coins.size(); ++i)
            if (!flood.coins[at][i])
                c.problem(room.name, "the cash item at " + std::to_string(room.coins[i].x) + "," + std::to_string(room.coins[i].y) + " is out of reach");
        for (size_t i = 0; i < room.energies.size(); ++i)
            if (!flood.energies[at][i])
                c.problem(room.name, "the energy item at " + std::to_string(room.energies[i].x) + "," + std::to_string(room.energies[i].y) +
                                         " is out of reach");
    }
    return c.problems;
}
