/*
 * Takes text apart into items separated by commas or line ends, one item a call. The caller
 * decides whether the next item is read as text or as a number, and the position in RecordItems
 * carries the state from call to call. Both readers skip leading spaces, fail if nothing is left,
 * take their characters and then let endItem step over one separator.
 */
#include "tools/record_items.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

void skipSpaces(RecordItems& r) {
    while (r.position < r.data.size() && r.data[r.position] == ' ') ++r.position;
}

// Steps over a single separator at most, so two commas in a row leave an empty item between them.
// A carriage return counts together with the line feed after it.
void endItem(RecordItems& r) {
    skipSpaces(r);
    if (r.position < r.data.size() && r.data[r.position] == ',') {
        ++r.position;
    } else if (r.position < r.data.size() && r.data[r.position] == '\r') {
        ++r.position;
        if (r.position < r.data.size() && r.data[r.position] == '\n') ++r.position;
    }
}

}  // namespace

std::string nextText(RecordItems& r) {
    skipSpaces(r);
    if (r.atEnd()) throw std::runtime_error("Input past end of file");
    std::string text;
    if (r.data[r.position] == '"') {
        // Commas and line ends inside quotes belong to the text. Without a closing quote the item
        // runs to the end of the data, and the min below keeps the position from passing it.
        size_t close = r.data.find('"', r.position + 1);
        if (close == std::string::npos) close = r.data.size();
        text = r.data.substr(r.position + 1, close - r.position - 1);
        r.position = std::min(close + 1, r.data.size());
    } else {
        while (r.position < r.data.size() && r.data[r.position] != ',' && r.data[r.position] != '\r') {
            if (r.data[r.position] != '\n') text += r.data[r.position];
            ++r.position;
        }
        while (!text.empty() && (text.back() == ' ')) text.pop_back();
        size_t first = text.find_first_not_of(" \t");
        text = first == std::string::npos ? "" : text.substr(first);
    }
    endItem(r);
    return text;
}

long nextNumber(RecordItems& r) {
    skipSpaces(r);
    if (r.atEnd()) throw std::runtime_error("Input past end of file");
    std::string digits;
    // Unlike unquoted text, a number also ends at a space, so "12 34" gives two items.
    while (r.position < r.data.size() && r.data[r.position] != ' ' && r.data[r.position] != ',' && r.data[r.position] != '\r') {
        if (r.data[r.position] != '\n') digits += r.data[r.position];
        ++r.position;
    }
    endItem(r);
    // An empty item counts as zero: "5,,7" reads as 5, 0, 7.
    if (digits.empty()) return 0;
    char* end = nullptr;
    double v = std::strtod(digits.c_str(), &end);
    if (end == nullptr || *end != '\0') throw std::runtime_error("'" + digits + "' is not a number");
    // Fractions are accepted and rounded, halves away from zero: 2.5 becomes 3.
    return std::lround(v);
}
