/*
 * Turns the room being edited into the sections of a room file and reads such a file back. Saving
 * collects the used slots, the chosen picture names and the music name into a RoomFile, writes it
 * and closes it. Opening walks the file tag by tag and fills a copy of the room, which replaces
 * the editor's room only after the file has been read and closed. The object tables share
 * templates, with recordOf and setFields overloads as the two directions between a slot and its
 * record.
 */
#include "editor/room_file.h"

#include <algorithm>
#include <cctype>

#include "editor/browsers.h"
#include "editor/notices.h"
#include "platform/pc.h"
#include "shared/record_file.h"
#include "shared/room_file.h"

namespace editor {
namespace {

// The number beside each name is its place in the chosen list, the same number an object keeps in
// its kind.
std::vector<GfxEntry> pictureList(const ChosenPictures& pictures) {
    std::vector<GfxEntry> images;
    for (int i = 1; i <= pictures.count; ++i) images.push_back({pictures.names.at(i), static_cast<int16_t>(i)});
    return images;
}

PlainObject recordOf(const Block& o) { return {o.x, o.y, o.kind}; }
PlainObject recordOf(const BackItem& o) { return {o.x, o.y, o.kind}; }
ValuedObject recordOf(const Coin& o) { return {o.x, o.y, o.kind, o.value}; }
ValuedObject recordOf(const EnergyItem& o) { return {o.x, o.y, o.kind, o.value}; }
BaddieRecord recordOf(const Baddie& b) {
    return {b.startX, b.startY,  b.moveType, b.value, b.killable, b.shoots,  b.firstFrame, b.frameSpan,
            b.leftX,  b.upY,     b.rightX,   b.downY, b.badType,  b.delay,   b.speed};
}

// The overloads leave inUse alone, since the records do not carry it; readObjects sets it after
// the call.
void setFields(Block& o, const PlainObject& r) { o.x = r.x, o.y = r.y, o.kind = r.kind; }
void setFields(BackItem& o, const PlainObject& r) { o.x = r.x, o.y = r.y, o.kind = r.kind; }
void setFields(Coin& o, const ValuedObject& r) { o.x = r.x, o.y = r.y, o.kind = r.kind, o.value = r.value; }
void setFields(EnergyItem& o, const ValuedObject& r) { o.x = r.x, o.y = r.y, o.kind = r.kind, o.value = r.value; }
void setFields(Baddie& b, const BaddieRecord& r) {
    b.startX = r.startX, b.startY = r.startY, b.moveType = r.moveType, b.value = r.value;
    b.killable = r.killable, b.shoots = r.shoots, b.firstFrame = r.firstFrame, b.frameSpan = r.frameSpan;
    b.leftX = r.leftX, b.upY = r.upY, b.rightX = r.rightX, b.downY = r.downY;
    b.badType = r.badType, b.delay = r.delay, b.speed = r.speed;
}

// The slots in use, in slot order over the whole table.
template <class Section, class T, int N>
Section sectionOf(const std::vector<GfxEntry>& images, const Table<T, N>& table) {
    // Free slots leave no gap in the file: objects in slots 1, 3 and 4 become three records and
    // come back in slots 1, 2 and 3.
    Section section;
    section.images = images;
    for (int i = 1; i <= N; ++i)
        if (table.at(i).inUse) section.objects.push_back(recordOf(table.at(i)));
    section.count = static_cast<int16_t>(section.objects.size());
    return section;
}

// The picture list of a section is read over. The slot number read becomes the loop's
// count, so a list numbered other than 1, 2, 3 ... changes how many records are read.
void skipPictureList(RecordFile& file) {
    const int n = readInteger(file);
    // With n at 3 and the numbers 1, 2, 3 this reads three pairs; if the first number is 3, the
    // loop steps to 4 and ends after one pair.
    for (int i = 1; i <= n; ++i) {
        readText(file);
        i = readInteger(file);
    }
}

// The records of a section into slots 1..m, each in use; records past the table are
// read and dropped, and slots past m keep what they held.
template <class Record, class T, int N>
void readObjects(RecordFile& file, Table<T, N>& table) {
    skipPictureList(file);
    const int m = readInteger(file);
    for (int i = 1; i <= m; ++i) {
        Record record;
        readObjectRecord(file, record);
        if (i > N) continue;
        T& slot = table.at(i);
        setFields(slot, record);
        slot.inUse = -1;
    }
}

// A section followed by a number rather than a tag runs on into the next section.
bool numberFollows(const RecordFile& file) {
    // Works on a copy of the position, so looking ahead consumes nothing and the next read starts
    // where it would have.
    size_t p = file.position;
    while (p < file.data.size() && (file.data[p] == ' ' || file.data[p] == '\r' || file.data[p] == '\n')) ++p;
    if (p >= file.data.size()) return false;
    const char c = file.data[p];
    // The cast is needed because isdigit is undefined for negative values, which a plain char
    // above 127 can have.
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

// The object sections in the order the editor reads them when they run on.
constexpr RoomTag RUN_ON_ORDER[] = {RoomTag::BACK, RoomTag::BLOCKS, RoomTag::ENERGY, RoomTag::COINS,
                                    RoomTag::BADDIES};

void readOneSection(RecordFile& file, EditorRoom& room, RoomTag tag) {
    switch (tag) {
        case RoomTag::BACK: readObjects<PlainObject>(file, room.backItems); break;
        case RoomTag::BLOCKS: readObjects<PlainObject>(file, room.blocks); break;
        case RoomTag::ENERGY: readObjects<ValuedObject>(file, room.energyItems); break;
        case RoomTag::COINS: readObjects<ValuedObject>(file, room.coins); break;
        case RoomTag::BADDIES: readObjects<BaddieRecord>(file, room.baddies); break;
        default: break;
    }
}

// Reads the sections from the given one on, as long as numbers run on into the next.
void readSectionsFrom(RecordFile& file, EditorRoom& room, RoomTag first) {
    // A tag that is not in the list gives the end pointer, and then the loop reads nothing.
    const auto* start = std::find(std::begin(RUN_ON_ORDER), std::end(RUN_ON_ORDER), first);
    for (const auto* s = start; s != std::end(RUN_ON_ORDER); ++s) {
        // The first section needs no look ahead, as its tag has just been read. From ENERGY, a
        // number after the section leads on to COINS and then BADDIES, never back to BACK.
        if (s != start && !numberFollows(file)) return;
        readOneSection(file, room, *s);
    }
}

int16_t musicIndexOf(const CatalogueList& music, const std::string& name) {
    if (name.empty()) return 0;
    for (int i = 1; i <= music.count; ++i)
        if (music.names.at(i) == name) return static_cast<int16_t>(i);
    return 0;
}

}  // namespace

RoomFile roomFileOf(const Editor& editor) {
    const EditorRoom& room = editor.room;
    const GraphicsChoice& choice = editor.choice;
    const CatalogueList& music = editor.catalogue.musicNames;
    // An index outside the catalogue means the room's own musicName is written instead, so music
    // the catalogue does not know survives opening and saving.
    const bool listed = room.musicIndex >= 1 && room.musicIndex <= music.count;

    // A baddie kind's image record carries its first frame, not its place in the list.
    std::vector<GfxEntry> kinds;
    for (int k = 1; k <= choice.baddieKindCount; ++k)
        kinds.push_back({choice.baddieKinds.at(k).name, choice.baddieKinds.at(k).firstFrame});

    RoomFile file;
    file.sections.push_back(BackdropSection{room.backdropName});
    file.sections.push_back(MusicSection{listed ? music.names.at(room.musicIndex) : room.musicName, room.musicPeriod});
    file.sections.push_back(sectionOf<BackSection>(pictureList(choice.backItems), room.backItems));
    file.sections.push_back(sectionOf<BlockSection>(pictureList(choice.blocks), room.blocks));
    file.sections.push_back(sectionOf<EnergySection>(pictureList(choice.energyItems), room.energyItems));
    file.sections.push_back(sectionOf<CoinSection>(pictureList(choice.coins), room.coins));
    file.sections.push_back(sectionOf<BaddieSection>(kinds, room.baddies));
    if (room.hasEdges) file.sections.push_back(room.edges);
    return file;
}

void saveRoomFile(Editor& editor, const std::string& dosName) {
    // The whole content is built before the file is opened for writing, so an error while building
    // it leaves the file on disk alone.
    const RoomFile file = roomFileOf(editor);
    RecordFile out = openRecordFile(gameFolder(editor.pc), dosName, RecordMode::WRITE);
    writeRoomFile(out, file);
    closeRecordFile(out);
    editor.lastFileDone = "saved " + dosName;
    setTitleLine(editor.pc, editor.lastFileDone);
}

void saveRoom(Editor& editor) { saveRoomFile(editor, ROOM_FILE); }

void readRoomInto(const Editor& editor, RecordFile& file, EditorRoom& room, bool& backdropRead) {
    while (!atEnd(file)) {
        // Text that gives the tag NONE is passed over, and the loop tries the next text. Parts of
        // the room whose section is absent from the file stay as the caller passed them.
        const RoomTag tag = editorRoomTagOf(readText(file));
        if (tag == RoomTag::BACKDROP) {
            room.backdropName = readText(file);
            backdropRead = true;
        } else if (tag == RoomTag::MUSIC) {
            const std::string name = readText(file);
            room.musicPeriod = readInteger(file);
            room.musicIndex = musicIndexOf(editor.catalogue.musicNames, name);
            // The name is kept only when the catalogue has no such entry; otherwise the index
            // alone stands for it.
            room.musicName = room.musicIndex == 0 ? name : std::string();
        } else if (tag == RoomTag::EDGES) {
            EdgeSection edges;
            readEdgeSection(file, edges);
            room.edges = edges;
            room.hasEdges = true;
        } else if (tag != RoomTag::NONE) {
            readSectionsFrom(file, room, tag);
        }
    }
}

bool openRoomFile(Editor& editor, const std::string& dosName) {
    // Read into a copy, so that a file that fails half way leaves the room as it was.
    EditorRoom room = editor.room;
    bool backdropRead = false;
    try {
        RecordFile file = openRecordFile(gameFolder(editor.pc), dosName, RecordMode::READ);
        readRoomInto(editor, file, room, backdropRead);
        closeRecordFile(file);
    } catch (const BasicError& failure) {
        // Only a BasicError is turned into a notice. The copy is dropped, and editor.room and
        // lastFileDone are unchanged.
        setTitleLine(editor.pc, "cannot open " + dosName + ": " + failure.what());
        showNotice(editor, {"Cannot open " + dosName, failure.what(), "", "The room stays as it was."});
        return false;
    }
    // The room is replaced before showRoomBackdrop, which gets only the editor, and that call is
    // made only if the file had a backdrop section.
    editor.room = room;
    editor.lastFileDone = "opened " + dosName;
    setTitleLine(editor.pc, editor.lastFileDone);
    if (backdropRead) showRoomBackdrop(editor);
    return true;
}

void openRoom(Editor& editor) { openRoomFile(editor, ROOM_FILE); }

}  // namespace editor
