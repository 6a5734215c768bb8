#pragma once
// The 8 x 8 font of code page 437: eight rows a glyph, the leftmost pixel the high bit.
#include <cstdint>

const uint8_t* glyphRows(uint8_t code);
