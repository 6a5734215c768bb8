#pragma once
// Room files: sections in any order, each a tag and its body, with plain records of what
// the file says. The game, the editor and the tools read and write rooms through these;
// what each program then does with a section is its own.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/error.h"

struct RecordFile;

enum class RoomTag { NONE, BACKDROP, MUSIC, BLOCKS, COINS, BACK, ENERGY, BADDIES, EDGES };

// The tag an item is, compared exactly ("[Blocks]" is none); NONE for any other item.
RoomTag roomTagOf(std::string_view item);
// The editor's reader also takes "[block]" and "[cash]" for its block and cash sections.
RoomTag editorRoomTagOf(std::string_view item);
const char* roomTagText(RoomTag tag);

// One entry of a section's image list: an image file and the slot it loads into.
struct GfxEntry {
    std::string name;
    int16_t slot = 0;
    bool operator==(const GfxEntry&) const = default;
};

// Blocks and back items.
struct PlainObject {
    int16_t x = 0, y = 0, kind = 0;
    bool operator==(const PlainObject&) const = default;
};
// Cash and energy items: value is the cash in cents or the energy added.
struct ValuedObject {
    int16_t x = 0, y = 0, kind = 0, value = 0;
    bool operator==(const ValuedObject&) const = default;
};
// The 15 numbers of a baddie, in file order.
struct BaddieRecord {
    int16_t startX = 0, startY = 0, moveType = 0, value = 0, killable = 0, shoots = 0;
    int16_t firstFrame = 0, frameSpan = 0, leftX = 0, upY = 0, rightX = 0, downY = 0;
    int16_t badType = 0, delay = 0, speed = 0;
    bool operator==(const BaddieRecord&) const = default;
};
// A passable stretch of an edge, strictly between from and to.
struct EdgeOpening {
    int16_t from = 0, to = 0;
    bool operator==(const EdgeOpening&) const = default;
};

struct BackdropSection {
    std::string name;  // without extension; empty: none
    bool operator==(const BackdropSection&) const = default;
};
struct MusicSection {
    std::string name;    // empty: none
    int16_t period = 0;  // seconds until the music starts again; 0: no repeat
    bool operator==(const MusicSection&) const = default;
};

// An image list, the object count as the file gives it, and the records it really holds
// (all of them, beyond any table's size, and fewer when the file ends early). A record
// that failed under SKIP is there with the fields it read.
template <class Object>
struct ObjectSection {
    std::vector<GfxEntry> images;
    int16_t count = 0;
    std::vector<Object> objects;
    bool operator==(const ObjectSection&) const = default;
};
struct BlockSection : ObjectSection<PlainObject> {};
struct CoinSection : ObjectSection<ValuedObject> {};
struct BackSection : ObjectSection<PlainObject> {};
struct EnergySection : ObjectSection<ValuedObject> {};
struct BaddieSection : ObjectSection<BaddieRecord> {};

// One of the four groups of "[edges]". A group of none of the four names is its name
// alone: the count and pairs that follow are read as the next group's.
struct EdgeGroup {
    std::string name;
    int16_t count = 0;
    std::vector<EdgeOpening> openings;
    bool operator==(const EdgeGroup&) const = default;
};
struct EdgeSection {
    std::array<EdgeGroup, 4> groups;
    bool operator==(const EdgeSection&) const = default;
};

// The edge a group name stands for: 1 left, 2 right, 3 up, 4 down, 0 for another name.
inline constexpr const char* EDGE_GROUP_NAMES[5] = {"", "left", "right", "up", "down"};
int edgeOfGroupName(std::string_view name);
// The four groups in that order, with the openings given.
EdgeSection edgeSectionOf(const std::array<std::vector<EdgeOpening>, 4>& openings);

using RoomSection = std::variant<BackdropSection, MusicSection, BlockSection, CoinSection, BackSection,
                                 EnergySection, BaddieSection, EdgeSection>;

struct RoomFile {
    std::vector<RoomSection> sections;  // in file order; a tag met twice is there twice
    bool operator==(const RoomFile&) const = default;
};

RoomTag tagOf(const RoomSection& section);

// Section bodies, read after their tag. Each fills its record as it reads, so a failure
// leaves what was read before it. An object section reads its image list as one
// operation under the policy, then the count, then each record as one operation; a
// record that fails at the end of the file ends the section.
void readBackdropSection(RecordFile& file, BackdropSection& section);
void readMusicSection(RecordFile& file, MusicSection& section);
void readObjectSection(RecordFile& file, FailurePolicy policy, BlockSection& section);
void readObjectSection(RecordFile& file, FailurePolicy policy, CoinSection& section);
void readObjectSection(RecordFile& file, FailurePolicy policy, BackSection& section);
void readObjectSection(RecordFile& file, FailurePolicy policy, EnergySection& section);
void readObjectSection(RecordFile& file, FailurePolicy policy, BaddieSection& section);
// The four groups; endsHalfWay, when given, tells a failure between the two ends of
// an opening (the last opening read holds only its from).
void readEdgeSection(RecordFile& file, EdgeSection& section, bool* endsHalfWay = nullptr);
// n entries of (name, slot), appended as they are read.
void readImageList(RecordFile& file, std::vector<GfxEntry>& images);
// The object count, then the records, each one operation under the policy. fieldsRead,
// when given, receives how many fields each record read (fewer for one that failed).
void readObjectList(RecordFile& file, FailurePolicy policy, BlockSection& section, std::vector<uint8_t>* fieldsRead = nullptr);
void readObjectList(RecordFile& file, FailurePolicy policy, CoinSection& section, std::vector<uint8_t>* fieldsRead = nullptr);
void readObjectList(RecordFile& file, FailurePolicy policy, BackSection& section, std::vector<uint8_t>* fieldsRead = nullptr);
void readObjectList(RecordFile& file, FailurePolicy policy, EnergySection& section, std::vector<uint8_t>* fieldsRead = nullptr);
void readObjectList(RecordFile& file, FailurePolicy policy, BaddieSection& section, std::vector<uint8_t>* fieldsRead = nullptr);
// One record's fields in file order, each set as it is read and counted in fieldsRead.
void readObjectRecord(RecordFile& file, PlainObject& object, uint8_t* fieldsRead = nullptr);
void readObjectRecord(RecordFile& file, ValuedObject& object, uint8_t* fieldsRead = nullptr);
void readObjectRecord(RecordFile& file, BaddieRecord& baddie, uint8_t* fieldsRead = nullptr);
// The fields of a record in file order, as the reader sets them.
inline constexpr int PLAIN_FIELDS = 3;
inline constexpr int VALUED_FIELDS = 4;
inline constexpr int BADDIE_FIELDS = 15;
std::array<int16_t, PLAIN_FIELDS> recordFields(const PlainObject& object);
std::array<int16_t, VALUED_FIELDS> recordFields(const ValuedObject& object);
std::array<int16_t, BADDIE_FIELDS> recordFields(const BaddieRecord& baddie);

// The body of a tag just read (NONE reads nothing and gives a default section).
RoomSection readRoomSectionBody(RecordFile& file, FailurePolicy policy, RoomTag tag);

// Every section until the file has no more data, as the game reads a room: items that
// are no tag are skipped one at a time; under SKIP a section that fails ends where it
// failed (what was read stays in it) and reading goes on with the next item.
RoomFile readRoomFile(RecordFile& file, FailurePolicy policy);

// One record per line: the tag, then the body. An object section writes the number of
// its images and objects, whatever its count says; an edge group its name and count in
// one record, then a record per opening.
void writeRoomSection(RecordFile& file, const RoomSection& section);
void writeRoomFile(RecordFile& file, const RoomFile& room);

// "room" + two-digit column + two-digit row + ".dat" (column 3, row 10: room0310.dat).
std::string roomFileName(int column, int row);
