// Random palette files. Through the display: "newpal.dat" sets entries 255 down to 82 in
// order until a value cannot be read and leaves every other entry as it was; a backdrop
// ".pal" under SKIP sets the entries its values give and leaves those it cannot (and 83
// up) as they were, as the tools' reader of the same file says. The tools' readers and
// writers: a palette read whole writes and reads back the same.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/display.h"
#include "platform/pc_state.h"
#include "shared/palettes.h"
#include "shared/record_file.h"

namespace {

Palette pattern(int seed) {
    Palette palette{};
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb6{static_cast<uint8_t>((i + seed) % 64), static_cast<uint8_t>((i * 3 + seed) % 64),
                          static_cast<uint8_t>((i * 7 + seed * 5) % 64)};
    return palette;
}

const char* FILE_NAME = "fuzz.pal";

Palette loadedOver(Pc& pc, int seed, bool backdrop, PaletteNumbers numbers) {
    pc.display.palette = pattern(seed);
    try {
        if (backdrop) loadBackdropPalette(pc, FILE_NAME, FailurePolicy::SKIP);
        else loadGamePalette(pc, FILE_NAME, numbers);
    } catch (const BasicError&) {
    }
    return currentPalette(pc);
}

// Entry by entry: kept in both loads, or the same colour from the file in both.
std::vector<bool> keptEntries(const Palette& a, const Palette& b) {
    const Palette oldA = pattern(1), oldB = pattern(2);
    std::vector<bool> kept(256);
    for (size_t i = 0; i < 256; ++i) {
        kept[i] = a[i] == oldA[i] && b[i] == oldB[i];
        require(kept[i] || a[i] == b[i], "an entry is what it was or what the file gave");
    }
    return kept;
}

// Entries first..last are the ones the file holds.
template <class Read, class Write>
void roundTrip(const std::string& data, Read read, Write write, int first, int last) {
    Palette palette = pattern(3);
    RecordFile file = recordFileFromData(data);
    try {
        read(file, palette);
    } catch (const BasicError&) {
        return;
    }
    RecordFile out = recordFileInMemory();
    write(out, palette);
    Palette back = pattern(4);
    RecordFile in = recordFileFromData(out.data);
    try {
        read(in, back);
    } catch (const BasicError&) {
        fuzzFinding("what the writer wrote does not read back");
    }
    const Palette untouched = pattern(4);
    for (int i = 0; i < 256; ++i) {
        const bool held = i >= first && i <= last;
        require(back[static_cast<size_t>(i)] == (held ? palette : untouched)[static_cast<size_t>(i)],
                "a palette written reads back as it was");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    Pc& pc = fuzzPc(PROGRAM_ENGINE);
    const std::string data = inputBytes(bytes, size);
    {
        std::ofstream out(gameFolder(pc).host + "/" + FILE_NAME, std::ios::binary | std::ios::trunc);
        out << data;
    }

    for (PaletteNumbers numbers : {PaletteNumbers::INTEGERS, PaletteNumbers::REALS}) {
        const std::vector<bool> kept =
            keptEntries(loadedOver(pc, 1, false, numbers), loadedOver(pc, 2, false, numbers));
        for (int entry = 0; entry < GAME_PALETTE_LAST; ++entry) require(kept[entry], "entries below 82 are left");
        for (int entry = GAME_PALETTE_FIRST; entry > GAME_PALETTE_LAST; --entry)
            require(!kept[entry] || kept[entry - 1], "entries are set from 255 down, until the first that fails");
    }

    const Palette backdropA = loadedOver(pc, 1, true, PaletteNumbers::REALS);
    const std::vector<bool> kept = keptEntries(backdropA, loadedOver(pc, 2, true, PaletteNumbers::REALS));
    for (int entry = BACKDROP_ENTRIES; entry < 256; ++entry) require(kept[entry], "entries from 83 up are left");
    Palette tools = pattern(1);
    try {
        RecordFile file = recordFileFromData(data);
        readBackdropPaletteFile(file, tools);
        require(tools == backdropA, "the display and the tools read a backdrop palette alike");
    } catch (const BasicError&) {
    }

    roundTrip(data, readGamePaletteFile, writeGamePaletteFile, GAME_PALETTE_LAST, GAME_PALETTE_FIRST);
    roundTrip(data, readBackdropPaletteFile, writeBackdropPaletteFile, 0, BACKDROP_ENTRIES - 1);
    return 0;
}
