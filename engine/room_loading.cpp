#include "engine/room_loading.h"

#include <algorithm>

#include "engine/game.h"
#include "engine/room_music.h"
#include "engine/room_state.h"
#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/images.h"
#include "shared/palettes.h"
#include "shared/record_file.h"

namespace {

enum class ImageNaming { BLOCK, TILE, SPRITE };

std::string imageFileName(const Game& game, ImageNaming naming, const std::string& name, int slot) {
    switch (naming) {
        case ImageNaming::BLOCK: return blockImageFile(game, name, slot);
        case ImageNaming::TILE: return game.level.tileDir + name + ".";
        case ImageNaming::SPRITE: return game.level.spriteDir + name + ".";
    }
    return {};
}

// n entries of (name, slot); each image load fails on its own and leaves its slot empty.
void readImageList(Game& game, RecordFile& file, SlotTable& table, ImageNaming naming) {
    const int16_t n = readInteger(file);
    for (int e = 1; e <= n; ++e) {
        const std::string name = readText(file);
        const int16_t slot = readInteger(file);
        const std::string path = imageFileName(game, naming, name, slot);
        if (!path.empty()) skipOnFailure(game, [&] { loadImageFile(gameFolder(game.pc), table, slot, path); });
    }
}

// The count, then count records into entries 1..count. Records beyond the table are
// read into a scratch entry and dropped, so the rest of the file stays in step.
template <class T, int N, class ReadFields>
void readObjects(Game& game, RecordFile& file, Table<T, N>& table, int16_t& count, ReadFields readFields) {
    const int16_t n = readInteger(file);
    count = std::min<int16_t>(n, N);
    for (int i = 1; i <= n; ++i) {
        T scratch{};
        T& item = i <= N ? table.at(i) : scratch;
        const bool read = skipOnFailure(game, [&] { readFields(file, item); });
        if (!read && atEnd(file)) return;
    }
}

void readBlocks(Game& game, RecordFile& file) {
    RoomContent& room = game.room;
    skipOnFailure(game, [&] { readImageList(game, file, room.blockImages, ImageNaming::BLOCK); });
    readObjects(game, file, room.blocks, room.blockCount, [](RecordFile& f, Block& b) {
        b.x = readInteger(f);
        b.y = readInteger(f);
        b.kind = readInteger(f);
    });
}

void readBackItems(Game& game, RecordFile& file) {
    RoomContent& room = game.room;
    skipOnFailure(game, [&] { readImageList(game, file, room.backImages, ImageNaming::TILE); });
    readObjects(game, file, room.backItems, room.backCount, [](RecordFile& f, BackItem& b) {
        b.x = readInteger(f);
        b.y = readInteger(f);
        b.kind = readInteger(f);
    });
}

void readCoins(Game& game, RecordFile& file) {
    RoomContent& room = game.room;
    skipOnFailure(game, [&] { readImageList(game, file, room.coinImages, ImageNaming::TILE); });
    readObjects(game, file, room.coins, room.coinCount, [](RecordFile& f, Coin& c) {
        c.x = readInteger(f);
        c.y = readInteger(f);
        c.kind = readInteger(f);
        c.value = readInteger(f);
        c.state = STATE_PRESENT;
    });
}

void readEnergyItems(Game& game, RecordFile& file) {
    RoomContent& room = game.room;
    skipOnFailure(game, [&] { readImageList(game, file, room.energyImages, ImageNaming::TILE); });
    readObjects(game, file, room.energyItems, room.energyCount, [](RecordFile& f, EnergyItem& e) {
        e.x = readInteger(f);
        e.y = readInteger(f);
        e.kind = readInteger(f);
        e.value = readInteger(f);
        e.state = STATE_PRESENT;
    });
}

void placeBaddies(Game& game) {
    RoomContent& room = game.room;
    for (int i = 1; i <= room.baddieCount; ++i) {
        Baddie& b = room.baddies.at(i);
        if (game.allKillable) b.killable = -1;
        b.x = b.startX;
        b.y = b.startY;
        b.state = STATE_PRESENT;
        if (b.moveType >= 1 && b.moveType <= 6) b.dir = b.moveType;
        else if (b.moveType == 7) b.dir = 1;
        else if (b.moveType == 8) b.dir = 2;
        b.frame = b.firstFrame;
    }
}

void readBaddies(Game& game, RecordFile& file) {
    RoomContent& room = game.room;
    skipOnFailure(game, [&] { readImageList(game, file, room.baddieImages, ImageNaming::SPRITE); });
    readObjects(game, file, room.baddies, room.baddieCount, [](RecordFile& f, Baddie& b) {
        for (int16_t* field : {&b.startX, &b.startY, &b.moveType, &b.value, &b.killable, &b.shoots,
                               &b.firstFrame, &b.frameSpan, &b.leftX, &b.upY, &b.rightX, &b.downY,
                               &b.badType, &b.delay, &b.speed})
            *field = readInteger(f);
    });
    placeBaddies(game);
}

int edgeForName(const std::string& name) {
    if (name == "left") return EDGE_LEFT;
    if (name == "right") return EDGE_RIGHT;
    if (name == "up") return EDGE_UP;
    if (name == "down") return EDGE_DOWN;
    return 0;
}

// Exactly four groups; a group of another name is only its name, and its count and
// pairs are then read as the next group's items.
void readEdges(Game& game, RecordFile& file) {
    for (int group = 1; group <= 4; ++group) {
        const int edge = edgeForName(readText(file));
        if (edge == 0) continue;
        EdgeOpenings& list = game.room.edgeOpenings.at(edge);
        const int16_t n = readInteger(file);
        list.count = std::min<int16_t>(n, MAX_OPENINGS);
        for (int k = 1; k <= n; ++k) {
            EdgeOpening scratch;
            EdgeOpening& opening = k <= MAX_OPENINGS ? list.openings.at(k) : scratch;
            opening.from = readInteger(file);
            opening.to = readInteger(file);
        }
    }
}

void readSection(Game& game, RecordFile& file, const std::string& tag) {
    if (tag == "[backround]") loadBackdrop(game, file);
    else if (tag == "[midi]") setRoomMusic(game, file);
    else if (tag == "[blocks]") readBlocks(game, file);
    else if (tag == "[coins]") readCoins(game, file);
    else if (tag == "[back]") readBackItems(game, file);
    else if (tag == "[energy]") readEnergyItems(game, file);
    else if (tag == "[bad]") readBaddies(game, file);
    else if (tag == "[edges]") readEdges(game, file);
}

}  // namespace

std::string blockImageFile(const Game& game, const std::string& name, int slot) {
    if (slot == 0) return {};
    return game.level.tileDir + (name.size() < 9 ? name + "." : name);
}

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
        skipOnFailure(game, [&] { readSection(game, file, readText(file)); });
        if (file.position == before) return;  // nothing more can be read
    }
}

void loadRoom(Game& game) {
    clearRoomContent(game);
    skipOnFailure(game, [&] {
        RecordFile file = openRecordFile(gameFolder(game.pc), game.level.roomDir + game.roomFileName, RecordMode::READ);
        readRoomSections(game, file);
        closeRecordFile(file);
    });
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
            if (b.kind != 0) put(game.pc, BACKGROUND_LAYER, b.x, b.y, slotImage(room.blockImages, b.kind));
        });
    for (int i = 1; i <= room.backCount; ++i)
        skipOnFailure(game, [&] {
            const BackItem& b = room.backItems.at(i);
            put(game.pc, BACKGROUND_LAYER, b.x, b.y, slotImage(room.backImages, b.kind));
        });
}

void loadBackdrop(Game& game, RecordFile& file) {
    clearLayer(game.pc, BACKGROUND_LAYER, 0);
    game.backdropName = readText(file);
    if (game.backdropName.empty()) return;
    const std::string base = game.level.backdropDir + game.backdropName;
    skipOnFailure(game, [&] { loadBackdropPalette(game.pc, base + ".pal", game.policy); });
    skipOnFailure(game, [&] { loadPicture(gameFolder(game.pc), base + ".bin", layerPixels(game.pc, SCREEN_LAYER)); });
    copyLayer(game.pc, SCREEN_LAYER, BACKGROUND_LAYER);
}
