/*
 * Writes the editor's state as a sequence of records and reads it back in the same order. The
 * fields carry no names in the file, so writer and reader have to change together: a field added
 * to one side alone shifts everything after it. Small overloads, fieldsOf for writing and readSlot
 * for reading, describe one slot of each table, and the table templates run them over every slot.
 */
#include "editor/session_file.h"

#include "shared/record_file.h"

namespace editor {
namespace {

constexpr const char* SESSION_TAG = "[editing]";

void writePictures(RecordFile& file, const ChosenPictures& pictures) {
    writeRecord(file, {Integer{static_cast<int16_t>(pictures.count)}});
    for (int i = 1; i <= pictures.count; ++i) writeRecord(file, {pictures.names.at(i)});
}

void readPictures(RecordFile& file, ChosenPictures& pictures) {
    // Starting from an empty list keeps names of an earlier, longer one from staying behind.
    pictures = ChosenPictures{};
    const int count = readInteger(file);
    for (int i = 1; i <= count; ++i) {
        pictures.names.at(i) = readText(file);  // beyond the table: "Subscript out of range"
        // The count follows each name as it is read, so after a failure it covers just the names
        // that arrived.
        pictures.count = i;
    }
}

// The order here is the file format of a slot and must match the readSlot overload for the same
// type.
std::vector<RecordItem> fieldsOf(const Block& o) { return {Integer{o.inUse}, Integer{o.x}, Integer{o.y}, Integer{o.kind}}; }
std::vector<RecordItem> fieldsOf(const BackItem& o) { return {Integer{o.inUse}, Integer{o.x}, Integer{o.y}, Integer{o.kind}}; }
std::vector<RecordItem> fieldsOf(const Coin& o) {
    return {Integer{o.inUse}, Integer{o.x}, Integer{o.y}, Integer{o.kind}, Integer{o.value}};
}
std::vector<RecordItem> fieldsOf(const EnergyItem& o) {
    return {Integer{o.inUse}, Integer{o.x}, Integer{o.y}, Integer{o.kind}, Integer{o.value}};
}
std::vector<RecordItem> fieldsOf(const Baddie& b) {
    std::vector<RecordItem> items;
    for (int16_t v : {b.inUse, b.startX, b.startY, b.moveType, b.value, b.killable, b.shoots, b.firstFrame,
                      b.frameSpan, b.leftX, b.upY, b.rightX, b.downY, b.badType, b.delay, b.speed})
        items.emplace_back(Integer{v});
    return items;
}

void readFields(RecordFile& file, std::initializer_list<int16_t*> fields) {
    for (int16_t* field : fields) *field = readInteger(file);
}
void readSlot(RecordFile& f, Block& o) { readFields(f, {&o.inUse, &o.x, &o.y, &o.kind}); }
void readSlot(RecordFile& f, BackItem& o) { readFields(f, {&o.inUse, &o.x, &o.y, &o.kind}); }
void readSlot(RecordFile& f, Coin& o) { readFields(f, {&o.inUse, &o.x, &o.y, &o.kind, &o.value}); }
void readSlot(RecordFile& f, EnergyItem& o) { readFields(f, {&o.inUse, &o.x, &o.y, &o.kind, &o.value}); }
void readSlot(RecordFile& f, Baddie& b) {
    readFields(f, {&b.inUse, &b.startX, &b.startY, &b.moveType, &b.value, &b.killable, &b.shoots, &b.firstFrame,
                   &b.frameSpan, &b.leftX, &b.upY, &b.rightX, &b.downY, &b.badType, &b.delay, &b.speed});
}

template <class T, int N>
void writeTable(RecordFile& file, const Table<T, N>& table) {
    // No count is written and free slots are included, so the number of records is N, and a
    // session only reads back with the same table sizes.
    for (int i = 1; i <= N; ++i) writeRecord(file, fieldsOf(table.at(i)));
}

template <class T, int N>
void readTable(RecordFile& file, Table<T, N>& table) {
    for (int i = 1; i <= N; ++i) readSlot(file, table.at(i));
}

}  // namespace

void writeSession(RecordFile& file, const Editor& editor) {
    const EditorRoom& room = editor.room;
    const GraphicsChoice& g = editor.choice;
    writeRecord(file, {std::string(SESSION_TAG)});
    writeRecord(file, {editor.place.fileName, Integer{editor.place.column}, Integer{editor.place.row}});
    writeRecord(file, {Integer{editor.tryX}, Integer{editor.tryY}, Integer{editor.baddieKind},
                       Integer{editor.backdropEntry}, editor.shownBackdrop});
    for (const ChosenPictures* p : {&g.blocks, &g.backItems, &g.coins, &g.energyItems}) writePictures(file, *p);
    writeRecord(file, {Integer{static_cast<int16_t>(g.baddieKindCount)}});
    // A kind is stored by name alone. Its firstFrame and frameCount are not in the session and
    // have the values of a fresh GraphicsChoice after reading.
    for (int k = 1; k <= g.baddieKindCount; ++k) writeRecord(file, {g.baddieKinds.at(k).name});
    writeRecord(file, {room.backdropName, Integer{room.musicIndex}, Integer{room.musicPeriod}, room.musicName,
                       Integer{static_cast<int16_t>(room.hasEdges ? -1 : 0)}});
    if (room.hasEdges) writeRoomSection(file, room.edges);
    writeTable(file, room.blocks);
    writeTable(file, room.backItems);
    writeTable(file, room.coins);
    writeTable(file, room.energyItems);
    writeTable(file, room.baddies);
}

void readSession(RecordFile& file, Editor& editor) {
    // The tag is checked before any field of the editor is touched, so text of another kind is
    // turned away with the editor unchanged.
    if (readText(file) != SESSION_TAG) fail(ERR_BAD_FILE_MODE);
    EditorRoom& room = editor.room;
    GraphicsChoice& g = editor.choice;
    editor.place.fileName = readText(file);
    editor.place.column = readInteger(file);
    editor.place.row = readInteger(file);
    editor.tryX = readInteger(file);
    editor.tryY = readInteger(file);
    editor.baddieKind = readInteger(file);
    editor.backdropEntry = readInteger(file);
    editor.shownBackdrop = readText(file);
    g = GraphicsChoice{};
    for (ChosenPictures* p : {&g.blocks, &g.backItems, &g.coins, &g.energyItems}) readPictures(file, *p);
    const int kinds = readInteger(file);
    for (int k = 1; k <= kinds; ++k) {
        g.baddieKinds.at(k).name = readText(file);
        g.baddieKindCount = k;
    }
    room.backdropName = readText(file);
    room.musicIndex = readInteger(file);
    room.musicPeriod = readInteger(file);
    room.musicName = readText(file);
    room.hasEdges = readInteger(file) != 0;
    // Cleared first, so that a session without edges does not keep the openings held before.
    room.edges = EdgeSection{};
    if (room.hasEdges) {
        // The tag is consumed here because readEdgeSection starts with what comes after it, as in
        // readRoomInto.
        if (roomTagOf(readText(file)) != RoomTag::EDGES) fail(ERR_BAD_FILE_MODE);
        readEdgeSection(file, room.edges);
    }
    readTable(file, room.blocks);
    readTable(file, room.backItems);
    readTable(file, room.coins);
    readTable(file, room.energyItems);
    readTable(file, room.baddies);
    // This check has to wait for the kind count, which comes later in the file than baddieKind. A
    // 5 with 3 kinds read becomes 0, which stands for no kind picked.
    if (editor.baddieKind > g.baddieKindCount || editor.baddieKind < 0) editor.baddieKind = 0;
}

}  // namespace editor
