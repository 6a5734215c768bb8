// Random room files into the game's room tables, read as the game reads a room, then a
// few passes of play over what was read. The file is read twice, over two different
// fillings of the tables: what a field holds afterwards is either what it held before
// (in both readings) or what the file gave (the same in both); the fields a record sets
// are the first ones in file order, so a record that failed left the rest as they were;
// no count passes its table. A file the shared reader reads whole fills the tables
// exactly as its sections say.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/main_loop.h"
#include "engine/room_loading.h"
#include "fuzz_support.h"
#include "platform/kit.h"
#include "platform/pc_internal.h"
#include "shared/record_file.h"

namespace {

using namespace engine;

std::vector<int16_t*> fieldsOf(Block& b) { return {&b.x, &b.y, &b.kind}; }
std::vector<int16_t*> fieldsOf(BackItem& b) { return {&b.x, &b.y, &b.kind}; }
std::vector<int16_t*> fieldsOf(Coin& c) { return {&c.x, &c.y, &c.kind, &c.value}; }
std::vector<int16_t*> fieldsOf(EnergyItem& e) { return {&e.x, &e.y, &e.kind, &e.value}; }
std::vector<int16_t*> fieldsOf(Baddie& b) {
    return {&b.startX, &b.startY, &b.moveType, &b.value, &b.killable, &b.shoots, &b.firstFrame, &b.frameSpan,
            &b.leftX,  &b.upY,    &b.rightX,   &b.downY, &b.badType,  &b.delay,  &b.speed};
}
std::vector<int16_t*> fieldsOf(EdgeOpening& o) { return {&o.from, &o.to}; }

// Every record field of a table as numbers, entry after entry, and the count.
struct Snapshot {
    std::vector<std::vector<std::vector<int16_t>>> tables;  // table, entry, field
    std::vector<int16_t> counts;
};

int16_t sentinel(int seed, size_t table, size_t entry, size_t field) {
    return static_cast<int16_t>(seed * 7919 + static_cast<int>(table) * 1021 + static_cast<int>(entry) * 31 +
                                static_cast<int>(field) * 3 + 12345);
}

template <class Visit>
void eachTable(RoomContent& room, Visit visit) {
    visit(room.blocks, room.blockCount);
    visit(room.coins, room.coinCount);
    visit(room.energyItems, room.energyCount);
    visit(room.backItems, room.backCount);
    visit(room.baddies, room.baddieCount);
    for (int edge = 1; edge <= 4; ++edge) visit(room.edgeOpenings.at(edge).openings, room.edgeOpenings.at(edge).count);
}

void fill(RoomContent& room, int seed) {
    size_t t = 0;
    eachTable(room, [&](auto& table, int16_t& count) {
        for (size_t i = 0; i < table.items.size(); ++i) {
            std::vector<int16_t*> fields = fieldsOf(table.items[i]);
            for (size_t f = 0; f < fields.size(); ++f) *fields[f] = sentinel(seed, t, i, f);
        }
        count = sentinel(seed, t, 999, 0);
        ++t;
    });
}

Snapshot snapshot(RoomContent& room) {
    Snapshot s;
    eachTable(room, [&](auto& table, int16_t& count) {
        auto& entries = s.tables.emplace_back();
        for (auto& item : table.items) {
            auto& values = entries.emplace_back();
            for (int16_t* field : fieldsOf(item)) values.push_back(*field);
        }
        s.counts.push_back(count);
    });
    return s;
}

const int TABLE_SIZES[] = {MAX_BLOCKS, MAX_COINS, MAX_ENERGY_ITEMS, MAX_BACK_ITEMS, MAX_BADDIES,
                           MAX_OPENINGS, MAX_OPENINGS, MAX_OPENINGS, MAX_OPENINGS};

Snapshot readOver(Game& game, const std::string& data, int seed) {
    fill(game.room, seed);
    RecordFile file = recordFileFromData(data);
    readRoomSections(game, file);
    return snapshot(game.room);
}

// The tables as the shared reader's sections fill them, over the filling of seed 1.
Snapshot expectedFrom(const RoomFile& room, Game& game) {
    fill(game.room, 1);
    RoomContent& content = game.room;
    for (const RoomSection& section : room.sections) {
        if (auto* s = std::get_if<BlockSection>(&section)) setRoomObjects(content, *s);
        if (auto* s = std::get_if<CoinSection>(&section)) setRoomObjects(content, *s);
        if (auto* s = std::get_if<EnergySection>(&section)) setRoomObjects(content, *s);
        if (auto* s = std::get_if<BackSection>(&section)) setRoomObjects(content, *s);
        if (auto* s = std::get_if<BaddieSection>(&section)) setRoomObjects(content, *s);
        if (auto* s = std::get_if<EdgeSection>(&section)) setRoomEdges(content, *s);
    }
    return snapshot(content);
}

void playAFewPasses(Game& game, const std::string& data) {
    Pc& pc = game.pc;
    if (!pc.kit.open) kitInit(pc, 3, 4);
    installKeyboard(pc);
    clearRoomContent(game);
    RecordFile file = recordFileFromData(data);
    readRoomSections(game, file);
    buildBackgroundLayer(game);
    game.refillEnergy = -1;
    game.energy = REFILL_ENERGY;
    game.player = Player{};
    game.player.x = 150;
    game.player.y = 100;
    for (int pass = 0; pass < 3; ++pass) {
        try {
            runPass(game);
        } catch (const RoomSwitched&) {
            return;
        } catch (const ProgramEnd&) {
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Game& game = *new Game(fuzzPc(PROGRAM_ENGINE));
    game.policy = FailurePolicy::SKIP;
    const std::string data = inputBytes(bytes, size);

    const Snapshot a = readOver(game, data, 1);
    const Snapshot b = readOver(game, data, 2);
    for (size_t t = 0; t < a.tables.size(); ++t) {
        const bool countKept = a.counts[t] == sentinel(1, t, 999, 0) && b.counts[t] == sentinel(2, t, 999, 0);
        require(countKept || (a.counts[t] == b.counts[t] && a.counts[t] <= TABLE_SIZES[t]),
                "a count is what it was or what the file gave, within its table");
        for (size_t i = 0; i < a.tables[t].size(); ++i) {
            bool keptSoFar = false;
            for (size_t f = 0; f < a.tables[t][i].size(); ++f) {
                const bool kept = a.tables[t][i][f] == sentinel(1, t, i, f) && b.tables[t][i][f] == sentinel(2, t, i, f);
                require(kept || a.tables[t][i][f] == b.tables[t][i][f], "a field is what it was or what the file gave");
                require(!keptSoFar || kept, "a record sets its first fields and leaves the rest as they were");
                keptSoFar = keptSoFar || kept;
            }
            if (i == 0) require(keptSoFar || a.tables[t][i].empty(), "entry 0 of a table is never filled");
        }
    }

    bool whole = true;
    RoomFile room;
    try {
        RecordFile file = recordFileFromData(data);
        room = readRoomFile(file, FailurePolicy::STOP);
    } catch (const BasicError&) {
        whole = false;
    }
    if (whole) {
        const Snapshot expected = expectedFrom(room, game);
        require(a.tables == expected.tables && a.counts == expected.counts,
                "a room read whole fills the tables as its sections say");
    }

    playAFewPasses(game, data);
    return 0;
}
