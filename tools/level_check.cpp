/*
 * Loads a built level into the engine's own room structures and reports what would go wrong in
 * play. Checker first tests the files, tables and image slots of each mapped room; then the
 * openings are compared with those of the neighbouring rooms, and Flood walks from the start
 * position with the engine's own movement functions. What the walk leaves untouched is reported as
 * out of reach, and the places it found also serve for judging how far shots fly. The steps build
 * on each other, since the comparison needs all rooms loaded and the walk needs the links between
 * them.
 */
#include "tools/level_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "engine/baddies.h"
#include "engine/game.h"
#include "engine/movement.h"
#include "engine/room_loading.h"
#include "engine/shots.h"
#include "platform/dos_path.h"
#include "shared/images.h"
#include "shared/level_file.h"
#include "shared/limits.h"
#include "shared/music.h"
#include "shared/palettes.h"
#include "shared/record_file.h"
#include "shared/room_file.h"

using namespace engine;

namespace fs = std::filesystem;

namespace {

const char* sideName(int edge) { return EDGE_GROUP_NAMES[edge]; }

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowerText(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

struct Neighbour {
    int dx, dy, back;  // the map step through an edge and the edge that leads back
};
// The map's y grows downwards, so going up is dy = -1. The default branch stands for EDGE_DOWN.
Neighbour neighbourThrough(int edge) {
    switch (edge) {
        case EDGE_LEFT: return {-1, 0, EDGE_RIGHT};
        case EDGE_RIGHT: return {1, 0, EDGE_LEFT};
        case EDGE_UP: return {0, -1, EDGE_DOWN};
        default: return {0, 1, EDGE_UP};
    }
}

// One object section's image table: its slot size and its last slot.
struct ImageTable {
    int slotWords;
    int lastSlot;
};
// The default branch serves the baddies, whose table has its own last slot. The slot sizes count
// 16-bit words, not bytes.
ImageTable imageTableOf(RoomTag section) {
    switch (section) {
        case RoomTag::BLOCKS:
        case RoomTag::ENERGY: return {SLOT_WORDS_TILE, LAST_TILE_SLOT};
        case RoomTag::COINS: return {SLOT_WORDS_SMALL, LAST_TILE_SLOT};
        case RoomTag::BACK: return {SLOT_WORDS_BACK, LAST_TILE_SLOT};
        default: return {SLOT_WORDS_SPRITE, LAST_BADDIE_SLOT};
    }
}

struct TableLimit {
    const char* what;
    int most;
};
// The wording goes straight into the fault text, and the number is also the size up to which the
// room's table may be walked.
TableLimit limitOf(RoomTag section) {
    switch (section) {
        case RoomTag::BLOCKS: return {"blocks", MAX_BLOCKS};
        case RoomTag::COINS: return {"cash items", MAX_COINS};
        case RoomTag::BACK: return {"back items", MAX_BACK_ITEMS};
        case RoomTag::ENERGY: return {"energy items", MAX_ENERGY_ITEMS};
        default: return {"baddies", MAX_BADDIES};
    }
}

// A room as the game holds it once loaded, with the slots its images filled.
using BaddiePath = std::vector<std::pair<int16_t, int16_t>>;

// The content lies behind a pointer, and reviewLevel holds the rooms themselves by pointer too, so
// the addresses that Flood keeps stay valid while the map of rooms grows.
struct CheckedRoom {
    std::string name;  // the DOS name of its file
    std::unique_ptr<RoomContent> content = std::make_unique<RoomContent>();
    // Slots are kept by section because each section has its own image table: slot 3 of the coins
    // says nothing about slot 3 of the blocks.
    std::map<RoomTag, std::set<int>> loadedSlots;
    // An empty vector means not worked out yet. Once filled it has an entry 0 that is never used,
    // so baddie numbers index it directly.
    std::vector<BaddiePath> baddiePaths;  // per baddie 1..count, filled when needed
};

// Where a baddie can be: its positions over its moves until they repeat, as the game
// moves it.
BaddiePath baddiePath(Baddie b) {
    // The baddie comes in by value, so following its path does not move the one in the room.
    BaddiePath path;
    // Position alone would not do: a baddie may pass the same spot in another direction or with
    // another delay count and go elsewhere afterwards. When all five values come back together,
    // the path has closed.
    std::set<std::array<int16_t, 5>> seen;
    // The limit ends paths that take very long to repeat; such a path is then cut short and not
    // complete.
    for (int move = 0; move < 5000; ++move) {
        if (!seen.insert({b.x, b.y, b.dir, b.frame, b.delayCount}).second) break;
        path.emplace_back(b.x, b.y);
        try {
            // The count runs from 1 to delay and starts over, so with a delay of 3 it goes 1, 2,
            // 3, 1. It is advanced before moveBaddie.
            b.delayCount = static_cast<int16_t>(b.delayCount + 1 > b.delay ? 1 : b.delayCount + 1);
            moveBaddie(b);
        } catch (const BasicError&) {
            break;  // a move beyond 16 bits ends it, as the game's skip would freeze it
        }
    }
    return path;
}

// The first baddie that takes something or bars the way and can meet a player standing
// at x, y (the wide test made before every step), or 0.
int baddieMeeting(const RoomContent& room, const std::vector<BaddiePath>& paths, int16_t x, int16_t y) {
    for (int i = 1; i <= room.baddieCount; ++i) {
        Baddie b = room.baddies.at(i);
        // Baddies with a value of 0 or less are passed over unless they are of the kind that
        // blocks the way.
        if (b.value <= 0 && b.badType != BAD_BLOCKS) continue;
        // Every position on the path is tried, whatever the time, since the player may arrive at
        // any moment of the baddie's round.
        for (const auto& [bx, by] : paths[static_cast<size_t>(i)]) {
            b.x = bx;
            b.y = by;
            if (baddieMeets(b, x, y)) return i;
        }
    }
    return 0;
}

// Every place a player can get to from the start under the game's own movement (the
// fall, the keys' steps in the game's order with their clamps, the crossings), baddies
// left aside: which rooms are entered, which openings crossed, which pick-ups touched.
constexpr int GRID_LO = -16, GRID_W = 340, GRID_H = 236;

// The vectors run side by side: the same index means the same room in each of them. A room takes
// the next index in addRoom, while neighbour is filled afterwards by the caller and must follow
// the same order before run is called.
struct Flood {
    struct Place {
        size_t room;
        int16_t x, y;
    };
    std::vector<const CheckedRoom*> rooms;
    // Entry 0 is unused, because edges are numbered from 1 and 0 means no edge.
    std::vector<std::array<long, 5>> neighbour;  // index into rooms per edge 1..4, or -1
    std::vector<std::vector<uint8_t>> blocked;    // per cell: 0 not yet known, 1 free, 2 inside a block
    std::vector<std::vector<uint8_t>> seen;
    std::vector<bool> entered;
    std::vector<std::array<std::vector<bool>, 5>> crossed;
    std::vector<std::vector<bool>> coins, energies;
    // Used as a stack. The order of the visits does not alter the result, as seen lets each place
    // in only once.
    std::vector<Place> todo;

    // The grid spans x from -16 to 323 and y from -16 to 219.
    static bool inGrid(int x, int y) { return x >= GRID_LO && x < GRID_LO + GRID_W && y >= GRID_LO && y < GRID_LO + GRID_H; }
    // Cells are stored column by column: (0, 0) is 16 × 236 + 16 = 3792, and the last one, (323,
    // 219), is 339 × 236 + 219 + 16 = 80239. Callers must test inGrid first.
    static size_t cell(int x, int y) { return static_cast<size_t>((x - GRID_LO) * GRID_H + (y - GRID_LO)); }

    void addRoom(const CheckedRoom& room) {
        rooms.push_back(&room);
        blocked.emplace_back(static_cast<size_t>(GRID_W * GRID_H), 0);
        seen.emplace_back(static_cast<size_t>(GRID_W * GRID_H), 0);
        entered.push_back(false);
        std::array<std::vector<bool>, 5> c;
        for (int edge = EDGE_LEFT; edge <= EDGE_DOWN; ++edge)
            c[static_cast<size_t>(edge)].assign(static_cast<size_t>(std::max<int16_t>(0, room.content->edgeOpenings.at(edge).count)), false);
        crossed.push_back(c);
        coins.emplace_back(static_cast<size_t>(std::max<int16_t>(0, room.content->coinCount)), false);
        energies.emplace_back(static_cast<size_t>(std::max<int16_t>(0, room.content->energyCount)), false);
    }

    // The game's block test, remembered per place.
    bool isBlocked(size_t r, int16_t x, int16_t y) {
        // Places off the grid have no cell to remember an answer in, so they are tested anew each
        // time.
        if (!inGrid(x, y)) return overlapsBlock(*rooms[r]->content, x, y);
        // Held by reference, so the first answer is stored for later calls. Many steps from
        // different places test the same cells.
        uint8_t& known = blocked[r][cell(x, y)];
        if (known == 0) known = overlapsBlock(*rooms[r]->content, x, y) ? 2 : 1;
        return known == 2;
    }

    void touch(size_t r, int16_t x, int16_t y) {
        const RoomContent& room = *rooms[r]->content;
        // The count comes from the room file and may exceed the table, so both limits are needed.
        // Items are numbered from 1 and their flags from 0.
        for (int i = 1; i <= room.coinCount && i <= MAX_COINS; ++i)
            if (touchesCoin(room.coins.at(i), x, y)) coins[r][static_cast<size_t>(i - 1)] = true;
        for (int i = 1; i <= room.energyCount && i <= MAX_ENERGY_ITEMS; ++i)
            if (touchesEnergy(room.energyItems.at(i), x, y)) energies[r][static_cast<size_t>(i - 1)] = true;
    }

    void visit(size_t r, int16_t x, int16_t y) {
        // Places off the grid are dropped without a report, so nothing is explored beyond them.
        if (!inGrid(x, y) || seen[r][cell(x, y)]) return;
        // Marked when it is put on the stack and not when it is taken off, so a place reached
        // twice in the meantime is queued once.
        seen[r][cell(x, y)] = 1;
        entered[r] = true;
        touch(r, x, y);
        todo.push_back({r, x, y});
    }

    // One step as the game's stepPlayer takes it: the crossing test before the move,
    // then the move and the block test, then the key's clamp. False when it crossed into
    // the next room, which is then visited.
    bool step(size_t r, Player& p, StepDirection direction, bool first) {
        const RoomContent& room = *rooms[r]->content;
        const int edge = openingAt(room, p.x, p.y);
        const long next = edge ? neighbour[r][static_cast<size_t>(edge)] : -1;
        // Standing in an opening is not enough; the step must be the one that leads out through
        // that edge. With no loaded room beyond, the player moves on as in any other place.
        if (edge && direction == crossingStep(edge) && next >= 0) {
            const EdgeOpenings& list = room.edgeOpenings.at(edge);
            const int16_t along = edge == EDGE_LEFT || edge == EDGE_RIGHT ? p.y : p.x;
            // The ends are exclusive: an opening 40..80 is crossed from 41 to 79. Where openings
            // overlap, each one that contains the player is marked.
            for (int k = 1; k <= list.count && k <= MAX_OPENINGS; ++k)
                if (list.openings.at(k).from < along && along < list.openings.at(k).to)
                    crossed[r][static_cast<size_t>(edge)][static_cast<size_t>(k - 1)] = true;
            // This changes p to the position in the next room, so after a false result the caller
            // must not use p with the old room.
            arriveThrough(p, edge);
            visit(static_cast<size_t>(next), p.x, p.y);
            return false;
        }
        stepWithin(p, direction, first, [&](int16_t x, int16_t y) { return isBlocked(r, x, y); });
        clampAfterStep(p, direction);
        return true;
    }

    // One pass of the game from a place: the fall (touches taken after it), then for each
    // set of held keys their steps in the game's order, the first of the pass the small
    // one. The fall is the same whatever is held, so it is made once.
    void passes(const Place& at, const std::vector<std::vector<const KeyMove*>>& held) {
        Player fallen;
        fallen.x = at.x;
        fallen.y = at.y;
        // When the fall itself crosses into the next room, the pass ends there and no keys are
        // tried.
        if (!step(at.room, fallen, DIR_FALL, false)) return;
        // The fallen place needs its own touch, because with keys held only the place at the end
        // of the pass is visited.
        touch(at.room, fallen.x, fallen.y);
        for (const auto& keys : held) {
            // Each set of keys starts from its own copy of the fallen player, so one set does not
            // influence the next.
            Player p = fallen;
            bool first = true, stays = true;
            for (const KeyMove* key : keys)
                for (StepDirection direction : {key->first, key->second}) {
                    // After a crossing the remaining steps are skipped, as p then belongs to
                    // another room. DIR_NONE marks a key without a second step.
                    if (!stays || direction == DIR_NONE) continue;
                    stays = step(at.room, p, direction, first);
                    first = false;
                }
            // Places between the steps are not visited. With no keys held this visits the fallen
            // place itself.
            if (stays) visit(at.room, p.x, p.y);
        }
    }

    void run() {
        // Nothing held, each key alone, and any two arrow keys at once.
        std::vector<std::vector<const KeyMove*>> held{{}};
        // The set with nothing held, already in the list, lets the player simply keep falling.
        for (const KeyMove& key : KEY_MOVES) held.push_back({&key});
        // Relies on the arrow keys being the first four entries of KEY_MOVES; they make six pairs,
        // opposite keys included.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) held.push_back({&KEY_MOVES[a], &KEY_MOVES[b]});
        // This ends because each room has 80240 cells at most and none is queued twice.
        while (!todo.empty()) {
            Place at = todo.back();
            todo.pop_back();
            passes(at, held);
        }
    }
};

// A shot fired from a player standing at (x, y), followed by the game's rules against
// the room's blocks (baddies aside): the passes it flies, up to a few.
constexpr int SEEN_SHOT_PASSES = 3;
int shotFlight(const RoomContent& room, int16_t x, int16_t y, bool facingRight) {
    Player p;
    p.x = x;
    p.y = y;
    p.facingRight = facingRight ? 1 : 0;
    Shot shot;
    aimShot(shot, p);
    int passes = 0;
    while (passes < SEEN_SHOT_PASSES) {
        // A shot advances twice in each pass, and the blocks are tested only after the second
        // advance, so a block passed over in between does not stop it.
        advanceShot(shot);
        advanceShot(shot);
        if (!shot.active || shotMeetsBlock(room, shot)) break;
        ++passes;
    }
    // The result is 0 when the shot ends in its first pass and SEEN_SHOT_PASSES when it is still
    // flying at the limit.
    return passes;
}

// The places a player can stand in a room (where the fall does not move it), and those
// of them a shot fired one way or the other is seen from.
struct ShotPlaces {
    int standing = 0, seen = 0;
};
ShotPlaces shotPlaces(Flood& flood, size_t r) {
    const RoomContent& room = *flood.rooms[r]->content;
    ShotPlaces places;
    for (int x = GRID_LO; x < GRID_LO + GRID_W; ++x)
        for (int y = GRID_LO; y < GRID_LO + GRID_H; ++y) {
            // Only places the walk has reached count, so flood.run must be finished before this is
            // called.
            if (!flood.seen[r][Flood::cell(x, y)]) continue;
            Player p;
            p.x = static_cast<int16_t>(x);
            p.y = static_cast<int16_t>(y);
            // The fall is tried on a copy of the place. If it changes y, the player is in mid-air
            // there and the place does not count as one to stand on.
            stepWithin(p, DIR_FALL, false, [&](int16_t fx, int16_t fy) { return flood.isBlocked(r, fx, fy); });
            clampAfterStep(p, DIR_FALL);
            if (p.y != y) continue;
            ++places.standing;
            const int16_t sx = static_cast<int16_t>(x), sy = static_cast<int16_t>(y);
            // One direction that lets the shot fly the full number of passes is enough.
            if (shotFlight(room, sx, sy, true) >= SEEN_SHOT_PASSES || shotFlight(room, sx, sy, false) >= SEEN_SHOT_PASSES)
                ++places.seen;
        }
    return places;
}

// The order of the fields matters, as reviewLevel fills them by position. level has to be set
// before readRoom is called, since the folders for rooms, images, music and backdrops come from
// it.
struct Checker {
    GameFolder folder;
    std::vector<std::string> problems;
    LevelInfo level;
    std::vector<std::string> warnings;

    void problem(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }
    void warning(const std::string& where, const std::string& what) { warnings.push_back(where + ": " + what); }

    std::string fileBytes(const std::string& dosName) { return readDosFile(folder, dosName); }

    // What is wrong with a backdrop (base name without extension): its picture and its
    // 83-entry palette of 6-bit colours.
    void checkBackdrop(const std::string& where, const std::string& base) {
        try {
            const std::string picture = fileBytes(base + ".bin");
            if (binaryImageData(picture).size() != PICTURE_BYTES)
                problem(where, base + ".bin is not a full screen of " + std::to_string(PICTURE_BYTES) + " pixels");
        } catch (const BasicError& e) {
            // The error's text is the means of telling a file that is absent from one that is
            // present but faulty.
            problem(where, std::string(e.what()) == ERR_FILE_NOT_FOUND || std::string(e.what()) == ERR_PATH_NOT_FOUND
                               ? "backdrop " + base + ".bin is missing"
                               : base + ".bin: " + e.what());
        }
        std::string pal;
        try {
            pal = fileBytes(base + ".pal");
        } catch (const BasicError&) {
            problem(where, "palette " + base + ".pal is missing");
            return;
        }
        RecordFile records = recordFileFromData(pal);
        for (int entry = 0; entry < BACKDROP_ENTRIES; ++entry) {
            try {
                const float value = readReal(records);
                // The colour itself is not used; the call is made for the error it raises on a bad
                // value. The keep entry is no colour and is let through before that.
                if (value != static_cast<float>(PALETTE_KEEP_ENTRY)) colourOfPacked(static_cast<int32_t>(value));
            } catch (const BasicError& e) {
                if (std::string(e.what()) == ERR_PAST_END) problem(where, base + ".pal holds fewer than 83 entries");
                else problem(where, base + ".pal entry " + std::to_string(entry) + " is not a colour of 0..63 parts");
                // The first bad entry ends the check, so a broken palette gives one fault and not
                // dozens.
                return;
            }
        }
    }

    // Loads an image file into its table from the slot on, as the game does, and gives
    // the number of frames it fills (0 when it is missing or broken).
    int checkImage(const std::string& where, const std::string& dosName, int slot, int lastSlot, int slotWords) {
        std::string file;
        try {
            file = fileBytes(dosName);
        } catch (const BasicError&) {
            problem(where, "image " + dosName + " is missing");
            return 0;
        }
        // The size test has to come first: with fewer than 7 bytes, file.size() - 7 would wrap to
        // a huge number and the header could not be read.
        if (file.size() < 7 || announcedImageBytes(file) > file.size() - 7) {
            problem(where, dosName + ": shorter than its header says");
            return 0;
        }
        if (slot < 0 || slot > lastSlot) {
            problem(where, dosName + " goes into slot " + std::to_string(slot) + ", outside the table");
            return 0;
        }
        const std::string_view bytes = binaryImageData(file);
        const std::vector<uint8_t> data(bytes.begin(), bytes.end());
        // The space left in bytes. From slot 3 to a last slot of 5, with 10 words a slot, it is 3
        // × 10 × 2 = 60.
        const size_t rest = static_cast<size_t>(lastSlot - slot + 1) * static_cast<size_t>(slotWords) * 2;
        if (data.size() > rest) problem(where, dosName + " is longer than the rest of its table");
        int frames = 0;
        const std::vector<uint16_t> words = bytesToWords(data);
        // Frames start at fixed distances of slotWords, whatever their own size. An empty header,
        // such as the padding behind the last frame, ends the run.
        for (size_t at = 0; at + 2 <= words.size(); at += static_cast<size_t>(slotWords)) {
            const long width = words[at] / 8, height = words[at + 1];
            if (width == 0 || height == 0) break;
            // Two header words plus the pixels two to a word, rounded up: a 16x16 image takes 2 +
            // 128 = 130 words, a 3x3 image 2 + 5 = 7.
            const long imageWords = 2 + (width * height + 1) / 2;
            if (imageWords > slotWords)
                problem(where, dosName + " frame " + std::to_string(frames + 1) + " (" + std::to_string(width) + "x" +
                                   std::to_string(height) + ") does not fit a slot of " + std::to_string(slotWords) +
                                   " words");
            ++frames;
        }
        if (frames == 0) problem(where, dosName + " holds no image");
        return frames;
    }

    // Serves all five object sections, which share the members images and count. It must run
    // before checkKinds, which relies on the slots marked here.
    template <class Section>
    void checkObjects(const std::string& where, CheckedRoom& room, RoomTag tag, const Section& section) {
        const ImageTable table = imageTableOf(tag);
        for (const GfxEntry& image : section.images) {
            const std::string file = imageFileOf(level, tag, image.name, image.slot);
            if (file.empty()) continue;
            const int frames = checkImage(where, file, image.slot, table.lastSlot, table.slotWords);
            // Frames that would lie beyond the table are not marked, so an object using one is
            // reported later as drawn with an empty slot.
            for (int f = 0; f < frames && image.slot + f <= table.lastSlot; ++f) room.loadedSlots[tag].insert(image.slot + f);
        }
        const TableLimit limit = limitOf(tag);
        if (section.count < 0 || section.count > limit.most)
            problem(where, std::to_string(section.count) + " " + limit.what + ", more than the game's " +
                               std::to_string(limit.most));
        // Objects are stored even when a fault was found, so the later geometry checks still have
        // something to work on.
        setRoomObjects(*room.content, section);
    }

    // Runs once all sections are in, so an object may use a slot filled by any section of the same
    // tag in the file. The loops stop at the table size because the count may be larger, a fault
    // checkObjects has already reported.
    void checkKinds(const std::string& where, const CheckedRoom& room) {
        const RoomContent& c = *room.content;
        auto loaded = [&](RoomTag tag, int slot) {
            auto it = room.loadedSlots.find(tag);
            return it != room.loadedSlots.end() && it->second.count(slot) > 0;
        };
        auto kind = [&](RoomTag tag, int16_t k) {
            if (!loaded(tag, k))
                problem(where, "an object is drawn with image slot " + std::to_string(k) + ", which holds no image");
        };
        // Blocks of kind 0 are exempt from needing an image; the other objects have no such
        // exception.
        for (int i = 1; i <= std::min<int>(c.blockCount, MAX_BLOCKS); ++i)
            if (c.blocks.at(i).kind != 0) kind(RoomTag::BLOCKS, c.blocks.at(i).kind);
        for (int i = 1; i <= std::min<int>(c.coinCount, MAX_COINS); ++i) kind(RoomTag::COINS, c.coins.at(i).kind);
        for (int i = 1; i <= std::min<int>(c.backCount, MAX_BACK_ITEMS); ++i) kind(RoomTag::BACK, c.backItems.at(i).kind);
        for (int i = 1; i <= std::min<int>(c.energyCount, MAX_ENERGY_ITEMS); ++i)
            kind(RoomTag::ENERGY, c.energyItems.at(i).kind);
        for (int i = 1; i <= std::min<int>(c.baddieCount, MAX_BADDIES); ++i) {
            const Baddie& b = c.baddies.at(i);
            if (b.moveType < FIRST_MOVE_TYPE || b.moveType > LAST_MOVE_TYPE)
                problem(where, "baddie " + std::to_string(i) + " has move type " + std::to_string(b.moveType));
            // Both ends are included: first frame 4 with a span of 2 needs slots 4, 5 and 6. Only
            // the first empty one is reported for each baddie.
            for (int s = b.firstFrame; s <= b.firstFrame + b.frameSpan; ++s)
                if (!loaded(RoomTag::BADDIES, s)) {
                    problem(where, "baddie " + std::to_string(i) + " shows frame slot " + std::to_string(s) +
                                       ", which holds no image");
                    break;
                }
        }
    }

    std::unique_ptr<CheckedRoom> readRoom(const std::string& fileName) {
        auto room = std::make_unique<CheckedRoom>();
        const std::string where = level.roomDir + fileName;
        room->name = where;
        std::string bytes;
        try {
            bytes = fileBytes(where);
        } catch (const BasicError&) {
            problem(where, "the room file is missing");
            // A null result keeps the room out of the caller's map, and the later checks treat it
            // as not loaded.
            return nullptr;
        }
        // Read strictly for the first fault, then as the game reads it, skipping faults.
        try {
            RecordFile strict = recordFileFromData(bytes);
            readRoomFile(strict, FailurePolicy::STOP);
        } catch (const BasicError& e) {
            problem(where, std::string("cannot be read to its end: ") + e.what());
        }
        // The strict pass has used up its record file, so the second pass reads the same bytes
        // through a new one.
        RecordFile file = recordFileFromData(bytes);
        const RoomFile sections = readRoomFile(file, FailurePolicy::SKIP);
        // Gathers the tags met, so that the absence of the blocks section can be noticed after the
        // loop.
        std::set<RoomTag> present;
        for (const RoomSection& section : sections.sections) {
            present.insert(tagOf(section));
            if (const auto* s = std::get_if<BackdropSection>(&section)) {
                if (!s->name.empty()) checkBackdrop(where, level.backdropDir + s->name);
            } else if (const auto* s = std::get_if<MusicSection>(&section)) {
                const std::string song = musicFileName(level.musicDir + s->name);
                if (!s->name.empty() && !dosFileExists(folder, song)) problem(where, "music " + song + " is missing");
            } else if (const auto* s = std::get_if<BlockSection>(&section)) {
                checkObjects(where, *room, RoomTag::BLOCKS, *s);
            } else if (const auto* s = std::get_if<CoinSection>(&section)) {
                checkObjects(where, *room, RoomTag::COINS, *s);
            } else if (const auto* s = std::get_if<BackSection>(&section)) {
                checkObjects(where, *room, RoomTag::BACK, *s);
            } else if (const auto* s = std::get_if<EnergySection>(&section)) {
                checkObjects(where, *room, RoomTag::ENERGY, *s);
            } else if (const auto* s = std::get_if<BaddieSection>(&section)) {
                checkObjects(where, *room, RoomTag::BADDIES, *s);
                // Has to follow checkObjects, which puts the baddies into the content that
                // placeBaddies works on.
                placeBaddies(*room->content, false);
            } else if (const auto* s = std::get_if<EdgeSection>(&section)) {
                for (const EdgeGroup& group : s->groups) {
                    if (edgeOfGroupName(group.name) == 0) {
                        problem(where, "edge group '" + group.name + "' is none of left, right, up, down");
                    } else if (group.count < 0 || group.count > MAX_OPENINGS) {
                        problem(where, std::to_string(group.count) + " openings on the " + group.name +
                                           " edge, more than " + std::to_string(MAX_OPENINGS));
                    }
                }
                // The edges are stored in spite of faults; the loops over openings guard
                // themselves with MAX_OPENINGS.
                setRoomEdges(*room->content, *s);
            }
        }
        // A room without blocks keeps the block count of the room before it, over blocks
        // all at the corner: an unseen wall the player meets there.
        if (!present.count(RoomTag::BLOCKS))
            problem(where, std::string("has no ") + roomTagText(RoomTag::BLOCKS) +
                               " section, so the blocks of the room before stand unseen in its top left corner");
        checkKinds(where, *room);
        return room;
    }
};

}  // namespace

// Faults that make the rest pointless, an unreadable level file or a map of impossible size,
// return at once with a single message. All others are collected, so one run shows as many as
// possible.
LevelReview reviewLevel(const fs::path& gameDir, const std::string& levelFile) {
    Checker c{GameFolder{gameDir.string()}, {}, {}, {}};
    LevelFile levelRecords;
    try {
        RecordFile file = openRecordFile(c.folder, levelFile, RecordMode::READ);
        levelRecords = readLevelFile(file);
    } catch (const BasicError& e) {
        if (std::string(e.what()) == ERR_FILE_NOT_FOUND || std::string(e.what()) == ERR_PATH_NOT_FOUND)
            return {{levelFile + ": the level file is missing"}, {}};
        return {{levelFile + ": cannot be read: " + e.what()}, {}};
    }
    c.level = levelRecords.info;
    const LevelInfo& level = c.level;
    const int width = level.mapWidth, height = level.mapHeight;
    // The room loops below and the neighbour test take their bounds from these two numbers.
    if (height < 1 || height > MAP_SIZE || width < 1 || width > MAP_SIZE)
        return {{levelFile + ": the map is 1.." + std::to_string(MAP_SIZE) + " rooms wide and high"}, {}};
    auto onMap = [&](int x, int y) { return levelMapCell(levelRecords, x, y) != 0; };
    for (const std::string* dir : {&level.tileDir, &level.spriteDir, &level.roomDir, &level.musicDir, &level.backdropDir})
        if (!dir->empty() && dir->back() != '\\') c.problem(levelFile, "directory '" + *dir + "' does not end with a backslash");
    if (!onMap(level.startRoomX, level.startRoomY))
        c.problem(levelFile, "the first room is not on the map");
    else if (lowerText(level.firstRoomFile) != roomFileName(level.startRoomX, level.startRoomY))
        c.problem(levelFile, "the first room " + level.firstRoomFile +
                                 " is not named by its map position, so its saved state would be lost");

    // The player, shot and sparkle images belong to no room, so they are checked once here, each
    // from slot 1.
    c.checkImage("fixed images", level.spriteDir + "char.", 1, PLAYER_FRAMES, SLOT_WORDS_SPRITE);
    c.checkImage("fixed images", level.spriteDir + "shot.", 1, SHOT_FRAMES, SLOT_WORDS_SMALL);
    c.checkImage("fixed images", level.spriteDir + "shiny.", 1, SPARKLE_FRAMES, SLOT_WORDS_SMALL);

    std::map<std::pair<int, int>, std::unique_ptr<CheckedRoom>> rooms;
    for (int y = 1; y <= height; ++y)
        for (int x = 1; x <= width; ++x)
            if (onMap(x, y))
                if (auto room = c.readRoom(roomFileName(x, y))) rooms[{x, y}] = std::move(room);

    if (auto first = rooms.find({level.startRoomX, level.startRoomY});
        first != rooms.end() && overlapsBlock(*first->second->content, level.playerStartX, level.playerStartY))
        c.problem(first->second->name, "the start position " + std::to_string(level.playerStartX) + "," +
                                           std::to_string(level.playerStartY) + " is inside a block");

    for (const auto& [pos, room] : rooms) {
        const RoomContent& content = *room->content;
        for (int edge = EDGE_LEFT; edge <= EDGE_DOWN; ++edge) {
            const EdgeOpenings& list = content.edgeOpenings.at(edge);
            const Neighbour n = neighbourThrough(edge);
            const int nx = pos.first + n.dx, ny = pos.second + n.dy;
            // Openings are numbered from 1, and the count may exceed the table, hence the second
            // limit.
            for (int k = 1; k <= list.count && k <= MAX_OPENINGS; ++k) {
                const EdgeOpening& o = list.openings.at(k);
                const std::string what =
                    std::string("the ") + sideName(edge) + " opening " + std::to_string(o.from) + ".." + std::to_string(o.to);
                if (nx < 1 || nx > width || ny < 1 || ny > height || !onMap(nx, ny)) {
                    c.problem(room->name, what + " leads to no room");
                    continue;
                }
                auto next = rooms.find({nx, ny});
                if (next == rooms.end()) continue;  // its file is missing, reported already
                const RoomContent& beyond = *next->second->content;
                const EdgeOpenings& backList = beyond.edgeOpenings.at(n.back);
                // Ends are exclusive, so the two openings must share a whole position. 10..20 and
                // 18..30 share 19, since 18 + 1 < 20; 10..20 and 19..30 share none, since 19 + 1
                // is not less than 20.
                bool back = false;
                for (int b = 1; b <= backList.count && b <= MAX_OPENINGS; ++b)
                    if (std::max(backList.openings.at(b).from, o.from) + 1 < std::min(backList.openings.at(b).to, o.to)) back = true;
                if (!back) c.problem(room->name, what + " has no opening back from " + next->second->name);
                // Where the crossing puts the player, along the whole opening.
                const bool sideways = edge == EDGE_LEFT || edge == EDGE_RIGHT;
                // The positions strictly inside the opening, cut to a fixed range for the
                // direction. A side opening 150..200 is tried from 151 to 167.
                const int lo = std::max(o.from + 1, sideways ? -1 : 1), hi = std::min(o.to - 1, sideways ? 167 : 295);
                auto arrival = [&](int along) {
                    Player p;
                    p.x = static_cast<int16_t>(sideways ? 0 : along);
                    p.y = static_cast<int16_t>(sideways ? along : 0);
                    // The engine's own arrival rule is used, so the position tested is the one the
                    // walk in Flood gets too.
                    arriveThrough(p, edge);
                    return p;
                };
                for (int along = lo; along <= hi; ++along) {
                    const Player p = arrival(along);
                    if (overlapsBlock(beyond, p.x, p.y)) {
                        c.problem(room->name, what + " puts the player inside a block of " + next->second->name + " at " +
                                                  std::to_string(p.x) + "," + std::to_string(p.y));
                        break;
                    }
                }
                std::vector<BaddiePath>& paths = next->second->baddiePaths;
                // Worked out once per room, on the first opening that leads into it. The vector
                // gets its full size even for a room without baddies, so it is not empty the next
                // time.
                if (paths.empty()) {
                    paths.resize(static_cast<size_t>(MAX_BADDIES) + 1);
                    for (int b = 1; b <= std::min<int>(beyond.baddieCount, MAX_BADDIES); ++b)
                        paths[static_cast<size_t>(b)] = baddiePath(beyond.baddies.at(b));
                }
                for (int along = lo; along <= hi; ++along) {
                    const Player p = arrival(along);
                    if (int b = baddieMeeting(beyond, paths, p.x, p.y)) {
                        c.problem(room->name, what + " puts the player on the way of baddie " + std::to_string(b) + " of " +
                                                  next->second->name + " at " + std::to_string(p.x) + "," +
                                                  std::to_string(p.y));
                        break;
                    }
                }
            }
        }
    }

    Flood flood;
    std::map<std::pair<int, int>, size_t> index;
    for (const auto& [pos, room] : rooms) {
        // The size before adding is the index the room is about to get.
        index[pos] = flood.rooms.size();
        flood.addRoom(*room);
    }
    // A second pass, since a link can point to a room added later. Both maps have the same keys in
    // the same order, so pushing in this order gives each room its own entry in neighbour.
    for (const auto& [pos, at] : index) {
        std::array<long, 5> next{-1, -1, -1, -1, -1};
        for (int edge = EDGE_LEFT; edge <= EDGE_DOWN; ++edge) {
            const Neighbour n = neighbourThrough(edge);
            // A neighbour that is off the map or was not loaded stays -1, and Flood then never
            // crosses that edge.
            auto it = index.find({pos.first + n.dx, pos.second + n.dy});
            next[static_cast<size_t>(edge)] = it == index.end() ? -1 : static_cast<long>(it->second);
        }
        flood.neighbour.push_back(next);
    }
    auto first = index.find({level.startRoomX, level.startRoomY});
    // Without the first room there is nowhere to walk from, so nothing is said about reach.
    if (first == index.end()) return {c.problems, c.warnings};
    flood.visit(first->second, level.playerStartX, level.playerStartY);
    flood.run();
    for (const auto& [pos, at] : index) {
        const CheckedRoom& room = *flood.rooms[at];
        const RoomContent& content = *room.content;
        if (!flood.entered[at]) {
            c.problem(room.name, "no way from the start leads into this room");
            // Everything in an unreached room is out of reach as well, so the one fault stands for
            // all of them.
            continue;
        }
        // Openings without a loaded room beyond are passed over: no walk could cross them, and
        // their cause has been reported above.
        for (int edge = EDGE_LEFT; edge <= EDGE_DOWN; ++edge)
            for (size_t k = 0; k < flood.crossed[at][static_cast<size_t>(edge)].size() && k < MAX_OPENINGS; ++k)
                if (flood.neighbour[at][static_cast<size_t>(edge)] >= 0 && !flood.crossed[at][static_cast<size_t>(edge)][k]) {
                    const EdgeOpening& o = content.edgeOpenings.at(edge).openings.at(static_cast<int>(k) + 1);
                    c.problem(room.name, std::string("the ") + sideName(edge) + " opening " + std::to_string(o.from) + ".." +
                                             std::to_string(o.to) + " cannot be reached and crossed");
                }
        for (size_t i = 0; i < flood.coins[at].size() && i < MAX_COINS; ++i)
            if (!flood.coins[at][i]) {
                // Flags count from 0 and items from 1, hence the + 1.
                const Coin& coin = content.coins.at(static_cast<int>(i) + 1);
                c.problem(room.name, "the cash item at " + std::to_string(coin.x) + "," + std::to_string(coin.y) + " is out of reach");
            }
        for (size_t i = 0; i < flood.energies[at].size() && i < MAX_ENERGY_ITEMS; ++i)
            if (!flood.energies[at][i]) {
                const EnergyItem& e = content.energyItems.at(static_cast<int>(i) + 1);
                c.problem(room.name, "the energy item at " + std::to_string(e.x) + "," + std::to_string(e.y) + " is out of reach");
            }
        // Shots matter only where there are baddies. The warning comes when less than a third of
        // the standing places let a shot be seen: of 30 places, 9 give 27 < 30 and warn, while 10
        // do not.
        if (content.baddieCount > 0) {
            const ShotPlaces places = shotPlaces(flood, at);
            if (places.standing > 0 && places.seen * 3 < places.standing)
                c.warning(room.name, "a shot is seen from only " + std::to_string(places.seen) + " of the " +
                                         std::to_string(places.standing) +
                                         " places to stand: a block just below the rest stops every shot at once");
        }
    }
    return {c.problems, c.warnings};
}

std::vector<std::string> checkLevel(const fs::path& gameDir, const std::string& levelFile) {
    // Warnings are dropped here; callers that want them use reviewLevel.
    return reviewLevel(gameDir, levelFile).problems;
}
