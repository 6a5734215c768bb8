#pragma once
// What the fuzz targets share: the bytes of one input, a check that stops the run on a
// finding, and headless PCs for the readers that fill a program's tables.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pc.h"

// The most an input holds (libFuzzer's -max_len; the replay cuts seeds to it too).
inline constexpr size_t FUZZ_MAX_INPUT = 65536;

inline std::string inputBytes(const uint8_t* bytes, size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

// A finding: names what broke and aborts, so libFuzzer (or the replay) keeps the input.
[[noreturn]] void fuzzFinding(const char* what);
inline void require(bool holds, const char* what) {
    if (!holds) fuzzFinding(what);
}

// Two files in one input: the bytes before the first NUL and those after it (none when
// there is no NUL).
struct TwoFiles {
    std::string first;
    bool hasSecond = false;
    std::string second;
};
TwoFiles splitAtNul(std::string_view input);

// One headless PC per program for the whole run, on an empty game folder of its own,
// with the kit set up as the program sets it up (the game: three layers, four sounds;
// the intro: two layers).
using FuzzPc = std::unique_ptr<Pc, void (*)(Pc*)>;
Pc& fuzzPc(const char* program);
