#pragma once
// Texts as the record writer and reader carry them: a text item reads back without its
// NUL bytes and with each double quote turned into a single one.
#include <string>

inline std::string asWritten(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\0') out.push_back(c == '"' ? '\'' : c);
    return out;
}
