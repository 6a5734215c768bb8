#pragma once
// Texts as the record writer and reader carry them: a text item reads back without its
// NUL bytes and with each double quote turned into a single one.
#include <string>
#include <string_view>

inline std::string asWritten(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\0') out.push_back(c == '"' ? '\'' : c);
    return out;
}

// A text read unquoted keeps its NUL bytes, which no written item can hold: a name that
// differs from a tag or a group's name only by them reads back as that tag. Round trips
// are checked on files without them.
inline bool holdsNul(std::string_view data) { return data.find('\0') != std::string_view::npos; }
