#include "images.h"

#include <algorithm>
#include <string>

#include "platform/dos_path.h"
#include "record_file.h"

namespace {

constexpr size_t HEADER_BYTES = 7;

// The data bytes the header announces that the file really holds.
std::string_view imageData(std::string_view fileBytes) {
    if (fileBytes.size() < HEADER_BYTES) fail(ERR_PAST_END);
    size_t announced = static_cast<uint8_t>(fileBytes[5]) | (static_cast<size_t>(static_cast<uint8_t>(fileBytes[6])) << 8);
    return fileBytes.substr(HEADER_BYTES, std::min(announced, fileBytes.size() - HEADER_BYTES));
}

void requireSlot(const SlotTable& table, int slot) {
    if (slot < 0 || slot > table.lastSlot) fail(ERR_SUBSCRIPT);
}

}  // namespace

SlotTable makeSlotTable(int slotWords, int lastSlot) {
    if (slotWords < 0 || lastSlot < 0) fail(ERR_ILLEGAL_CALL);
    SlotTable table;
    table.slotWords = slotWords;
    table.lastSlot = lastSlot;
    table.words.assign(static_cast<size_t>(slotWords) * static_cast<size_t>(lastSlot + 1), 0);
    return table;
}

void clearSlotTable(SlotTable& table) { std::fill(table.words.begin(), table.words.end(), 0); }

std::span<const uint16_t> slotImage(const SlotTable& table, int slot) {
    requireSlot(table, slot);
    size_t first = static_cast<size_t>(slot) * static_cast<size_t>(table.slotWords);
    return std::span<const uint16_t>(table.words).subspan(std::min(first, table.words.size()));
}

void copyImageData(SlotTable& table, int slot, std::string_view fileBytes) {
    requireSlot(table, slot);
    std::string_view data = imageData(fileBytes);
    size_t firstByte = static_cast<size_t>(slot) * static_cast<size_t>(table.slotWords) * 2;
    size_t tableBytes = table.words.size() * 2;
    size_t count = firstByte >= tableBytes ? 0 : std::min(data.size(), tableBytes - firstByte);
    // Byte by byte, as memory takes them: an odd last byte leaves the high half of its
    // word as it was.
    for (size_t k = 0; k < count; ++k) {
        size_t at = firstByte + k;
        uint16_t& word = table.words[at / 2];
        uint16_t byte = static_cast<uint8_t>(data[k]);
        word = (at % 2 == 0) ? static_cast<uint16_t>((word & 0xFF00) | byte)
                             : static_cast<uint16_t>((word & 0x00FF) | (byte << 8));
    }
}

void loadImageFile(const GameFolder& folder, SlotTable& table, int slot, std::string_view dosName) {
    requireSlot(table, slot);
    copyImageData(table, slot, readDosFile(folder, dosName));
}

void copyPictureData(std::string_view fileBytes, uint8_t* destination) {
    std::string_view data = imageData(fileBytes);
    std::copy_n(data.begin(), std::min<size_t>(data.size(), PICTURE_BYTES), destination);
}

void loadPicture(const GameFolder& folder, std::string_view dosName, uint8_t* destination) {
    copyPictureData(readDosFile(folder, dosName), destination);
}

std::vector<int16_t> readTextImageWords(RecordFile& file, int count) {
    std::vector<int16_t> words;
    if (count <= 0) return words;
    // Every item read takes at least one character, so the file bounds what is kept.
    words.reserve(std::min(static_cast<size_t>(count), file.data.size() - std::min(file.position, file.data.size()) + 1));
    for (int i = 0; i < count; ++i) words.push_back(readInteger(file));
    return words;
}

std::vector<int16_t> readTextImageWords(const GameFolder& folder, std::string_view dosName, int count) {
    RecordFile file = openRecordFile(folder, dosName, RecordMode::READ);
    std::vector<int16_t> words = readTextImageWords(file, count);
    closeRecordFile(file);
    return words;
}
