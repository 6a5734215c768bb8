#pragma once
// The converters an author reaches for, as functions the programs and tests share: PNG
// pictures in and out through the platform's PNG files, and drawn colours matched to
// the game's palette.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/palette_source.h"
#include "tools/sprite_grid.h"

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel
};

// Writes the picture through the palette; entry 0 becomes transparent when asked.
void writePalettePng(const std::filesystem::path& file, const Picture& picture, const Palette& palette, bool zeroTransparent);
// A PNG of at most 4096 pixels each way.
RgbaImage readPng(const std::filesystem::path& file);

// The entry among first..last nearest to the colour (6-bit components).
uint8_t nearestEntry(const Palette& palette, Rgb6 colour, int first, int last);

// A drawn sheet of frames side by side: transparent pixels become colour 0, the others
// the nearest game colour (entries 83..255, which no backdrop changes).
std::vector<Picture> picturesFromSheet(const RgbaImage& sheet, int frames, const Palette& palette);

// Frames laid side by side one pixel apart, for looking at.
Picture sheetOfFrames(const std::vector<Picture>& frames);

// The frames each padded to slotWords words, as a binary image file's data; a frame
// larger than its slot is an error naming its size.
std::vector<uint8_t> framesInSlots(const std::vector<Picture>& frames, int slotWords);
// The editor's text form of the frames, slotWords items each; a baddie file starts with
// the record "<frames>,0".
std::string textFramesFile(const std::vector<Picture>& frames, int slotWords, bool withFrameCount);
