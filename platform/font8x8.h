#pragma once
// The 8 x 8 font of code page 437: eight rows a glyph, the leftmost pixel the high bit.
#include <cstdint>

const uint8_t* glyphRows(uint8_t code);

// Each glyph as one word: row r in byte r, the leftmost pixel in each byte's lowest bit,
// the order its pixels lie in memory.
const uint64_t* glyphWords();
