#pragma once
// Small helpers for the tests of the text sources.
#include <functional>
#include <string>

#include "tools/source_text.h"
#include "tools/sprite_grid.h"

// The message of the source mistake the read reports, or "no error".
inline std::string sourceError(const std::function<void()>& read) {
    try {
        read();
    } catch (const SourceError& e) {
        return e.what();
    }
    return "no error";
}

inline const Legend LEGEND = {{'.', 0}, {'a', 100}, {'b', 101}};

// A room source: its lines, then a map whose last row is given.
inline std::string roomSource(const std::string& lines, const std::string& lastRow) {
    std::string rows;
    for (int r = 0; r < 20; ++r) rows += (r == 19 ? lastRow : std::string(32, '.')) + "\n";
    return lines + "map\n" + rows;
}
