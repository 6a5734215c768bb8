#pragma once
// The converters an author reaches for, as functions the programs and tests share.
#include <vector>

#include "tools/palette_source.h"
#include "tools/png_io.h"
#include "tools/sprite_grid.h"

// A drawn sheet of frames side by side: transparent pixels become colour 0, the others
// the nearest game colour (entries 83..255, which no backdrop changes).
std::vector<Picture> picturesFromSheet(const RgbaImage& sheet, int frames, const Palette& palette);

// Frames laid side by side one pixel apart, for looking at.
Picture sheetOfFrames(const std::vector<Picture>& frames);
