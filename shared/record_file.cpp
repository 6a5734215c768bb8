#include "record_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos_path.h"
#include "platform/error.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

void requireReadable(const RecordFile& file) {
    if (!file.open || file.mode != RecordMode::READ) fail(ERR_BAD_FILE_MODE);
}

bool hasMore(const RecordFile& file) { return file.position < file.data.size(); }
char peek(const RecordFile& file) { return file.data[file.position]; }

void skipSpaces(RecordFile& file) {
    while (hasMore(file) && peek(file) == ' ') ++file.position;
}

// What follows every item: spaces, then one comma or one line end.
void finishItem(RecordFile& file) {
    skipSpaces(file);
    if (!hasMore(file)) return;
    if (peek(file) == ',') {
        ++file.position;
    } else if (peek(file) == CR) {
        ++file.position;
        if (hasMore(file) && peek(file) == LF) ++file.position;
    }
}

// The characters of one numeric item. A LF does not end it (it is dropped later), and a
// CR straight after such a LF is passed over, so only CR LF ends a line between numbers.
std::string collectNumericItem(RecordFile& file) {
    if (!hasMore(file)) fail(ERR_PAST_END);
    skipSpaces(file);
    std::string item;
    while (hasMore(file)) {
        char c = peek(file);
        if (c == ' ' || c == ',' || c == CR) break;
        ++file.position;
        item.push_back(c);
        if (c == LF && hasMore(file) && peek(file) == CR) ++file.position;
    }
    finishItem(file);
    return item;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Most numeric items are a plain whole number of a few digits ended by a comma, a line
// end or the file's end: read at once, giving what the general way below would. Anything
// else leaves the file where it was and returns false.
bool readPlainWhole(RecordFile& file, long long& value) {
    const std::string& data = file.data;
    size_t at = file.position;
    while (at < data.size() && data[at] == ' ') ++at;
    const bool negative = at < data.size() && data[at] == '-';
    if (at < data.size() && (data[at] == '-' || data[at] == '+')) ++at;
    const size_t first = at;
    long long whole = 0;
    while (at < data.size() && isDigit(data[at]) && at - first < 15) whole = whole * 10 + (data[at++] - '0');
    if (at == first) return false;
    if (at < data.size() && data[at] != ' ' && data[at] != ',' && data[at] != CR) return false;
    file.position = at;
    finishItem(file);
    value = negative ? -whole : whole;
    return true;
}

// The value of numeric text as BASIC converts it: the longest prefix of the form
// [sign] digits [. digits] [E|D [sign] digits] counts and the rest is ignored; blanks
// anywhere are dropped first. No mantissa digit at all gives 0. The result may be
// infinite (an exponent too large); each target decides what that means.
double convertNumber(std::string_view item) {
    // Most items are a plain whole number, whose value every double of up to 15 digits
    // holds exactly: no need to clean it up and hand it to the library.
    const size_t signs = !item.empty() && (item[0] == '-' || item[0] == '+') ? 1 : 0;
    if (item.size() > signs && item.size() - signs <= 15 &&
        std::all_of(item.begin() + static_cast<std::ptrdiff_t>(signs), item.end(), isDigit)) {
        long long whole = 0;
        for (size_t i = signs; i < item.size(); ++i) whole = whole * 10 + (item[i] - '0');
        const auto value = static_cast<double>(whole);
        return signs && item[0] == '-' ? -value : value;
    }
    std::string text;
    text.reserve(item.size());
    for (char c : item)
        if (c != ' ' && c != '\t' && c != LF) text.push_back(c);

    std::string clean;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean.push_back(text[i++]);
    size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) { clean.push_back(text[i++]); ++mantissaDigits; }
    if (i < text.size() && text[i] == '.') {
        clean.push_back(text[i++]);
        while (i < text.size() && isDigit(text[i])) { clean.push_back(text[i++]); ++mantissaDigits; }
    }
    if (mantissaDigits == 0) return 0.0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
        size_t exponentDigits = 0;
        while (j < text.size() && isDigit(text[j])) { exponent.push_back(text[j++]); ++exponentDigits; }
        if (exponentDigits > 0) clean += exponent;
    }
    return std::strtod(clean.c_str(), nullptr);
}

// Nearest whole number, halves to the even neighbour, whatever the host's rounding mode.
double roundHalfEven(double value) {
    double floor = std::floor(value);
    double difference = value - floor;
    if (difference > 0.5) return floor + 1;
    if (difference < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1;
}

long long wholeInRange(double value, double low, double high) {
    if (!std::isfinite(value)) fail(ERR_OVERFLOW);
    double rounded = roundHalfEven(value);
    if (rounded < low || rounded > high) fail(ERR_OVERFLOW);
    return static_cast<long long>(rounded);
}

// A NUL byte, which a quoted item drops when read, is left out too.
std::string textRecordForm(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        if (c != '\0') out.push_back(c == '"' ? '\'' : c);
    out.push_back('"');
    return out;
}

struct ItemWriter {
    std::string operator()(const Integer& item) const { return std::to_string(item.value); }
    std::string operator()(const Long& item) const { return std::to_string(item.value); }
    std::string operator()(const Real& item) const { return formatRealRecord(item.value); }
    std::string operator()(const std::string& item) const { return textRecordForm(item); }
};

std::string readTextItem(RecordFile& file) {
    requireReadable(file);
    if (!hasMore(file)) fail(ERR_PAST_END);
    skipSpaces(file);
    std::string item;
    if (hasMore(file) && peek(file) == '"') {
        ++file.position;
        while (hasMore(file) && peek(file) != '"') {
            char c = file.data[file.position++];
            if (c != '\0') item.push_back(c);
        }
        if (hasMore(file)) ++file.position;  // the closing quote
    } else {
        while (hasMore(file) && peek(file) != ',' && peek(file) != CR) {
            char c = file.data[file.position++];
            if (c != LF) item.push_back(c);
        }
        size_t start = item.find_first_not_of(" \t");
        if (start == std::string::npos) {
            item.clear();
        } else {
            size_t end = item.find_last_not_of(' ');
            item = item.substr(start, end - start + 1);
        }
    }
    finishItem(file);
    return item;
}

}  // namespace

RecordFile openRecordFile(const GameFolder& folder, std::string_view dosName, RecordMode mode) {
    RecordFile file;
    file.folder = folder;
    file.dosName = std::string(dosName);
    file.mode = mode;
    file.nullDevice = isNullDevice(dosName);
    if (mode == RecordMode::READ) {
        file.data = readDosFile(folder, dosName, MAX_TEXT_FILE_BYTES);
    } else {
        hostPathForWrite(folder, dosName);  // a missing directory fails here, as DOS fails the open
    }
    file.open = true;
    return file;
}

RecordFile recordFileFromData(std::string data) {
    RecordFile file;
    file.mode = RecordMode::READ;
    file.open = true;
    file.data = std::move(data);
    return file;
}

RecordFile recordFileInMemory() {
    RecordFile file;
    file.mode = RecordMode::WRITE;
    file.open = true;
    file.inMemory = true;
    return file;
}

void closeRecordFile(RecordFile& file) {
    if (!file.open) return;
    file.open = false;
    if (file.mode == RecordMode::WRITE && !file.nullDevice && !file.inMemory) writeDosFileAtomically(file.folder, file.dosName, file.data);
}

int16_t readInteger(RecordFile& file) {
    return aboutFile(file.dosName, [&] {
        requireReadable(file);
        long long whole = 0;
        if (hasMore(file) && readPlainWhole(file, whole)) {
            if (whole < -32768 || whole > 32767) fail(ERR_OVERFLOW);
            return static_cast<int16_t>(whole);
        }
        return static_cast<int16_t>(wholeInRange(convertNumber(collectNumericItem(file)), -32768.0, 32767.0));
    });
}

int32_t readLong(RecordFile& file) {
    return aboutFile(file.dosName, [&] {
        requireReadable(file);
        long long whole = 0;
        if (hasMore(file) && readPlainWhole(file, whole)) {
            if (whole < -2147483648LL || whole > 2147483647LL) fail(ERR_OVERFLOW);
            return static_cast<int32_t>(whole);
        }
        return static_cast<int32_t>(
            wholeInRange(convertNumber(collectNumericItem(file)), -2147483648.0, 2147483647.0));
    });
}

float readReal(RecordFile& file) {
    return aboutFile(file.dosName, [&] {
        requireReadable(file);
        double value = convertNumber(collectNumericItem(file));
        if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) fail(ERR_OVERFLOW);
        return static_cast<float>(value);
    });
}

std::string readText(RecordFile& file) { return aboutFile(file.dosName, [&] { return readTextItem(file); }); }

bool atEnd(const RecordFile& file) { return !file.open || file.position >= file.data.size(); }

namespace {

template <class Items>
void writeItems(RecordFile& file, const Items& items) {
    if (!file.open || file.mode != RecordMode::WRITE) failAbout(ERR_BAD_FILE_MODE, file.dosName);
    bool first = true;
    for (const RecordItem& item : items) {
        if (!first) file.data.push_back(',');
        first = false;
        file.data += std::visit(ItemWriter{}, item);
    }
    file.data += "\r\n";
}

}  // namespace

void writeRecord(RecordFile& file, std::initializer_list<RecordItem> items) { writeItems(file, items); }
void writeRecord(RecordFile& file, const std::vector<RecordItem>& items) { writeItems(file, items); }

void failRealOverflow() { fail(ERR_OVERFLOW); }

std::string formatRealRecord(float value) {
    if (std::isnan(value)) return "0";
    // A single cannot hold more; an infinity is written as the largest value that reads back.
    if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
    if (value == 0.0f) return "0";

    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(value)));
    std::string text(buffer);  // d.dddddde[+-]xx
    size_t ePos = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    int exponent = std::atoi(text.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= 0 && exponent < 7) {
        size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else if (exponent < 0 && exponent >= -4) {
        out += "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += tail;
    }
    return out;
}

std::string displayNumber(long long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string displayNumber(float value) {
    std::string text = formatRealRecord(value);
    return text[0] == '-' ? text : " " + text;
}
