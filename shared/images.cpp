/*
 * Moves image data between binary file bytes, 16-bit words in a slot table, decoded pictures and
 * text. Binary files pass through announcedImageBytes and binaryImageData, which settle how much
 * data counts, before copyImageData or copyPictureData stores it. spriteImageWords and
 * pictureOfWords are the two directions of one image layout, and framesOfImageData walks a run of
 * slots with the latter. Slot and header errors are raised before the first byte is stored, so a
 * refused file leaves its target as it was.
 */
#include "images.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/dos_path.h"
#include "record_file.h"

namespace {

constexpr size_t HEADER_BYTES = 7;

void requireSlot(const SlotTable& table, int slot) {
    if (slot < 0 || slot > table.lastSlot) fail(ERR_SUBSCRIPT);
}

}  // namespace

// lastSlot is itself a slot, hence the + 1 below: 405 words a slot with a lastSlot of 10 make 11
// slots and 4455 words.
SlotTable makeSlotTable(int slotWords, int lastSlot) {
    if (slotWords < 0 || lastSlot < 0) fail(ERR_ILLEGAL_CALL);
    SlotTable table;
    table.slotWords = slotWords;
    table.lastSlot = lastSlot;
    table.words.assign(static_cast<size_t>(slotWords) * static_cast<size_t>(lastSlot + 1), 0);
    return table;
}

void clearSlotTable(SlotTable& table) { std::fill(table.words.begin(), table.words.end(), 0); }

// The span views the table's own words and must not outlive them. It runs on past the slot's end,
// so an image larger than its slot is read on into the slots behind it.
std::span<const uint16_t> slotImage(const SlotTable& table, int slot) {
    requireSlot(table, slot);
    size_t first = static_cast<size_t>(slot) * static_cast<size_t>(table.slotWords);
    return std::span<const uint16_t>(table.words).subspan(std::min(first, table.words.size()));
}

void copyImageData(SlotTable& table, int slot, std::string_view fileBytes) {
    requireSlot(table, slot);
    std::string_view data = binaryImageData(fileBytes);
    // Offsets are in bytes here: slot 2 of 405-word slots starts at 2 * 405 * 2 = 1620. With 11
    // such slots the table has 8910 bytes, so at most 7290 are copied, running over later slots
    // when the data is that long.
    size_t firstByte = static_cast<size_t>(slot) * static_cast<size_t>(table.slotWords) * 2;
    size_t tableBytes = table.words.size() * 2;
    size_t count = firstByte >= tableBytes ? 0 : std::min(data.size(), tableBytes - firstByte);
    // The words hold their pixels low byte first, as this host's memory does, so the bytes
    // go in as they come: an odd last byte leaves the high half of its word as it was.
    static_assert(std::endian::native == std::endian::little);
    if (count > 0) std::memcpy(reinterpret_cast<uint8_t*>(table.words.data()) + firstByte, data.data(), count);
}

void loadImageFile(const GameFolder& folder, SlotTable& table, int slot, std::string_view dosName) {
    aboutFile(dosName, [&] {
        // Checked ahead of the read, so a wrong slot is reported even when the file cannot be
        // read.
        requireSlot(table, slot);
        copyImageData(table, slot, *readDosFileShared(folder, dosName));
    });
}

void copyPictureData(std::string_view fileBytes, uint8_t* destination) {
    std::string_view data = binaryImageData(fileBytes);
    std::copy_n(data.begin(), std::min<size_t>(data.size(), PICTURE_BYTES), destination);
}

void loadPicture(const GameFolder& folder, std::string_view dosName, uint8_t* destination) {
    aboutFile(dosName, [&] { copyPictureData(*readDosFileShared(folder, dosName), destination); });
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

size_t announcedImageBytes(std::string_view fileBytes) {
    if (fileBytes.size() < HEADER_BYTES) fail(ERR_PAST_END);
    // Low byte first: 0x0A then 0x08 is 0x080A, 2058 bytes. The uint8_t casts keep bytes from 0x80
    // up from turning negative where char is signed.
    return static_cast<uint8_t>(fileBytes[5]) | (static_cast<size_t>(static_cast<uint8_t>(fileBytes[6])) << 8);
}

// The result points into fileBytes, so it lasts no longer than the caller's buffer.
std::string_view binaryImageData(std::string_view fileBytes) {
    const size_t announced = announcedImageBytes(fileBytes);
    return fileBytes.substr(HEADER_BYTES, std::min(announced, fileBytes.size() - HEADER_BYTES));
}

std::string binaryImageFile(std::span<const uint8_t> data) {
    if (data.size() > 0xFFFF) fail(ERR_OVERFLOW);
    std::string file;
    auto word = [&](unsigned v) {
        file.push_back(static_cast<char>(v & 0xFF));
        file.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    file.push_back(static_cast<char>(0xFD));
    word(0xA000);
    word(0);
    word(static_cast<unsigned>(data.size()));
    file.append(data.begin(), data.end());
    return file;
}

std::vector<uint16_t> spriteImageWords(const Picture& picture) {
    std::vector<uint16_t> words;
    words.push_back(static_cast<uint16_t>(picture.width * 8));
    words.push_back(static_cast<uint16_t>(picture.height));
    // Pixels 1, 2, 3 become the words 0x0201 and 0x0003: an odd last pixel gets a zero partner.
    for (size_t i = 0; i < picture.pixels.size(); i += 2) {
        const uint16_t low = picture.pixels[i];
        const uint16_t high = i + 1 < picture.pixels.size() ? picture.pixels[i + 1] : 0;
        words.push_back(static_cast<uint16_t>(low | (high << 8)));
    }
    return words;
}

Picture pictureOfWords(std::span<const uint16_t> words) {
    Picture picture;
    if (words.size() < 2) return picture;
    const int width = words[0] / 8, height = words[1];
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The length test comes before the sizes are set, so a cut image comes back as 0 by 0, which
    // framesOfImageData takes as the end. A 16 x 16 image needs 128 pixel words after the two size
    // words.
    if ((n + 1) / 2 > words.size() - 2) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint16_t w = words[2 + i / 2];
        picture.pixels[i] = static_cast<uint8_t>(i % 2 == 0 ? w & 0xFF : w >> 8);
    }
    return picture;
}

std::vector<uint8_t> wordBytes(std::span<const uint16_t> words) {
    std::vector<uint8_t> bytes;
    bytes.reserve(words.size() * 2);
    for (uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

std::vector<uint16_t> bytesToWords(std::span<const uint8_t> bytes) {
    std::vector<uint16_t> words(bytes.size() / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return words;
}

std::vector<Picture> framesOfImageData(std::span<const uint8_t> data, int slotWords) {
    const std::vector<uint16_t> words = bytesToWords(data);
    std::vector<Picture> frames;
    // A step of 0 would never leave the first slot, and a negative one would turn huge as size_t.
    if (slotWords <= 0) return frames;
    for (size_t at = 0; at + 2 <= words.size(); at += static_cast<size_t>(slotWords)) {
        Picture p = pictureOfWords(std::span<const uint16_t>(words).subspan(at));
        if (p.width == 0 || p.height == 0) break;
        frames.push_back(std::move(p));
    }
    return frames;
}

std::vector<Picture> framesOfImageData(std::string_view data, int slotWords) {
    return framesOfImageData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()), slotWords);
}

std::string textImageFile(std::span<const uint16_t> words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        text += std::to_string(static_cast<int16_t>(words[i]));
        // Every sixteenth item and the last one end a line, so 17 words give a line of 16 and a
        // line of 1, with no trailing comma.
        text += (i % 16 == 15 || i + 1 == words.size()) ? "\r\n" : ",";
    }
    return text;
}
