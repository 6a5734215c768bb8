// Random image files into random slot tables, pictures and text images: nothing may
// be written outside the table or the picture (the address sanitizer watches).
#include <cstdint>
#include <string>
#include <vector>

#include "shared/images.h"
#include "platform/error.h"
#include "shared/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 3) return 0;
    int slotWords = bytes[0] % 40;
    int lastSlot = bytes[1] % 6;
    int slot = static_cast<int>(bytes[2] % 8) - 1;
    std::string file(reinterpret_cast<const char*>(bytes) + 3, size - 3);
    try {
        SlotTable table = makeSlotTable(slotWords, lastSlot);
        copyImageData(table, slot, file);
        if (table.words.size() != static_cast<size_t>(slotWords) * static_cast<size_t>(lastSlot + 1)) __builtin_trap();
    } catch (const BasicError&) {
    }
    std::vector<uint8_t> picture(PICTURE_BYTES);
    try {
        copyPictureData(file, picture.data());
    } catch (const BasicError&) {
    }
    try {
        RecordFile text = recordFileFromData(file);
        readTextImageWords(text, bytes[0] * 1000);
    } catch (const BasicError&) {
    }
    return 0;
}
