/*
 * Converts a room between its text records and a list of typed sections. Reading takes one text
 * item, looks it up as a tag and hands the file to the reader for that kind of section; writing
 * puts out the tag and then visits the section to write its body. No length or end mark closes a
 * section, so each reader must consume exactly what the matching writer produces, or the next tag
 * is looked for in the wrong place. The failure policy is applied at several depths, so that under
 * SKIP a bad value costs a record or a list rather than the whole room.
 */
#include "room_file.h"

#include <cstdio>

#include "record_file.h"

namespace {

struct TagName {
    RoomTag tag;
    const char* text;
};
// Serves both directions: roomTagOf accepts these texts and roomTagText supplies them for writing.
// The match is exact, so changing a spelling here makes files that hold the old one lose that
// section on reading.
constexpr TagName TAGS[] = {
    {RoomTag::BACKDROP, "[backround]"}, {RoomTag::MUSIC, "[midi]"},   {RoomTag::BLOCKS, "[blocks]"},
    {RoomTag::COINS, "[coins]"},        {RoomTag::BACK, "[back]"},    {RoomTag::ENERGY, "[energy]"},
    {RoomTag::BADDIES, "[bad]"},        {RoomTag::EDGES, "[edges]"},
};
// Second spellings that editorRoomTagOf accepts besides the table's. They are not in TAGS, so
// roomTagOf does not know them and they are not written.
constexpr const char* EDITOR_BLOCK_TAG = "[block]";
constexpr const char* EDITOR_CASH_TAG = "[cash]";

// Reads the object count and then that many records. section.count keeps the number the file gave,
// even when fewer objects follow, and fieldsRead gets one number per object, in step with
// section.objects. Under SKIP, a count of 5 over 3 full records at the file's end leaves 4
// objects: the fourth read fails with 0 fields and the loop stops.
template <class Object>
void readList(RecordFile& file, FailurePolicy policy, ObjectSection<Object>& section,
              std::vector<uint8_t>* fieldsRead = nullptr) {
    section.count = readInteger(file);
    for (int i = 1; i <= section.count; ++i) {
        // Added before it is read, so a record that fails keeps its place and the fields it did
        // get. Reading does not go back to a line start: with "10,99999,3" the second field
        // overflows, and under SKIP the 3 becomes the first field of the next object.
        Object& object = section.objects.emplace_back();
        uint8_t fields = 0;
        const bool read = attempt(policy, [&] { readObjectRecord(file, object, &fields); });
        if (fieldsRead) fieldsRead->push_back(fields);
        // A failure before the end costs one record. At the end no later read can succeed, and
        // going on would add an empty object for each one still counted.
        if (!read && atEnd(file)) return;
    }
}

template <class Object>
void readObjects(RecordFile& file, FailurePolicy policy, ObjectSection<Object>& section) {
    // The image list has its own attempt, so under SKIP a failure in it still lets the objects be
    // read, from wherever the list stopped. A failed object count is left to the caller's attempt.
    attempt(policy, [&] { readImageList(file, section.images); });
    readList(file, policy, section);
}

void writeImages(RecordFile& file, const std::vector<GfxEntry>& images) {
    writeRecord(file, {Integer{static_cast<int16_t>(images.size())}});
    for (const GfxEntry& image : images) writeRecord(file, {image.name, Integer{image.slot}});
}

void writeObject(RecordFile& file, const PlainObject& o) {
    writeRecord(file, {Integer{o.x}, Integer{o.y}, Integer{o.kind}});
}
void writeObject(RecordFile& file, const ValuedObject& o) {
    writeRecord(file, {Integer{o.x}, Integer{o.y}, Integer{o.kind}, Integer{o.value}});
}
// The order here is the file format and must stay equal to that in readObjectRecord and
// recordFields.
void writeObject(RecordFile& file, const BaddieRecord& b) {
    writeRecord(file, {Integer{b.startX}, Integer{b.startY}, Integer{b.moveType}, Integer{b.value},
                       Integer{b.killable}, Integer{b.shoots}, Integer{b.firstFrame}, Integer{b.frameSpan},
                       Integer{b.leftX}, Integer{b.upY}, Integer{b.rightX}, Integer{b.downY}, Integer{b.badType},
                       Integer{b.delay}, Integer{b.speed}});
}

template <class Object>
void writeObjects(RecordFile& file, const ObjectSection<Object>& section) {
    writeImages(file, section.images);
    // The number of objects held is written, not section.count, so a list that was read short is
    // saved with a count that matches its records.
    writeRecord(file, {Integer{static_cast<int16_t>(section.objects.size())}});
    for (const Object& object : section.objects) writeObject(file, object);
}

// Writes a section's body only; writeRoomSection has already written the tag. std::visit needs an
// overload for every section type, so a new type without one does not compile.
struct SectionWriter {
    RecordFile& file;
    void operator()(const BackdropSection& s) const { writeRecord(file, {s.name}); }
    void operator()(const MusicSection& s) const { writeRecord(file, {s.name, Integer{s.period}}); }
    void operator()(const BlockSection& s) const { writeObjects(file, s); }
    void operator()(const CoinSection& s) const { writeObjects(file, s); }
    void operator()(const BackSection& s) const { writeObjects(file, s); }
    void operator()(const EnergySection& s) const { writeObjects(file, s); }
    void operator()(const BaddieSection& s) const { writeObjects(file, s); }
    void operator()(const EdgeSection& s) const {
        for (const EdgeGroup& group : s.groups) {
            // A group with an unknown name is written without a count, because readEdgeSection
            // reads none for it and would take the count as the next group's name.
            if (edgeOfGroupName(group.name) == 0) {
                writeRecord(file, {group.name});
                continue;
            }
            writeRecord(file, {group.name, Integer{static_cast<int16_t>(group.openings.size())}});
            for (const EdgeOpening& o : group.openings) writeRecord(file, {Integer{o.from}, Integer{o.to}});
        }
    }
};

struct SectionTag {
    RoomTag operator()(const BackdropSection&) const { return RoomTag::BACKDROP; }
    RoomTag operator()(const MusicSection&) const { return RoomTag::MUSIC; }
    RoomTag operator()(const BlockSection&) const { return RoomTag::BLOCKS; }
    RoomTag operator()(const CoinSection&) const { return RoomTag::COINS; }
    RoomTag operator()(const BackSection&) const { return RoomTag::BACK; }
    RoomTag operator()(const EnergySection&) const { return RoomTag::ENERGY; }
    RoomTag operator()(const BaddieSection&) const { return RoomTag::BADDIES; }
    RoomTag operator()(const EdgeSection&) const { return RoomTag::EDGES; }
};

}  // namespace

RoomTag roomTagOf(std::string_view item) {
    for (const TagName& t : TAGS)
        if (item == t.text) return t.tag;
    return RoomTag::NONE;
}

RoomTag editorRoomTagOf(std::string_view item) {
    if (item == EDITOR_BLOCK_TAG) return RoomTag::BLOCKS;
    if (item == EDITOR_CASH_TAG) return RoomTag::COINS;
    return roomTagOf(item);
}

const char* roomTagText(RoomTag tag) {
    for (const TagName& t : TAGS)
        if (t.tag == tag) return t.text;
    return "";
}

// Returns 1 to 4, leaving 0 free to mean that the name is no edge; element 0 of the name table is
// not compared.
int edgeOfGroupName(std::string_view name) {
    for (int edge = 1; edge <= 4; ++edge)
        if (name == EDGE_GROUP_NAMES[edge]) return edge;
    return 0;
}

EdgeSection edgeSectionOf(const std::array<std::vector<EdgeOpening>, 4>& openings) {
    EdgeSection section;
    for (size_t g = 0; g < 4; ++g) {
        // Edges count from 1 and the array from 0, so openings[0] goes under EDGE_GROUP_NAMES[1].
        section.groups[g].name = EDGE_GROUP_NAMES[g + 1];
        section.groups[g].openings = openings[g];
        section.groups[g].count = static_cast<int16_t>(openings[g].size());
    }
    return section;
}

RoomTag tagOf(const RoomSection& section) { return std::visit(SectionTag{}, section); }

// Appends to the list without clearing it. The first failure ends the reading, and entries
// completed before it stay.
void readImageList(RecordFile& file, std::vector<GfxEntry>& images) {
    const int16_t n = readInteger(file);
    for (int e = 1; e <= n; ++e) {
        GfxEntry entry;
        entry.name = readText(file);
        entry.slot = readInteger(file);
        // Added only once name and slot are both read, so no half entry is kept, unlike the
        // objects in readList.
        images.push_back(std::move(entry));
    }
}

namespace {

void readFields(RecordFile& file, std::initializer_list<int16_t*> fields, uint8_t* fieldsRead) {
    for (int16_t* field : fields) {
        *field = readInteger(file);
        // Counted after the read succeeds, so the number tells how many leading fields came from
        // the file. The caller sets it to 0 beforehand.
        if (fieldsRead) ++*fieldsRead;
    }
}

}  // namespace

void readObjectRecord(RecordFile& file, PlainObject& o, uint8_t* fieldsRead) {
    readFields(file, {&o.x, &o.y, &o.kind}, fieldsRead);
}

void readObjectRecord(RecordFile& file, ValuedObject& o, uint8_t* fieldsRead) {
    readFields(file, {&o.x, &o.y, &o.kind, &o.value}, fieldsRead);
}

void readObjectRecord(RecordFile& file, BaddieRecord& b, uint8_t* fieldsRead) {
    readFields(file,
               {&b.startX, &b.startY, &b.moveType, &b.value, &b.killable, &b.shoots, &b.firstFrame, &b.frameSpan,
                &b.leftX, &b.upY, &b.rightX, &b.downY, &b.badType, &b.delay, &b.speed},
               fieldsRead);
}

// The fields in file order, so a fieldsRead of 2 means that the first two elements here were read.
std::array<int16_t, PLAIN_FIELDS> recordFields(const PlainObject& o) { return {o.x, o.y, o.kind}; }
std::array<int16_t, VALUED_FIELDS> recordFields(const ValuedObject& o) { return {o.x, o.y, o.kind, o.value}; }
std::array<int16_t, BADDIE_FIELDS> recordFields(const BaddieRecord& b) {
    return {b.startX, b.startY, b.moveType, b.value,  b.killable, b.shoots,  b.firstFrame, b.frameSpan,
            b.leftX,  b.upY,    b.rightX,   b.downY,  b.badType,  b.delay,   b.speed};
}

void readBackdropSection(RecordFile& file, BackdropSection& section) { section.name = readText(file); }

void readMusicSection(RecordFile& file, MusicSection& section) {
    section.name = readText(file);
    section.period = readInteger(file);
}

void readObjectSection(RecordFile& file, FailurePolicy policy, BlockSection& section) { readObjects(file, policy, section); }
void readObjectSection(RecordFile& file, FailurePolicy policy, CoinSection& section) { readObjects(file, policy, section); }
void readObjectSection(RecordFile& file, FailurePolicy policy, BackSection& section) { readObjects(file, policy, section); }
void readObjectSection(RecordFile& file, FailurePolicy policy, EnergySection& section) { readObjects(file, policy, section); }
void readObjectSection(RecordFile& file, FailurePolicy policy, BaddieSection& section) { readObjects(file, policy, section); }

// Reads no image list: the file must already stand at the object count.
void readObjectList(RecordFile& file, FailurePolicy policy, BlockSection& section, std::vector<uint8_t>* fieldsRead) {
    readList(file, policy, section, fieldsRead);
}
void readObjectList(RecordFile& file, FailurePolicy policy, CoinSection& section, std::vector<uint8_t>* fieldsRead) {
    readList(file, policy, section, fieldsRead);
}
void readObjectList(RecordFile& file, FailurePolicy policy, BackSection& section, std::vector<uint8_t>* fieldsRead) {
    readList(file, policy, section, fieldsRead);
}
void readObjectList(RecordFile& file, FailurePolicy policy, EnergySection& section, std::vector<uint8_t>* fieldsRead) {
    readList(file, policy, section, fieldsRead);
}
void readObjectList(RecordFile& file, FailurePolicy policy, BaddieSection& section, std::vector<uint8_t>* fieldsRead) {
    readList(file, policy, section, fieldsRead);
}

// Exactly four groups.
void readEdgeSection(RecordFile& file, EdgeSection& section, bool* endsHalfWay) {
    // The flag is true only between storing an opening's from and reading its to. If that read
    // fails it stays true, telling the caller that the last opening lacks its second value.
    if (endsHalfWay) *endsHalfWay = false;
    for (EdgeGroup& group : section.groups) {
        group.name = readText(file);
        // An unknown name still uses up one of the four groups, but no count or openings are read
        // for it.
        if (edgeOfGroupName(group.name) == 0) continue;
        group.count = readInteger(file);
        for (int k = 1; k <= group.count; ++k) {
            // Read before the opening is added, so a failure here adds nothing.
            const int16_t from = readInteger(file);
            EdgeOpening& opening = group.openings.emplace_back();
            opening.from = from;
            if (endsHalfWay) *endsHalfWay = true;
            opening.to = readInteger(file);
            if (endsHalfWay) *endsHalfWay = false;
        }
    }
}

// The tag must already be consumed. Under SKIP a section that fails is still returned, with
// whatever was read before the failure.
RoomSection readRoomSectionBody(RecordFile& file, FailurePolicy policy, RoomTag tag) {
    switch (tag) {
        case RoomTag::NONE: break;
        case RoomTag::BACKDROP: {
            BackdropSection s;
            attempt(policy, [&] { readBackdropSection(file, s); });
            return s;
        }
        case RoomTag::MUSIC: {
            MusicSection s;
            attempt(policy, [&] { readMusicSection(file, s); });
            return s;
        }
        case RoomTag::BLOCKS: {
            BlockSection s;
            // This outer attempt catches what the inner ones do not cover, such as a failed object
            // count.
            attempt(policy, [&] { readObjectSection(file, policy, s); });
            return s;
        }
        case RoomTag::COINS: {
            CoinSection s;
            attempt(policy, [&] { readObjectSection(file, policy, s); });
            return s;
        }
        case RoomTag::BACK: {
            BackSection s;
            attempt(policy, [&] { readObjectSection(file, policy, s); });
            return s;
        }
        case RoomTag::ENERGY: {
            EnergySection s;
            attempt(policy, [&] { readObjectSection(file, policy, s); });
            return s;
        }
        case RoomTag::BADDIES: {
            BaddieSection s;
            attempt(policy, [&] { readObjectSection(file, policy, s); });
            return s;
        }
        case RoomTag::EDGES: {
            EdgeSection s;
            attempt(policy, [&] { readEdgeSection(file, s); });
            return s;
        }
    }
    return BackdropSection{};
}

// Sections keep their file order, and a repeated tag gives a second section. An item that is no
// known tag is passed over, so after a damaged section the loop moves item by item to the next
// tag.
RoomFile readRoomFile(RecordFile& file, FailurePolicy policy) {
    RoomFile room;
    while (!atEnd(file)) {
        const size_t before = file.position;
        RoomTag tag = RoomTag::NONE;
        attempt(policy, [&] { tag = roomTagOf(readText(file)); });
        if (tag != RoomTag::NONE) room.sections.push_back(readRoomSectionBody(file, policy, tag));
        // readText consumes at least one character whenever it can read at all, so an unmoved
        // position means that reads are refused, as on a file opened for writing. Without this
        // test the loop would not end under SKIP.
        if (file.position == before) break;  // nothing more can be read
    }
    return room;
}

void writeRoomSection(RecordFile& file, const RoomSection& section) {
    writeRecord(file, {std::string(roomTagText(tagOf(section)))});
    std::visit(SectionWriter{file}, section);
}

void writeRoomFile(RecordFile& file, const RoomFile& room) {
    for (const RoomSection& section : room.sections) writeRoomSection(file, section);
}

// Two digits are a minimum, not a limit: 3 and 12 give "room0312.dat", 100 and 12 give
// "room10012.dat". The buffer holds even two 11-character numbers, 30 characters and the NUL.
std::string roomFileName(int column, int row) {
    char name[32];
    std::snprintf(name, sizeof name, "room%02d%02d.dat", column, row);
    return name;
}
