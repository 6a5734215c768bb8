#pragma once
// Images in tables of fixed-size slots and full-screen pictures: the binary image file
// the game and the intro load, the editor's text form, and the layout of one image
// (SpriteImage: width x 8, height, then the pixels two to a word, the left one low).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "limits.h"
#include "platform/error.h"

struct GameFolder;
struct RecordFile;

// Pixel bytes of a full-screen picture.
inline constexpr int PICTURE_BYTES = 64000;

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

// One image decoded: palette entries row after row; 0 is transparent when drawn.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool operator==(const Picture&) const = default;
};

// The words of an image in the SpriteImage layout: 2 + (w*h + 1)/2 of them.
std::vector<uint16_t> spriteImageWords(const Picture& picture);
// The picture the words describe; an empty one when they hold fewer pixels than it says.
Picture pictureOfWords(std::span<const uint16_t> words);
// Words as the bytes memory holds them, low byte first, and back (an odd last byte is
// dropped).
std::vector<uint8_t> wordBytes(std::span<const uint16_t> words);
std::vector<uint16_t> bytesToWords(std::span<const uint8_t> bytes);

// The data bytes a binary image file holds after its header, as many as the header
// announces and the file has; "Input past end of file" for a file shorter than the
// header.
std::string_view binaryImageData(std::string_view fileBytes);
// The data bytes the header announces (the file may hold fewer).
size_t announcedImageBytes(std::string_view fileBytes);
// A binary image file around the data: 0xFD, a segment A000h and offset 0 that readers
// ignore, the count, the data. More than 65535 bytes is "Overflow".
std::string binaryImageFile(std::span<const uint8_t> data);
// The frames of image data laid in slots of slotWords words, up to the first empty one.
std::vector<Picture> framesOfImageData(std::span<const uint8_t> data, int slotWords);
std::vector<Picture> framesOfImageData(std::string_view data, int slotWords);

// The editor's text form of words: signed 16-bit items, sixteen a line.
std::string textImageFile(std::span<const uint16_t> words);
