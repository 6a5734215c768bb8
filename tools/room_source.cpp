/*
 * Turns the authors' plain-text rooms and levels into the records of the game's files. Each source
 * is read line by line, the first word choosing what the line means, into RoomData or LevelData; a
 * second step arranges that as a RoomFile or LevelFile, and the shared writers make the text. In a
 * room, the lines that give map characters a meaning must stand before the map, because cells
 * become objects as the rows are read. Errors stop the reading through sourceFail with the file
 * and line.
 */
#include "tools/room_source.h"

#include <cstdio>

#include "tools/source_text.h"

namespace {

constexpr int MAP_COLUMNS = 32;
constexpr int MAP_ROWS = 20;
constexpr int CELL = 10;

// What one map character stands for, kept until the map is read. Kinds without a value leave it 0.
struct CellMeaning {
    enum Kind { BLOCK, COIN, ENERGY, BACK } kind;
    int imageKind = 0;  // slot in the section's image table
    int value = 0;
    // Pixels added to the cell's top left corner, for pictures that should not sit exactly on the
    // grid.
    int dx = 0, dy = 0;
};

// Gives a picture its number in the section's table, counting from 1 in order of first use. Two
// characters that name the same picture share one slot: brick, stone, brick gives 1, 2, 1.
int imageSlot(std::vector<GfxEntry>& images, const std::string& name) {
    for (const auto& i : images)
        if (i.name == name) return i.slot;
    int slot = static_cast<int>(images.size()) + 1;
    images.push_back({name, static_cast<int16_t>(slot)});
    return slot;
}

// The records hold 16-bit numbers, and brace initialisation refuses an int without an explicit
// cast.
int16_t small(int value) { return static_cast<int16_t>(value); }

// The results index RoomData::edges, so they must keep that array's order.
int sideIndex(const std::string& word) {
    if (word == "left") return 0;
    if (word == "right") return 1;
    if (word == "up") return 2;
    if (word == "down") return 3;
    return -1;
}

}  // namespace

RoomData readRoomSource(const std::filesystem::path& file, const BaddieFrameCounts& baddieFrames) {
    RoomData room;
    std::map<char, CellMeaning> cells;
    // First frame number of each baddie sheet already used in this room.
    std::map<std::string, int> baddieSlots;
    auto lines = readSourceLines(file);
    bool mapSeen = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (isBlankOrComment(l.text)) continue;
        auto w = splitWords(l.text);
        // Reads item k of the current line as a whole number. A missing item is reported with its
        // line, so callers need not check the word count first.
        auto num = [&](size_t k) {
            if (k >= w.size()) sourceFail(file, l.number, "'" + w[0] + "' needs more items");
            return parseNumber(w[k], file, l.number);
        };
        // Checks the start of a line that defines a map character. It also makes sure of a third
        // word, which is why the callers can use w[2] straight away.
        auto cellChar = [&]() {
            if (w.size() < 3 || w[1].size() != 1) sourceFail(file, l.number, "expected one map character after '" + w[0] + "'");
            if (cells.count(w[1][0])) sourceFail(file, l.number, "map character '" + w[1] + "' already has a meaning");
            return w[1][0];
        };
        if (w[0] == "backdrop") {
            // Only one word is kept, so a name with spaces needs quotes. No name at all gives an
            // empty one.
            room.backdrop = w.size() > 1 ? w[1] : "";
        } else if (w[0] == "music") {
            room.music = w.size() > 1 ? w[1] : "";
            // "auto" repeats the tune when it has played through once.
            room.musicPeriod = w.size() > 2 ? (w[2] == "auto" ? MUSIC_PERIOD_AUTO : num(2)) : 0;
        } else if (w[0] == "tile") {
            char c = cellChar();
            if (w[2].size() >= 9) sourceFail(file, l.number, "block image names have at most 8 characters");
            cells[c] = {CellMeaning::BLOCK, imageSlot(room.blockImages, w[2]), 0, 0, 0};
        } else if (w[0] == "coin" || w[0] == "energy") {
            char c = cellChar();
            bool coin = w[0] == "coin";
            int slot = imageSlot(coin ? room.coinImages : room.energyImages, w[2]);
            // The value is required, the two offsets are optional and default to 0.
            cells[c] = {coin ? CellMeaning::COIN : CellMeaning::ENERGY, slot, num(3),
                        w.size() > 4 ? num(4) : 0, w.size() > 5 ? num(5) : 0};
        } else if (w[0] == "back") {
            char c = cellChar();
            cells[c] = {CellMeaning::BACK, imageSlot(room.backImages, w[2]), 0, w.size() > 3 ? num(3) : 0,
                        w.size() > 4 ? num(4) : 0};
        } else if (w[0] == "bad") {
            // bad <sheet> at=x,y move=n value=n killable=yes|no box=l,u,r,d type=n delay=n speed=n
            if (w.size() < 2) sourceFail(file, l.number, "'bad' needs a sheet name");
            auto frames = baddieFrames.find(w[1]);
            if (frames == baddieFrames.end()) sourceFail(file, l.number, "no baddie sheet '" + w[1] + "'");
            // Baddie slots count frames, not sheets: a new sheet starts after all frames of the
            // sheets before it. With sheets of 6, 4 and 3 frames the slots are 1, 7 and 11. A
            // sheet used again keeps its first slot. The at() finds each name, since only sheets
            // that passed the lookup above are listed.
            if (!baddieSlots.count(w[1])) {
                int slot = 1;
                for (const auto& img : room.baddieImages) slot += baddieFrames.at(img.name);
                baddieSlots[w[1]] = slot;
                room.baddieImages.push_back({w[1], small(slot)});
            }
            // The keys may come in any order, so they are gathered first and checked when the
            // record is built. A key given twice keeps its last values.
            std::map<std::string, std::vector<int>> keys;
            for (size_t k = 2; k < w.size(); ++k) {
                size_t eq = w[k].find('=');
                if (eq == std::string::npos) sourceFail(file, l.number, "expected key=value, not '" + w[k] + "'");
                std::vector<int> values;
                std::string rest = w[k].substr(eq + 1);
                // The words are stored as numbers, -1 for yes and 0 for no, so they pass through
                // the same list as the others.
                if (rest == "yes") values.push_back(-1);
                else if (rest == "no") values.push_back(0);
                else {
                    size_t start = 0;
                    // The test is <= so that an empty last piece is still parsed, and refused:
                    // "at=10," fails instead of passing as one value. For "10,20" the start goes
                    // 0, 3, 6 and the loop ends after two numbers.
                    while (start <= rest.size()) {
                        size_t comma = rest.find(',', start);
                        if (comma == std::string::npos) comma = rest.size();
                        values.push_back(parseNumber(rest.substr(start, comma - start), file, l.number));
                        start = comma + 1;
                    }
                }
                keys[w[k].substr(0, eq)] = values;
            }
            // Demands the exact number of values, so the indexes used below are within range. The
            // reference points into keys, which must not change while at and box are in use.
            auto key = [&](const std::string& name, size_t count) -> const std::vector<int>& {
                auto it = keys.find(name);
                if (it == keys.end() || it->second.size() != count)
                    sourceFail(file, l.number, "'bad' needs " + name + "= with " + std::to_string(count) + " value(s)");
                return it->second;
            };
            int first = baddieSlots[w[1]];
            // The span is the distance from the first frame to the last, one less than the count:
            // 4 frames from slot 7 give 7 and 3, ending at 10. A frames= item takes the place of
            // the sheet's own count.
            int span = keys.count("frames") ? key("frames", 1)[0] - 1 : frames->second - 1;
            const auto& at = key("at", 2);
            const auto& box = key("box", 4);
            // The order here must follow the fields of BaddieRecord, since nearly all are plain
            // 16-bit numbers and a swap would still compile. Only shoots and frames may be left
            // out; a missing shoots is stored as 0.
            BaddieRecord b{small(at[0]), small(at[1]), small(key("move", 1)[0]), small(key("value", 1)[0]),
                           small(key("killable", 1)[0]), small(keys.count("shoots") ? key("shoots", 1)[0] : 0),
                           small(first), small(span), small(box[0]), small(box[1]), small(box[2]), small(box[3]),
                           small(key("type", 1)[0]), small(key("delay", 1)[0]), small(key("speed", 1)[0])};
            room.baddies.push_back(b);
        } else if (w[0] == "edge") {
            int side = w.size() > 1 ? sideIndex(w[1]) : -1;
            if (side < 0) sourceFail(file, l.number, "an edge is left, right, up or down");
            // A side may have several openings; each line adds one, in source order.
            room.edges[static_cast<size_t>(side)].push_back({small(num(2)), small(num(3))});
        } else if (w[0] == "map") {
            mapSeen = true;
            for (int row = 0; row < MAP_ROWS; ++row) {
                // Moves the outer loop's index along, so reading goes on after the last row. The
                // name l still refers to the "map" line, so faults in a row are reported with
                // lines[i].number instead.
                ++i;
                if (i >= lines.size()) sourceFail(file, l.number, "the map has 20 rows");
                // Rows are taken raw, without the comment test or word splitting, so a row may
                // begin with '#'. Spaces at the end count towards the 32 cells.
                const std::string& r = lines[i].text;
                if (static_cast<int>(r.size()) != MAP_COLUMNS) sourceFail(file, lines[i].number, "a map row has 32 cells");
                for (int col = 0; col < MAP_COLUMNS; ++col) {
                    char c = r[static_cast<size_t>(col)];
                    // A dot is an empty cell and needs no definition.
                    if (c == '.') continue;
                    auto it = cells.find(c);
                    if (it == cells.end()) sourceFail(file, lines[i].number, std::string("map character '") + c + "' has no meaning");
                    const CellMeaning& m = it->second;
                    // Cell to pixels: column 4, row 5 with offsets 2 and 3 gives x = 4 * 10 + 2 =
                    // 42 and y = 5 * 10 + 3 = 53. Objects are appended from left to right and top
                    // to bottom, which fixes their order in the file.
                    ValuedObject o{small(col * CELL + m.dx), small(row * CELL + m.dy), small(m.imageKind), small(m.value)};
                    // Blocks and backs have no value in their records, so they take only the place
                    // and the slot.
                    PlainObject plain{o.x, o.y, o.kind};
                    switch (m.kind) {
                        case CellMeaning::BLOCK: room.blocks.push_back(plain); break;
                        case CellMeaning::COIN: room.coins.push_back(o); break;
                        case CellMeaning::ENERGY: room.energies.push_back(o); break;
                        case CellMeaning::BACK: room.backs.push_back(plain); break;
                    }
                }
            }
        } else {
            sourceFail(file, l.number, "unknown line '" + w[0] + "'");
        }
    }
    if (!mapSeen) sourceFail(file, 1, "the room has no map");
    return room;
}

namespace {

template <class Section, class Object>
Section sectionOf(const std::vector<GfxEntry>& images, const std::vector<Object>& objects) {
    // The count is taken from the objects themselves, so the two cannot disagree in the file.
    Section section;
    section.images = images;
    section.objects = objects;
    section.count = static_cast<int16_t>(objects.size());
    return section;
}

}  // namespace

// In the order the editor writes its rooms, so that a demo room opened and saved again
// in the editor comes back byte for byte.
RoomFile roomFileOf(const RoomData& room) {
    RoomFile file;
    file.sections = {
        BackdropSection{room.backdrop},
        MusicSection{room.music, small(room.musicPeriod)},
        sectionOf<BackSection>(room.backImages, room.backs),
        sectionOf<BlockSection>(room.blockImages, room.blocks),
        sectionOf<EnergySection>(room.energyImages, room.energies),
        sectionOf<CoinSection>(room.coinImages, room.coins),
        sectionOf<BaddieSection>(room.baddieImages, room.baddies),
        edgeSectionOf(room.edges),
    };
    return file;
}

std::string roomFileText(const RoomData& room) {
    return recordsOf([&](RecordFile& file) { writeRoomFile(file, roomFileOf(room)); });
}

LevelData readLevelSource(const std::filesystem::path& file) {
    LevelData level;
    auto lines = readSourceLines(file);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (isBlankOrComment(l.text)) continue;
        auto w = splitWords(l.text);
        auto num = [&](size_t k) {
            if (k >= w.size()) sourceFail(file, l.number, "'" + w[0] + "' needs more items");
            return parseNumber(w[k], file, l.number);
        };
        // A title of several words needs quotes, because only the second word of the line is kept.
        if (w[0] == "title") level.title = w.size() > 1 ? w[1] : "";
        else if (w[0] == "start") {
            level.startX = num(1);
            level.startY = num(2);
        } else if (w[0] == "energy") level.startEnergy = num(1);
        else if (w[0] == "room") {
            level.startRoomX = num(1);
            level.startRoomY = num(2);
        } else if (w[0] == "dirs" && w.size() == 6) {
            // Exactly five names are needed, in this order; with another number the line ends up
            // as an unknown one below.
            level.tileDir = w[1];
            level.spriteDir = w[2];
            level.musicDir = w[3];
            level.backdropDir = w[4];
            level.roomDir = w[5];
        } else if (w[0] == "map") {
            // The map runs to the first truly empty line or the end of the file. A comment or a
            // line of spaces before that would be read as a row.
            while (i + 1 < lines.size() && !lines[i + 1].text.empty()) {
                const std::string& r = lines[++i].text;
                std::vector<bool> row;
                // Any character but a dot marks a room, so authors may use different letters for
                // their own orientation.
                for (char c : r) row.push_back(c != '.');
                if (!level.rooms.empty() && row.size() != level.rooms[0].size())
                    sourceFail(file, lines[i].number, "every map row has the same width");
                level.rooms.push_back(row);
            }
        } else {
            sourceFail(file, l.number, "unknown line '" + w[0] + "'");
        }
    }
    level.mapHeight = static_cast<int>(level.rooms.size());
    // The first row speaks for all, since rows of another width were refused above. With no rows
    // there is no rooms[0] to ask, and the width of 0 fails the check below.
    level.mapWidth = level.mapHeight ? static_cast<int>(level.rooms[0].size()) : 0;
    if (level.mapHeight < 1 || level.mapHeight > 10 || level.mapWidth < 1 || level.mapWidth > 10)
        sourceFail(file, 1, "the map is 1..10 rooms wide and high");
    return level;
}

LevelFile levelFileOf(const LevelData& level) {
    LevelFile file;
    file.levelText = level.title;
    // Height comes before width here, the reverse of their order in LevelData.
    file.info = LevelInfo{small(level.mapHeight), small(level.mapWidth), small(level.startX), small(level.startY),
                          small(level.startEnergy), small(level.startRoomX), small(level.startRoomY), level.tileDir,
                          level.spriteDir, level.musicDir, level.backdropDir, level.roomDir,
                          roomFileName(level.startRoomX, level.startRoomY)};
    // The rooms are laid out flat, row after row. In a map 3 rooms wide, the first room of the
    // second row is entry 3, counting from 0.
    for (const auto& row : level.rooms)
        for (bool room : row) file.map.push_back(room ? 1 : 0);
    return file;
}

std::string levelFileText(const LevelData& level) {
    return recordsOf([&](RecordFile& file) { writeLevelFile(file, levelFileOf(level)); });
}
