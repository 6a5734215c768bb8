#include "editor/room_file.h"

#include <algorithm>
#include <cctype>

#include "platform/pc.h"
#include "shared/record_file.h"

namespace editor {
namespace {

void writePictures(RecordFile& file, const ChosenPictures& pictures) {
    writeRecord(file, {Integer{static_cast<int16_t>(pictures.count)}});
    for (int i = 1; i <= pictures.count; ++i)
        writeRecord(file, {pictures.names.at(i), Integer{static_cast<int16_t>(i)}});
}

template <class T, int N>
int16_t slotsInUse(const Table<T, N>& table) {
    int16_t n = 0;
    for (int i = 1; i <= N; ++i)
        if (table.at(i).inUse) ++n;
    return n;
}

template <class T, int N>
void writePlainObjects(RecordFile& file, const Table<T, N>& table) {
    writeRecord(file, {Integer{slotsInUse(table)}});
    for (int i = 1; i <= N; ++i) {
        const T& o = table.at(i);
        if (o.inUse) writeRecord(file, {Integer{o.x}, Integer{o.y}, Integer{o.kind}});
    }
}

template <class T, int N>
void writeValuedObjects(RecordFile& file, const Table<T, N>& table) {
    writeRecord(file, {Integer{slotsInUse(table)}});
    for (int i = 1; i <= N; ++i) {
        const T& o = table.at(i);
        if (o.inUse) writeRecord(file, {Integer{o.x}, Integer{o.y}, Integer{o.kind}, Integer{o.value}});
    }
}

// The picture list of a section is read over. The slot number read becomes the loop's
// count, so a list numbered other than 1, 2, 3 ... changes how many records are read.
void skipPictureList(RecordFile& file) {
    const int n = readInteger(file);
    for (int i = 1; i <= n; ++i) {
        readText(file);
        i = readInteger(file);
    }
}

template <class T, int N, class Read>
void readObjects(RecordFile& file, Table<T, N>& table, Read readObject) {
    skipPictureList(file);
    const int m = readInteger(file);
    for (int i = 1; i <= m; ++i) {
        T object = table.at(std::min(i, N));
        readObject(file, object);
        object.inUse = -1;
        if (i <= N) table.at(i) = object;  // records past the table are read and dropped
    }
}

void readPlain(RecordFile& file, auto& o) {
    o.x = readInteger(file);
    o.y = readInteger(file);
    o.kind = readInteger(file);
}

void readValued(RecordFile& file, auto& o) {
    readPlain(file, o);
    o.value = readInteger(file);
}

void readBaddie(RecordFile& file, Baddie& b) {
    for (int16_t* field : {&b.startX, &b.startY, &b.moveType, &b.value, &b.killable, &b.shoots, &b.firstFrame,
                           &b.frameSpan, &b.leftX, &b.upY, &b.rightX, &b.downY, &b.badType, &b.delay, &b.speed})
        *field = readInteger(file);
}

// A section followed by a number rather than a tag runs on into the next section.
bool numberFollows(const RecordFile& file) {
    size_t p = file.position;
    while (p < file.data.size() && (file.data[p] == ' ' || file.data[p] == '\r' || file.data[p] == '\n')) ++p;
    if (p >= file.data.size()) return false;
    const char c = file.data[p];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

enum class Section { BACK = 1, BLOCKS, ENERGY, COINS, BADDIES };

// Reads the sections from the given one on, as long as numbers run on into the next.
void readSectionsFrom(RecordFile& file, EditorRoom& room, Section first) {
    for (int s = static_cast<int>(first); s <= static_cast<int>(Section::BADDIES); ++s) {
        if (s != static_cast<int>(first) && !numberFollows(file)) return;
        switch (static_cast<Section>(s)) {
            case Section::BACK: readObjects(file, room.backItems, [](RecordFile& f, BackItem& o) { readPlain(f, o); }); break;
            case Section::BLOCKS: readObjects(file, room.blocks, [](RecordFile& f, Block& o) { readPlain(f, o); }); break;
            case Section::ENERGY: readObjects(file, room.energyItems, [](RecordFile& f, EnergyItem& o) { readValued(f, o); }); break;
            case Section::COINS: readObjects(file, room.coins, [](RecordFile& f, Coin& o) { readValued(f, o); }); break;
            case Section::BADDIES: readObjects(file, room.baddies, readBaddie); break;
        }
    }
}

}  // namespace

void saveRoom(Editor& editor) {
    const EditorRoom& room = editor.room;
    const GraphicsChoice& choice = editor.choice;
    const CatalogueList& music = editor.catalogue.musicNames;
    RecordFile file = openRecordFile(gameFolder(editor.pc), ROOM_FILE, RecordMode::WRITE);
    writeRecord(file, {std::string("[backround]")});
    writeRecord(file, {room.backdropName});
    writeRecord(file, {std::string("[midi]")});
    const bool hasMusic = room.musicIndex >= 1 && room.musicIndex <= music.count;
    writeRecord(file, {hasMusic ? music.names.at(room.musicIndex) : std::string(), Integer{room.musicPeriod}});
    writeRecord(file, {std::string("[back]")});
    writePictures(file, choice.backItems);
    writePlainObjects(file, room.backItems);
    writeRecord(file, {std::string("[blocks]")});
    writePictures(file, choice.blocks);
    writePlainObjects(file, room.blocks);
    writeRecord(file, {std::string("[energy]")});
    writePictures(file, choice.energyItems);
    writeValuedObjects(file, room.energyItems);
    writeRecord(file, {std::string("[coins]")});
    writePictures(file, choice.coins);
    writeValuedObjects(file, room.coins);
    writeRecord(file, {std::string("[bad]")});
    writeRecord(file, {Integer{static_cast<int16_t>(choice.baddieKindCount)}});
    for (int k = 1; k <= choice.baddieKindCount; ++k)
        writeRecord(file, {choice.baddieKinds.at(k).name, Integer{choice.baddieKinds.at(k).firstFrame}});
    writeRecord(file, {Integer{slotsInUse(room.baddies)}});
    for (int i = 1; i <= BADDIE_SLOTS; ++i) {
        const Baddie& b = room.baddies.at(i);
        if (!b.inUse) continue;
        writeRecord(file, {Integer{b.startX}, Integer{b.startY}, Integer{b.moveType}, Integer{b.value},
                           Integer{b.killable}, Integer{b.shoots}, Integer{b.firstFrame}, Integer{b.frameSpan},
                           Integer{b.leftX}, Integer{b.upY}, Integer{b.rightX}, Integer{b.downY},
                           Integer{b.badType}, Integer{b.delay}, Integer{b.speed}});
    }
    closeRecordFile(file);
}

void openRoom(Editor& editor) {
    EditorRoom& room = editor.room;
    RecordFile file = openRecordFile(gameFolder(editor.pc), ROOM_FILE, RecordMode::READ);
    while (!atEnd(file)) {
        const std::string tag = readText(file);
        if (tag == "[backround]") {
            readText(file);  // the backdrop stays the one chosen in the browser
        } else if (tag == "[midi]") {
            readText(file);
            room.musicPeriod = readInteger(file);
        } else if (tag == "[back]") {
            readSectionsFrom(file, room, Section::BACK);
        } else if (tag == "[blocks]" || tag == "[block]") {
            readSectionsFrom(file, room, Section::BLOCKS);
        } else if (tag == "[energy]") {
            readSectionsFrom(file, room, Section::ENERGY);
        } else if (tag == "[coins]" || tag == "[cash]") {
            readSectionsFrom(file, room, Section::COINS);
        } else if (tag == "[bad]") {
            readSectionsFrom(file, room, Section::BADDIES);
        }
    }
    closeRecordFile(file);
}

}  // namespace editor
