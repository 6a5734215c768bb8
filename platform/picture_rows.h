#pragma once
// The inner loops of a window's picture: finding the pixels of a screen row that changed,
// and widening a run of a row through the palette into the target's rows. A plain way
// runs on any machine; ways in the machine's vector registers are added where it has
// them, and the tests hold every way to the same picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display.h"

inline constexpr int ROW_MASK_WORDS = SCREEN_WIDTH / 64;
static_assert(SCREEN_WIDTH % 64 == 0);

// count pixels of palette indices, each as factor target pixels (factor 1 to 4), into
// `rows` target rows from out, pitch bytes apart.
using WidenRun = void (*)(uint8_t* out, size_t pitch, int rows, const uint8_t* indices, const uint32_t* colours,
                          int count);

// One bit per pixel of the row, set where now differs from shown (pixel x in word x / 64,
// bit x % 64), and shown becomes now. Returns one bit per group of eight pixels that
// differs (pixels 8g to 8g + 7 in bit g): 0 when nothing does.
using FindRow = uint64_t (*)(const uint8_t* now, uint8_t* shown, uint64_t changed[ROW_MASK_WORDS]);
static_assert(SCREEN_WIDTH / 8 <= 64);

struct PictureRows {
    const char* name;
    FindRow findRow;
    // By factor - 1; null where the window picture's own loops serve.
    WidenRun widen[4];
};

// Every way this machine can run, the plain one first; the last is the fastest.
std::vector<const PictureRows*> pictureRowsOfThisMachine();
const PictureRows& machinePictureRows();

// In picture_rows_x86.cpp: null where this machine (or this build) does not have the
// instructions.
const PictureRows* avx2PictureRows();
const PictureRows* avx512PictureRows();
