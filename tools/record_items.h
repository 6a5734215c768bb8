#pragma once
// A reader of record items for the checker, kept apart from the programs' own reader so
// the tools build and run on their own.
#include <string>

struct RecordItems {
    std::string data;
    size_t position = 0;
    bool atEnd() const { return position >= data.size(); }
};

// Both raise std::runtime_error past the end or for a number that is not one.
std::string nextText(RecordItems& items);
long nextNumber(RecordItems& items);
