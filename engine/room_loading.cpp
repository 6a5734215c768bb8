/*
 * Builds the current room from its file. loadRoom empties the old content, reads the tagged
 * sections one after another, restores the saved state of a visited room and then puts blocks and
 * back items on the background layer. A section of objects is read into a structure of its own
 * first and copied from there into the 1-based tables of game.room. Failures are caught at several
 * levels (an image, a section, a single item drawn), so a bad part costs little beyond itself.
 * Drawing has to wait until the sections are read, because the backdrop overwrites the whole
 * background layer.
 */
#include "engine/room_loading.h"

#include <algorithm>
#include <array>

#include "engine/game.h"
#include "engine/room_music.h"
#include "engine/room_state.h"
#include "engine/try_out.h"
#include "platform/display.h"
#include "platform/dos_path.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/images.h"
#include "shared/palettes.h"
#include "shared/record_file.h"
#include "shared/room_file.h"

namespace engine {

namespace {

// Each image load fails on its own and leaves its slot empty.
void loadImages(Game& game, const std::vector<GfxEntry>& images, SlotTable& table, RoomTag section) {
    for (const GfxEntry& image : images) {
        // The path is empty for slot 0 of the blocks, which therefore never loads an image.
        const std::string path = imageFileOf(game.level, section, image.name, image.slot);
        if (!path.empty()) skipOnFailure(game, [&] { loadImageFile(gameFolder(game.pc), table, image.slot, path); });
    }
}

// A table entry's fields in the order its record gives them.
std::array<int16_t*, PLAIN_FIELDS> tableFields(Block& b) { return {&b.x, &b.y, &b.kind}; }
std::array<int16_t*, PLAIN_FIELDS> tableFields(BackItem& b) { return {&b.x, &b.y, &b.kind}; }
std::array<int16_t*, VALUED_FIELDS> tableFields(Coin& c) { return {&c.x, &c.y, &c.kind, &c.value}; }
std::array<int16_t*, VALUED_FIELDS> tableFields(EnergyItem& e) { return {&e.x, &e.y, &e.kind, &e.value}; }
// setObjects pairs these pointers with the record's values by index, so their order must stay that
// of recordFields. The current place, state, direction and frame are not in the record;
// placeBaddies sets them.
std::array<int16_t*, BADDIE_FIELDS> tableFields(Baddie& b) {
    return {&b.startX, &b.startY, &b.moveType, &b.value,  &b.killable, &b.shoots, &b.firstFrame, &b.frameSpan,
            &b.leftX,  &b.upY,    &b.rightX,   &b.downY,  &b.badType,  &b.delay,  &b.speed};
}

void markRead(Block&) {}
void markRead(BackItem&) {}
void markRead(Baddie&) {}
// checkTouches takes only items in this state. Baddies get theirs in placeBaddies instead.
void markRead(Coin& c) { c.state = STATE_PRESENT; }
void markRead(EnergyItem& e) { e.state = STATE_PRESENT; }

// Records beyond the table were read and are dropped, so the rest of the file stayed
// in step. A record that failed sets the fields it read; the others keep their values.
template <class Section, class T, int N>
void setObjects(const Section& section, Table<T, N>& table, int16_t& count, const std::vector<uint8_t>* fieldsRead) {
    // The count comes from the file and may exceed the records actually read; the entries after
    // those are left as they were.
    count = std::min<int16_t>(section.count, N);
    for (size_t i = 0; i < section.objects.size() && i < static_cast<size_t>(N); ++i) {
        T& entry = table.at(static_cast<int>(i) + 1);
        const auto values = recordFields(section.objects[i]);
        const auto fields = tableFields(entry);
        // A coin record that failed after two fields has 2 here: x and y are set, kind and value
        // stay. Without an entry in fieldsRead the whole record counts.
        const size_t read = fieldsRead && i < fieldsRead->size() ? (*fieldsRead)[i] : values.size();
        for (size_t f = 0; f < read && f < values.size(); ++f) *fields[f] = values[f];
        markRead(entry);
    }
}

// The image list as one operation, its images, then the count and the records. A count
// that cannot be read leaves the old one.
template <class Section>
void readObjects(Game& game, RecordFile& file, RoomTag tag, Section& section, SlotTable& images) {
    // When the list fails part way, the images it did yield are still loaded and reading goes on
    // with the count. If readObjectList throws, the table and its count stay untouched.
    skipOnFailure(game, [&] { readImageList(file, section.images); });
    loadImages(game, section.images, images, tag);
    std::vector<uint8_t> fieldsRead;
    readObjectList(file, game.policy, section, &fieldsRead);
    setRoomObjects(game.room, section, &fieldsRead);
}

}  // namespace

void setRoomObjects(RoomContent& room, const BlockSection& s, const std::vector<uint8_t>* fieldsRead) {
    setObjects(s, room.blocks, room.blockCount, fieldsRead);
}
void setRoomObjects(RoomContent& room, const CoinSection& s, const std::vector<uint8_t>* fieldsRead) {
    setObjects(s, room.coins, room.coinCount, fieldsRead);
}
void setRoomObjects(RoomContent& room, const BackSection& s, const std::vector<uint8_t>* fieldsRead) {
    setObjects(s, room.backItems, room.backCount, fieldsRead);
}
void setRoomObjects(RoomContent& room, const EnergySection& s, const std::vector<uint8_t>* fieldsRead) {
    setObjects(s, room.energyItems, room.energyCount, fieldsRead);
}
void setRoomObjects(RoomContent& room, const BaddieSection& s, const std::vector<uint8_t>* fieldsRead) {
    setObjects(s, room.baddies, room.baddieCount, fieldsRead);
}

// Has to follow setRoomObjects, since it copies the start places and first frames read there.
void placeBaddies(RoomContent& room, bool allKillable) {
    for (int i = 1; i <= room.baddieCount; ++i) {
        Baddie& b = room.baddies.at(i);
        if (allKillable) b.killable = -1;
        b.x = b.startX;
        b.y = b.startY;
        b.state = STATE_PRESENT;
        // For the types from MOVE_UP to MOVE_DIAGONAL the type number is itself the direction. The
        // two types that go back and forth start with 1 or 2, and any other type leaves dir alone.
        if (b.moveType >= MOVE_UP && b.moveType <= MOVE_DIAGONAL) b.dir = b.moveType;
        else if (b.moveType == MOVE_UP_AND_DOWN) b.dir = 1;
        else if (b.moveType == MOVE_LEFT_AND_RIGHT) b.dir = 2;
        b.frame = b.firstFrame;
    }
}

// A group of another name is only its name; openings beyond the table were read and are
// dropped.
void setRoomEdges(RoomContent& room, const EdgeSection& section, bool endsHalfWay) {
    // The last opening of the last group that has any is the one cut short. If that is (70,
    // unread), from becomes 70 and to keeps the value in the table.
    const EdgeOpening* halfRead = nullptr;
    if (endsHalfWay)
        for (const EdgeGroup& group : section.groups)
            if (!group.openings.empty()) halfRead = &group.openings.back();
    for (const EdgeGroup& group : section.groups) {
        const int edge = edgeOfGroupName(group.name);
        if (edge == 0) continue;
        EdgeOpenings& list = room.edgeOpenings.at(edge);
        list.count = std::min<int16_t>(group.count, MAX_OPENINGS);
        for (size_t k = 0; k < group.openings.size() && k < static_cast<size_t>(MAX_OPENINGS); ++k) {
            EdgeOpening& opening = list.openings.at(static_cast<int>(k) + 1);
            opening.from = group.openings[k].from;
            // Compared by address, so another opening with equal numbers is not mistaken for the
            // cut one.
            if (&group.openings[k] != halfRead) opening.to = group.openings[k].to;
        }
    }
}

namespace {

void readSection(Game& game, RecordFile& file, RoomTag tag) {
    RoomContent& room = game.room;
    switch (tag) {
        // Nothing more is read, so the next turn of readRoomSections takes the following text as a
        // tag.
        case RoomTag::NONE: break;
        case RoomTag::BACKDROP: loadBackdrop(game, file); break;
        case RoomTag::MUSIC: {
            MusicSection music;
            readMusicSection(file, music);
            setRoomMusic(game, music);
            break;
        }
        case RoomTag::BLOCKS: {
            BlockSection s;
            readObjects(game, file, tag, s, room.blockImages);
            break;
        }
        case RoomTag::COINS: {
            CoinSection s;
            readObjects(game, file, tag, s, room.coinImages);
            break;
        }
        case RoomTag::BACK: {
            BackSection s;
            readObjects(game, file, tag, s, room.backImages);
            break;
        }
        case RoomTag::ENERGY: {
            EnergySection s;
            readObjects(game, file, tag, s, room.energyImages);
            break;
        }
        case RoomTag::BADDIES: {
            BaddieSection s;
            readObjects(game, file, tag, s, room.baddieImages);
            placeBaddies(room, game.allKillable != 0);
            break;
        }
        case RoomTag::EDGES: {
            // The groups read before a failure count, as each is read into its edge.
            EdgeSection s;
            bool halfWay = false;
            try {
                readEdgeSection(file, s, &halfWay);
            } catch (const BasicError&) {
                // Thrown on after the groups are stored, so that readRoomSections still sees the
                // failure and moves on.
                setRoomEdges(room, s, halfWay);
                throw;
            }
            setRoomEdges(room, s);
            break;
        }
    }
}

}  // namespace

std::string blockImageFile(const Game& game, const std::string& name, int slot) {
    return imageFileOf(game.level, RoomTag::BLOCKS, name, slot);
}

std::string imageFileOf(const LevelInfo& level, RoomTag section, const std::string& name, int slot) {
    switch (section) {
        case RoomTag::BLOCKS:
            if (slot == 0) return {};
            // A block name of up to eight characters gets a dot, "wall" becoming "wall."; a longer
            // one is used as it stands.
            return level.tileDir + (name.size() < 9 ? name + "." : name);
        case RoomTag::BADDIES: return level.spriteDir + name + ".";
        default: return level.tileDir + name + ".";
    }
}

// The tables are emptied but their counts are not reset, so a room file lacking a section leaves
// the previous count standing over cleared entries. A baddie's delayCount also carries over from
// room to room.
void clearRoomContent(Game& game) {
    RoomContent& room = game.room;
    clearSlotTable(room.blockImages);
    clearSlotTable(room.coinImages);
    clearSlotTable(room.energyImages);
    clearSlotTable(room.backImages);
    clearSlotTable(room.baddieImages);
    room.blocks.clear();
    room.coins.clear();
    room.energyItems.clear();
    room.backItems.clear();
    for (Baddie& b : room.baddies.items) b = Baddie{.delayCount = b.delayCount};
    for (EdgeOpenings& edge : room.edgeOpenings.items) edge.openings.clear();
    for (Shot& shot : game.shots.items) shot = Shot{.frame = 0};
}

void readRoomSections(Game& game, RecordFile& file) {
    while (!atEnd(file)) {
        const size_t before = file.position;
        // A section that fails is left where its reading stopped, and the next text from there is
        // tried as a tag.
        skipOnFailure(game, [&] { readSection(game, file, roomTagOf(readText(file))); });
        // Without this test, a read that fails without advancing would repeat forever.
        if (file.position == before) return;  // nothing more can be read
    }
}

void loadRoom(Game& game) {
    // The room file, its images, backdrop and saved state lie in a few folders.
    const KeptListings listings(gameFolder(game.pc));
    clearRoomContent(game);
    skipOnFailure(game, [&] {
        RecordFile file = openRecordFile(gameFolder(game.pc), roomFileOf(game), RecordMode::READ);
        readRoomSections(game, file);
        closeRecordFile(file);
    });
    // Comes after the sections, because reading them marks coins, energy items and baddies as
    // present and would overwrite a state restored earlier.
    skipOnFailure(game, [&] {
        if (game.visited.at(game.roomX).at(game.roomY)) restoreRoomState(game);
    });
    buildBackgroundLayer(game);
    for (Shot& shot : game.shots.items) shot.frame = 1;
}

void buildBackgroundLayer(Game& game) {
    RoomContent& room = game.room;
    for (int i = 1; i <= room.blockCount; ++i)
        skipOnFailure(game, [&] {
            const Block& b = room.blocks.at(i);
            // A block of kind 0 is not drawn, yet overlapsBlock ignores the kind, so it still
            // stops the player.
            if (b.kind != 0) put(game.pc, BACKGROUND_LAYER, b.x, b.y, slotImage(room.blockImages, b.kind));
        });
    for (int i = 1; i <= room.backCount; ++i)
        skipOnFailure(game, [&] {
            const BackItem& b = room.backItems.at(i);
            put(game.pc, BACKGROUND_LAYER, b.x, b.y, slotImage(room.backImages, b.kind));
        });
}

void loadBackdrop(Game& game, RecordFile& file) {
    // Cleared before anything is read, so a section that fails or names no backdrop does not leave
    // the previous room's picture behind.
    clearLayer(game.pc, BACKGROUND_LAYER, 0);
    BackdropSection backdrop;
    readBackdropSection(file, backdrop);
    game.backdropName = backdrop.name;
    if (game.backdropName.empty()) return;
    const std::string base = game.level.backdropDir + game.backdropName;
    skipOnFailure(game, [&] { loadBackdropPalette(game.pc, base + ".pal", game.policy); });
    // The picture is loaded into the screen layer and copied to the background from there, so the
    // screen layer's old content is lost. The copy is made even when the palette or picture failed
    // to load.
    skipOnFailure(game, [&] { loadPicture(gameFolder(game.pc), base + ".bin", layerPixels(game.pc, SCREEN_LAYER)); });
    copyLayer(game.pc, SCREEN_LAYER, BACKGROUND_LAYER);
}

}  // namespace engine
