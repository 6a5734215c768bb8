#pragma once
// The image layouts of the programs: the words of one image (width × 8, height, the
// pixels two to a word), the binary file with its 7-byte header, and the editor's text
// form.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sprite_grid.h"

std::vector<uint16_t> spriteWords(const Picture& picture);

// The picture a run of words describes (empty when the words are too few).
Picture pictureFromWords(const uint16_t* words, size_t count);

// 0xFD, segment, offset, n, then n data bytes.
std::string binaryImageFile(const std::vector<uint8_t>& data);
// The frames, each padded with zero words to slotWords, in one binary image file.
std::string binaryFramesFile(const std::vector<Picture>& frames, int slotWords);
// The data bytes of a binary image file; a short or malformed file is an error.
std::vector<uint8_t> binaryImageData(const std::string& file);

// The editor's text form: slotWords signed items per frame; baddie files start with the
// record "<frames>,0".
std::string textImageFile(const std::vector<Picture>& frames, int slotWords, bool withFrameCount);

// Frames of a file's data split at slotWords (a frame of width 0 ends the run).
std::vector<Picture> framesFromData(const std::vector<uint8_t>& data, int slotWords);
