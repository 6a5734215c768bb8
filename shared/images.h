#pragma once
// Images in tables of fixed-size slots and full-screen pictures.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/error.h"

struct GameFolder;
struct RecordFile;

// Pixel bytes of a full-screen picture.
inline constexpr int PICTURE_BYTES = 64000;

// Slot sizes in 16-bit words.
inline constexpr int SLOT_WORDS_SPRITE = 1029;  // player, baddie and intro frames
inline constexpr int SLOT_WORDS_TILE = 405;     // blocks, energy items
inline constexpr int SLOT_WORDS_SMALL = 105;    // coins, shots, sparkles
inline constexpr int SLOT_WORDS_BACK = 1605;    // back items

// A table of image slots 0..lastSlot, each slotWords words; every word starts at 0,
// so an empty slot is an image of width 0 that draws nothing.
struct SlotTable {
    int slotWords = 0;
    int lastSlot = 0;
    std::vector<uint16_t> words;
};
SlotTable makeSlotTable(int slotWords, int lastSlot);
void clearSlotTable(SlotTable& table);

// The image of a slot: the words from the slot's first word to the end of the table,
// so drawing never reads past the table. A slot outside the table is
// "Subscript out of range".
std::span<const uint16_t> slotImage(const SlotTable& table, int slot);

// Copies a binary image file (0xFD, segment, offset, n, n data bytes) into the table
// from the slot's first word on; data past the end of the table is dropped, and an n
// larger than the file copies what the file holds. A file shorter than its 7-byte
// header is "Input past end of file" and changes nothing.
void loadImageFile(const GameFolder& folder, SlotTable& table, int slot, std::string_view dosName);
// The same from the bytes of such a file already in memory.
void copyImageData(SlotTable& table, int slot, std::string_view fileBytes);

// Copies a full-screen picture (the same header, then the pixels) to the destination's
// 64000 bytes: a short file copies what it holds and leaves the rest as it was; data
// beyond 64000 bytes is dropped.
void loadPicture(const GameFolder& folder, std::string_view dosName, uint8_t* destination);
void copyPictureData(std::string_view fileBytes, uint8_t* destination);

// A text image file: count words as signed 16-bit items (the editor's form). A count
// below 1 reads nothing; a file with fewer items is "Input past end of file".
std::vector<int16_t> readTextImageWords(const GameFolder& folder, std::string_view dosName, int count);
// The same from a file already open (a baddie file's frames follow its two header items).
std::vector<int16_t> readTextImageWords(RecordFile& file, int count);
