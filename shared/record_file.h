#pragma once
// Text record files: items (numbers and texts) separated by commas and CR LF line ends,
// read with one character of look-ahead and written in the record form.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dos_path.h"

enum class RecordMode { READ, WRITE };

// An open record file. A file opened for writing is kept in memory and written
// atomically when it is closed; the null device reads as empty and discards writes.
struct RecordFile {
    GameFolder folder;
    std::string dosName;
    RecordMode mode = RecordMode::READ;
    bool open = false;
    bool nullDevice = false;
    bool inMemory = false;  // records kept in data only, written nowhere
    std::string data;  // the whole file when reading, what was written when writing
    size_t position = 0;
};

// Item types of a record.
struct Integer { int16_t value; };
struct Long { int32_t value; };
struct Real { float value; };
using RecordItem = std::variant<Integer, Long, Real, std::string>;

// Opening a missing file for reading is "File not found"; a name that would leave the
// game folder is "Path not found"; a file of more than MAX_TEXT_FILE_BYTES is "File too
// large". Every failure of an open file names it (none for one over bytes in memory).
RecordFile openRecordFile(const GameFolder& folder, std::string_view dosName, RecordMode mode);
// A file open for reading over bytes already in memory (no name, nothing to close).
RecordFile recordFileFromData(std::string data);
// A file open for writing into memory: its data are the records written, and closing it
// writes nothing.
RecordFile recordFileInMemory();
void closeRecordFile(RecordFile& file);

// Reading from a closed file or one opened for writing is "Bad file mode"; past the end
// "Input past end of file"; a value outside the target's range "Overflow". Numeric text
// converts as BASIC does: the longest prefix that is a number counts ("12abc" is 12),
// no digits at all is 0. The item is consumed even when its conversion fails.
int16_t readInteger(RecordFile& file);
int32_t readLong(RecordFile& file);
float readReal(RecordFile& file);
std::string readText(RecordFile& file);
bool atEnd(const RecordFile& file);

// One record: the items separated by commas, then CR LF. A double quote inside a text
// item is written as a single quote and a NUL byte is left out, so the record reads back.
void writeRecord(RecordFile& file, std::initializer_list<RecordItem> items);
void writeRecord(RecordFile& file, const std::vector<RecordItem>& items);

// A real taken to the nearest whole number (halves to even), as a count or a position
// read as a real is used; a value outside 16 bits is "Overflow". Inline and without a
// library call, for the title's thousands a frame: adding and taking away 1.5 * 2^52
// rounds a double below 2^51 as the default rounding mode does, and anything larger
// fails the range test either way.
[[noreturn]] void failRealOverflow();
inline int roundReal(float value) {
    constexpr double ROUNDER = 6755399441055744.0;
    const double whole = (static_cast<double>(value) + ROUNDER) - ROUNDER;
    if (!(whole >= -32768.0 && whole <= 32767.0)) failRealOverflow();  // NaN fails too
    return static_cast<int>(whole);
}

// Record form of a real: at most 7 significant digits, no leading 0 before the point,
// exponent form (1.234568E+07) beyond seven digits.
std::string formatRealRecord(float value);

// Display form: a leading space (or "-") and the digits of the record form, no
// trailing space (the form a number has once converted to a text value).
std::string displayNumber(long long value);
std::string displayNumber(float value);
