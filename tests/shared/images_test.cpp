/*
 * Checks how image data moves between files and memory: binary files copied into slot tables or a
 * picture buffer, text files read as 16-bit words, and the writers that produce both forms. A
 * typical slot test builds a file as a string with imageFile and countingBytes, runs one copy,
 * then uses filledWords and wordOf to tell which words were written and from which data bytes.
 * That works because a new table holds zeros and no counting byte is zero. Tests that go through
 * file names write into a TempDir first, and failures are compared as message texts.
 */
#include "shared/images.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "shared/record_file.h"

namespace {

// A binary image file: 0xFD, segment and offset words, n, then the data.
std::string imageFile(const std::string& data, int announced = -1) {
    // A negative count stands for the true size, so a test passes one of its own just to make the
    // header disagree with the data. The header has 16 bits for it, so 65536 bytes would be
    // announced as 0.
    int n = announced < 0 ? static_cast<int>(data.size()) : announced;
    // The length is given because the header holds NUL bytes; without it the string would end
    // after \xFD.
    std::string file("\xFD\x00\xA0\x00\x00", 5);
    file.push_back(static_cast<char>(n & 0xFF));
    file.push_back(static_cast<char>((n >> 8) & 0xFF));
    return file + data;
}

// Data bytes 1, 2, 3, ... so every word shows where it came from.
std::string countingBytes(int count) {
    std::string bytes;
    // The values run from 1 to 250 and start again, so no byte is 0 and filledWords can take a
    // zero word as untouched.
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(1 + i % 250));
    return bytes;
}

uint16_t wordOf(int k) {  // the word data bytes 2k and 2k+1 of countingBytes make
    // The low byte comes first: word 0 is 1 | 2 << 8 = 0x0201. The pattern repeats after 250
    // bytes, so word 125 equals word 0.
    return static_cast<uint16_t>((1 + (2 * k) % 250) | ((1 + (2 * k + 1) % 250) << 8));
}

// Which words of the table hold data: the index of the first and one past the last.
std::pair<size_t, size_t> filledWords(const SlotTable& table) {
    // These starting values make a table of zeros give {size, 0}, which is the {20, 0} the cases
    // below expect when nothing was copied. Zero words between the first and the last filled one
    // go unnoticed.
    size_t first = table.words.size(), last = 0;
    for (size_t i = 0; i < table.words.size(); ++i)
        if (table.words[i] != 0) {
            first = std::min(first, i);
            last = i + 1;
        }
    return {first, last};
}

TEST(ImageSlots, AFileFillsConsecutiveSlots) {
    struct Case {
        const char* what;
        int slot;
        std::string file;
        std::pair<size_t, size_t> filled;  // word range of the 4 x 5-word table
    };
    // Slots count from 0, so slot 1 starts at word 5; its 30 bytes are 15 words and end exactly at
    // word 20. The 40 bytes sent to slot 2 would need words 10 to 29, and the copy stops at the
    // table's end without a failure.
    const Case cases[] = {
        {"one slot", 1, imageFile(countingBytes(10)), {5, 10}},
        {"three slots from slot 1", 1, imageFile(countingBytes(30)), {5, 20}},
        {"cut at the table's end", 2, imageFile(countingBytes(40)), {10, 20}},
        {"n larger than the file copies what is there", 0, imageFile(countingBytes(6), 100), {0, 3}},
        {"n smaller than the file copies n", 0, imageFile(countingBytes(10), 4), {0, 2}},
        {"n of 0 copies nothing", 0, imageFile(countingBytes(10), 0), {20, 0}},
        {"header only", 3, imageFile(""), {20, 0}},
    };
    for (const Case& c : cases) {
        // The second argument is the last slot, not the number of slots: slots 0 to 3 of 5 words
        // give the 20 words checked below.
        SlotTable table = makeSlotTable(5, 3);
        copyImageData(table, c.slot, c.file);
        EXPECT_EQ(table.words.size(), 20u) << c.what;
        EXPECT_EQ(filledWords(table), c.filled) << c.what;
        // The cases that copy nothing have first = 20, which would index past the table.
        if (c.filled.first < c.filled.second) {
            EXPECT_EQ(table.words[c.filled.first], wordOf(0)) << c.what;
        }
    }
}

TEST(ImageSlots, AnOddLastByteFillsTheLowHalfOnly) {
    SlotTable table = makeSlotTable(4, 0);
    // Word 1 gets a known value first, because the third byte must replace its low half, 0xCD, and
    // leave the high half 0xAB as it was.
    table.words[1] = 0xABCD;
    copyImageData(table, 0, imageFile("\x11\x22\x33"));
    EXPECT_EQ(table.words[0], 0x2211);
    EXPECT_EQ(table.words[1], 0xAB33);
}

TEST(ImageSlots, SpriteFramesAndTilesFitTheirSlots) {
    // A baddie file of three full frames loaded into slot 5 fills slots 5, 6 and 7.
    SlotTable baddies = makeSlotTable(SLOT_WORDS_SPRITE, 20);
    // Three frames are 3 * 1029 words of two bytes each, so slot 6 must begin with word 1029 of
    // the data.
    copyImageData(baddies, 5, imageFile(countingBytes(3 * SLOT_WORDS_SPRITE * 2)));
    EXPECT_EQ(filledWords(baddies), std::make_pair(size_t{5 * 1029}, size_t{8 * 1029}));
    EXPECT_EQ(slotImage(baddies, 6)[0], wordOf(1029));

    // A 20 x 20 tile: width x 8, height, 200 pixel words.
    std::string tile = std::string("\xA0\x00\x14\x00", 4) + countingBytes(400);
    SlotTable tiles = makeSlotTable(SLOT_WORDS_TILE, 10);
    // The four size bytes take words 0 and 1 of the slot, so the 200 pixel words lie at 2 to 201
    // and pixel word 199 is the last. Word 202 and the next slot must still be zero.
    copyImageData(tiles, 2, imageFile(tile));
    std::span<const uint16_t> image = slotImage(tiles, 2);
    EXPECT_EQ(image[0], 160);
    EXPECT_EQ(image[1], 20);
    EXPECT_EQ(image[201], wordOf(199));
    EXPECT_EQ(image[202], 0);
    EXPECT_EQ(slotImage(tiles, 3)[0], 0);
}

TEST(ImageSlots, SlotsOutsideTheTable) {
    SlotTable table = makeSlotTable(5, 3);
    // The last slot is 3, so 4 and -1 are the nearest numbers outside on either side.
    EXPECT_EQ(failureOf([&] { slotImage(table, 4); }), ERR_SUBSCRIPT);
    EXPECT_EQ(failureOf([&] { slotImage(table, -1); }), ERR_SUBSCRIPT);
    EXPECT_EQ(failureOf([&] { copyImageData(table, 4, imageFile("ab")); }), ERR_SUBSCRIPT);
    EXPECT_EQ(slotImage(table, 3).size(), 5u);  // an image never reaches past the table
    // The span runs from the start of the slot to the end of the table, not to the end of the
    // slot: slot 1 begins at word 5 of 20 and so shows 15 words.
    EXPECT_EQ(slotImage(table, 1).size(), 15u);
    EXPECT_EQ(failureOf([] { makeSlotTable(-1, 3); }), ERR_ILLEGAL_CALL);
    // Slots of zero words are allowed. The table then holds no words, and copying into it or
    // looking at a slot gives nothing instead of failing.
    SlotTable empty = makeSlotTable(0, 3);
    copyImageData(empty, 2, imageFile("abcd"));
    EXPECT_TRUE(slotImage(empty, 2).empty());
}

TEST(ImageSlots, ShortFilesChangeNothing) {
    // These files have 0, 1 and 6 bytes, all shorter than the 7-byte header. The third needs its
    // length spelled out because of the NULs in it.
    for (std::string file : {std::string(), std::string("\xFD"), std::string("\xFD\0\0\0\0\x10", 6)}) {
        SlotTable table = makeSlotTable(5, 1);
        // The marker shows that the failure comes before anything is written to the table.
        table.words[0] = 7;
        EXPECT_EQ(failureOf([&] { copyImageData(table, 0, file); }), ERR_PAST_END) << file.size();
        EXPECT_EQ(table.words[0], 7);
    }
}

TEST(ImageSlots, GarbageStaysInsideTheTable) {
    // A fixed seed gives the same files on each run, so a failing round can be repeated.
    std::mt19937 random(1029);
    for (int round = 0; round < 2000; ++round) {
        std::string file(random() % 64, '\0');
        for (char& c : file) c = static_cast<char>(random() & 0xFF);
        SlotTable table = makeSlotTable(static_cast<int>(random() % 8), static_cast<int>(random() % 4));
        // The slot runs from -1 to 4 while the last slot is at most 3, so both sides of the table
        // are tried. The result is dropped, since a refusal is as good as a copy here; the round
        // counts as passed if it gets through without a crash.
        failureOf([&] { copyImageData(table, static_cast<int>(random() % 6) - 1, file); });
        std::vector<uint8_t> picture(PICTURE_BYTES, 0);
        failureOf([&] { copyPictureData(file, picture.data()); });
    }
}

TEST(ImageSlots, LoadedThroughDosNames) {
    TempDir dir;
    dir.write("pics/Brick", imageFile(countingBytes(8)));
    EXPECT_EQ(textOf([&] {
        SlotTable table = makeSlotTable(4, 2);
        // The name differs from the file on disk in case, in its separator and by a trailing
        // point, and must still find pics/Brick. The 8 bytes fill words 4 to 7, which is slot 1.
        loadImageFile(dir.folder(), table, 1, "PICS\\brick.");
        // The filled range is taken after this failed load, so "4-8" also shows that slot 2 stayed
        // empty.
        std::string missing = failureOf([&] { loadImageFile(dir.folder(), table, 2, "pics\\none."); });
        return std::to_string(filledWords(table).first) + "-" + std::to_string(filledWords(table).second) + " " +
               missing;
    }),
              std::string("4-8 ") + ERR_FILE_NOT_FOUND);
}

TEST(Pictures, CopyWhatTheFileHoldsUpTo64000Bytes) {
    struct Case {
        const char* what;
        std::string file;
        size_t copied;
    };
    const Case cases[] = {
        {"a whole screen", imageFile(std::string(64000, '\x05')), 64000},
        {"a short file", imageFile(std::string(100, '\x05'), 64000), 100},
        {"data beyond the screen is dropped", imageFile(std::string(65000, '\x05')), 64000},
    };
    for (const Case& c : cases) {
        // The 16 extra bytes hold 9 and stand behind the picture, so a copy that runs too far
        // shows up both in the count of fives and in the first byte after the picture.
        std::vector<uint8_t> screen(PICTURE_BYTES + 16, 9);
        copyPictureData(c.file, screen.data());
        size_t fives = 0;
        for (uint8_t pixel : screen) fives += pixel == 5;
        EXPECT_EQ(fives, c.copied) << c.what;
        EXPECT_EQ(screen[PICTURE_BYTES], 9) << c.what;
    }
}

TEST(Pictures, AMissingPictureLeavesTheScreen) {
    TempDir dir;
    dir.write("pics-256/backdrop/8.bin", imageFile(std::string(64000, '\x07')));
    EXPECT_EQ(textOf([&] {
        std::vector<uint8_t> screen(PICTURE_BYTES, 1);
        std::string missing = failureOf([&] { loadPicture(dir.folder(), "pics-256\\backdrop\\9.bin", screen.data()); });
        // The pixel is read between the two loads: 1 means the failed load left the old screen,
        // and the 7 at the last position, 63999, means the second load filled it to the end.
        std::string before = std::to_string(screen[0]);
        loadPicture(dir.folder(), "PICS-256\\BACKDROP\\8.BIN", screen.data());
        return missing + " " + before + " " + std::to_string(screen[63999]);
    }),
              std::string(ERR_FILE_NOT_FOUND) + " 1 7");
}

TEST(TextImages, WordsAsSigned16BitItems) {
    struct Case {
        const char* what;
        std::string data;
        int count;
        std::string expected;
    };
    // A count of zero or less reads nothing. A count beyond the data ends in a failure even when
    // it is a billion, so the count must not be trusted as the size of what follows. 40000 fails
    // because the words are signed and stop at 32767.
    const Case cases[] = {
        {"words across lines", "1,-1,32767\r\n-32768\r\n", 4, "1 -1 32767 -32768"},
        {"fewer wanted than held", "1,2,3", 2, "1 2"},
        {"no count", "1,2", 0, ""},
        {"a negative count", "1,2", -5, ""},
        {"fewer held than wanted", "1,2", 3, std::string("error: ") + ERR_PAST_END},
        {"a huge count on a small file", "1,2", 1000000000, std::string("error: ") + ERR_PAST_END},
        {"a word beyond 16 bits", "40000", 1, std::string("error: ") + ERR_OVERFLOW},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("block1", c.data);
        EXPECT_EQ(textOf([&] {
            std::string shown;
            for (int16_t word : readTextImageWords(dir.folder(), "BLOCK1", c.count)) shown += (shown.empty() ? "" : " ") + std::to_string(word);
            return shown;
        }),
                  c.expected)
            << c.what;
    }
}

// The writers the tools use give what the readers take back: the words of an image
// (an odd pixel count fills the low byte of the last word), the binary file around
// them, frames split at their slots, and the editor's text form.
TEST(ImageWriters, WhatIsWrittenReadsBack) {
    const Picture odd{3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const std::vector<uint16_t> words = spriteImageWords(odd);
    // The first word is the width times 8, so 3 gives 24. Nine pixels need five words, and the
    // ninth sits alone in the low byte of 0x0009.
    EXPECT_EQ(words, (std::vector<uint16_t>{24, 3, 0x0201, 0x0403, 0x0605, 0x0807, 0x0009}));
    EXPECT_EQ(pictureOfWords(words), odd);
    EXPECT_EQ(pictureOfWords(std::vector<uint16_t>{24, 3, 1}), Picture{}) << "fewer pixels than it says";

    std::vector<uint16_t> slots = words;
    // Padding to the slot size puts the second picture at the start of slot 1, where splitting by
    // slots looks for it.
    slots.resize(SLOT_WORDS_SMALL, 0);
    const Picture second{2, 1, {200, 0}};
    for (uint16_t w : spriteImageWords(second)) slots.push_back(w);
    slots.resize(3 * SLOT_WORDS_SMALL, 0);  // an empty third slot ends the frames
    const std::string file = binaryImageFile(wordBytes(slots));
    // The count bytes 0x76 and 0x02 make 0x0276 = 630, which is 3 slots of 105 words of two bytes.
    EXPECT_EQ(file.substr(0, 7), std::string("\xFD\x00\xA0\x00\x00\x76\x02", 7));
    EXPECT_EQ(announcedImageBytes(file), 3u * SLOT_WORDS_SMALL * 2);
    EXPECT_EQ(bytesToWords(wordBytes(slots)), slots);
    EXPECT_EQ(framesOfImageData(binaryImageData(file), SLOT_WORDS_SMALL), (std::vector<Picture>{odd, second}));
    // 65536 is the first size that does not fit the 16-bit count.
    EXPECT_EQ(failureOf([] { binaryImageFile(std::vector<uint8_t>(65536, 0)); }), ERR_OVERFLOW);

    RecordFile text = recordFileFromData(textImageFile(slots));
    const std::vector<int16_t> read = readTextImageWords(text, static_cast<int>(slots.size()));
    EXPECT_TRUE(atEnd(text));
    // The text form holds signed words; converting them back to unsigned undoes the sign, as -1
    // becomes 65535.
    EXPECT_EQ(std::vector<uint16_t>(read.begin(), read.end()), slots);
}

TEST(TextImages, BaddieFramesFollowTheirHeader) {
    RecordFile file = recordFileFromData("2,0\r\n5,6,7\r\n8,9,10\r\n");
    int frames = readInteger(file);
    // The second header number has to be taken out of the way, or it would be read as the first
    // image word.
    readInteger(file);
    std::vector<int16_t> words = readTextImageWords(file, frames * 3);
    EXPECT_EQ(words, (std::vector<int16_t>{5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(atEnd(file));
}

}  // namespace
