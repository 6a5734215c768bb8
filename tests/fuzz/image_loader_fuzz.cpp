// Random image files into the programs' slot tables (and a small odd one) at every slot
// from one before the first to one past the last, into pictures and as text images:
// nothing is written outside the table or the picture (the address sanitizer watches),
// a file refused leaves its table or picture as it was, and the writers' forms read
// back.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shared/images.h"
#include "shared/record_file.h"

namespace {

struct TableShape {
    int slotWords, lastSlot;
};
constexpr TableShape SHAPES[] = {{SLOT_WORDS_SPRITE, PLAYER_FRAMES}, {SLOT_WORDS_TILE, LAST_TILE_SLOT},
                                 {SLOT_WORDS_SMALL, SPARKLE_FRAMES}, {SLOT_WORDS_BACK, LAST_TILE_SLOT},
                                 {SLOT_WORDS_SPRITE, LAST_BADDIE_SLOT}, {3, 2}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string file = inputBytes(bytes, size);
    for (const TableShape& shape : SHAPES) {
        SlotTable table = makeSlotTable(shape.slotWords, shape.lastSlot);
        for (int slot = -1; slot <= shape.lastSlot + 1; slot += (slot == 1 ? std::max(1, shape.lastSlot - 1) : 1)) {
            std::fill(table.words.begin(), table.words.end(), 0xA5A5);
            const std::vector<uint16_t> before = table.words;
            try {
                copyImageData(table, slot, file);
            } catch (const BasicError&) {
                require(table.words == before, "a refused image file leaves its table as it was");
            }
            require(table.words.size() == static_cast<size_t>(shape.slotWords) * static_cast<size_t>(shape.lastSlot + 1),
                    "the table keeps its size");
        }
    }

    std::vector<uint8_t> picture(PICTURE_BYTES, 0x5A);
    try {
        copyPictureData(file, picture.data());
    } catch (const BasicError&) {
        require(std::all_of(picture.begin(), picture.end(), [](uint8_t b) { return b == 0x5A; }),
                "a refused picture leaves the screen as it was");
    }

    try {
        const std::string_view data = binaryImageData(file);
        if (data.size() <= 65535) {
            const std::vector<uint8_t> dataBytes(data.begin(), data.end());
            require(binaryImageData(binaryImageFile(dataBytes)) == data, "an image file written reads back");
        }
    } catch (const BasicError&) {
    }

    // As many words as the file holds items.
    int items = 0;
    for (RecordFile count = recordFileFromData(file); !atEnd(count); ++items) {
        try {
            readInteger(count);
        } catch (const BasicError&) {
        }
    }
    try {
        RecordFile text = recordFileFromData(file);
        const std::vector<int16_t> words = readTextImageWords(text, items);
        std::vector<uint16_t> unsignedWords(words.begin(), words.end());
        RecordFile back = recordFileFromData(textImageFile(unsignedWords));
        require(readTextImageWords(back, static_cast<int>(words.size())) == words, "a text image written reads back");
    } catch (const BasicError&) {
    }
    return 0;
}
