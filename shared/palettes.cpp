/*
 * Carries palette colours from text record files to the display, and between such files and a
 * Palette in memory. The two loaders open a file, send each colour out as soon as it is read, then
 * close the file; the other readers and writers use a file the caller has opened and leave it
 * open. A record holds no entry number, so its place in the file alone decides its entry, and
 * reading and writing must run in the same direction.
 */
#include "palettes.h"

#include <cmath>

#include "platform/display.h"
#include "platform/pc.h"
#include "record_file.h"

namespace {

constexpr uint16_t DAC_MASK_PORT = 0x3C6;
constexpr uint16_t DAC_WRITE_INDEX_PORT = 0x3C8;
constexpr uint16_t DAC_DATA_PORT = 0x3C9;
constexpr int32_t LEAVE_ENTRY = -1;  // the palette service's "keep this entry"

// A component as the port takes it: its low byte (the DAC keeps the low 6 bits).
uint8_t portByte(long long value) { return static_cast<uint8_t>(value & 0xFF); }

long long readComponent(RecordFile& file, PaletteNumbers numbers) {
    if (numbers == PaletteNumbers::INTEGERS) return readInteger(file);
    // Reals rounded to the nearest whole number, halves to even, as BASIC converts them.
    float value = readReal(file);
    if (std::fabs(value) > 2147483647.0f) failAbout(ERR_OVERFLOW, file.dosName);
    return static_cast<long long>(std::nearbyint(value));
}

// The range is tested before the cast, because converting a float outside int32_t is undefined.
// Valid colours lose nothing as floats: the largest, 4144959, is below 2^24.
int32_t packedFromReal(float value) {
    if (!std::isfinite(value) || std::fabs(static_cast<double>(value)) >= 2147483648.0) fail(ERR_OVERFLOW);
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

void loadGamePalette(Pc& pc, std::string_view dosName, PaletteNumbers numbers) {
    RecordFile file = openRecordFile(gameFolder(pc), dosName, RecordMode::READ);
    for (int entry = GAME_PALETTE_FIRST; entry >= GAME_PALETTE_LAST; --entry) {
        long long red = readComponent(file, numbers);
        long long green = readComponent(file, numbers);
        long long blue = readComponent(file, numbers);
        outPort(pc, DAC_MASK_PORT, 0xFF);
        // The DAC moves its index up after three data writes while this loop runs down, so the
        // index is sent for every entry.
        outPort(pc, DAC_WRITE_INDEX_PORT, static_cast<uint8_t>(entry));
        outPort(pc, DAC_DATA_PORT, portByte(red));
        outPort(pc, DAC_DATA_PORT, portByte(green));
        outPort(pc, DAC_DATA_PORT, portByte(blue));
    }
    closeRecordFile(file);
}

void loadBackdropPalette(Pc& pc, std::string_view dosName, FailurePolicy policy) {
    RecordFile file = openRecordFile(gameFolder(pc), dosName, RecordMode::READ);
    for (int entry = 0; entry < BACKDROP_ENTRIES; ++entry) {
        // A value that fails to convert is still consumed, so under SKIP the next pass reads the
        // next entry's value.
        attempt(policy, [&] {
            aboutFile(dosName, [&] {
                int32_t packed = packedFromReal(readReal(file));
                if (packed != LEAVE_ENTRY) setPaletteEntry(pc, entry, packed);
            });
        });
    }
    closeRecordFile(file);
}

namespace {

// Refuses what portByte would cut down: 64 fails here.
uint8_t sixBits(long long value) {
    if (value < 0 || value > 63) fail(ERR_ILLEGAL_CALL);
    return static_cast<uint8_t>(value);
}

}  // namespace

int32_t packedColour(const Rgb6& c) { return c.r + 256 * c.g + 65536 * c.b; }

// 197121 gives red 1, green 770 % 256 = 2 and blue 3. Blue has no modulus, so 4194304 fails as
// blue 64.
Rgb6 colourOfPacked(int32_t packed) {
    if (packed < 0) fail(ERR_ILLEGAL_CALL);
    return Rgb6{sixBits(packed % 256), sixBits((packed / 256) % 256), sixBits(packed / 65536)};
}

void readGamePaletteFile(RecordFile& file, Palette& palette) {
    for (int entry = GAME_PALETTE_FIRST; entry >= GAME_PALETTE_LAST; --entry) {
        Rgb6& c = palette[static_cast<size_t>(entry)];
        c.r = sixBits(readInteger(file));
        c.g = sixBits(readInteger(file));
        c.b = sixBits(readInteger(file));
    }
}

void readBackdropPaletteFile(RecordFile& file, Palette& palette) {
    for (int entry = 0; entry < BACKDROP_ENTRIES; ++entry) {
        const int32_t packed = packedFromReal(readReal(file));
        // The colour is complete before it is assigned, so a refused value leaves the entry whole.
        if (packed != LEAVE_ENTRY) palette[static_cast<size_t>(entry)] = colourOfPacked(packed);
    }
}

void writeGamePaletteFile(RecordFile& file, const Palette& palette) {
    for (int entry = GAME_PALETTE_FIRST; entry >= GAME_PALETTE_LAST; --entry) {
        const Rgb6& c = palette[static_cast<size_t>(entry)];
        writeRecord(file, {Integer{c.r}, Integer{c.g}, Integer{c.b}});
    }
}

// Long is needed because packed colours can pass 32767.
void writeBackdropPaletteFile(RecordFile& file, const Palette& palette) {
    for (int entry = 0; entry < BACKDROP_ENTRIES; ++entry)
        writeRecord(file, {Long{packedColour(palette[static_cast<size_t>(entry)])}});
}
