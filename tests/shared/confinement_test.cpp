// Every reader and writer of the formats takes its names inside the game folder: a name
// that would leave it reads and writes nothing, and one that stays inside with ".."
// works.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "shared/images.h"
#include "shared/palettes.h"
#include "shared/record_file.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The same files beside the game folder ("outside/") and inside it ("game/inside/").
void writeFiles(const TempDir& dir, const std::string& under) {
    dir.write(under + "/record.dat", "\"found\"\r\n");
    // The 2 by 2 picture becomes words that start with 16, its width in bits at 8 bits a pixel.
    // The text image below spells out the same words: 16, 2 rows, then 1799 = 7 + 7 * 256 for each
    // row of two pixels.
    dir.write(under + "/image", binaryImageFile(wordBytes(spriteImageWords(Picture{2, 2, {7, 7, 7, 7}}))));
    dir.write(under + "/picture.bin", binaryImageFile(std::vector<uint8_t>(PICTURE_BYTES, 9)));
    dir.write(under + "/words", "16,2,1799,1799\r\n");
    std::string game;
    // Every line holds the same colour, so the check does not depend on which line ends up in
    // which palette entry.
    for (int i = 0; i < 174; ++i) game += "1,2,3\r\n";
    dir.write(under + "/newpal.dat", game);
    std::string backdrop;
    for (int i = 0; i < 83; ++i) backdrop += "197121\r\n";  // 1 + 2 * 256 + 3 * 65536
    dir.write(under + "/back.pal", backdrop);
    dir.write(under + "/sound.wav", wavFile({}, pcm16({10000, 10000})));
}

// A reader proves that it used the file by finding a value written by writeFiles, so merely
// returning without an error does not count.
struct Reader {
    const char* what;
    // Reads the file of that stem through the reader on a PC whose game folder is
    // "game"; true when it found and used it.
    std::function<bool(Pc&, const std::string& prefix)> reads;
};

bool readsRecord(Pc& pc, const std::string& p) {
    RecordFile file = openRecordFile(gameFolder(pc), p + "record.dat", RecordMode::READ);
    return readText(file) == "found";
}

bool loadsImage(Pc& pc, const std::string& p) {
    SlotTable table = makeSlotTable(SLOT_WORDS_TILE, 1);
    // The name ends in a dot and still has to find the file "image", which has no extension.
    loadImageFile(gameFolder(pc), table, 1, p + "image.");
    return slotImage(table, 1)[0] == 16;
}

bool loadsPicture(Pc& pc, const std::string& p) {
    // The buffer starts as zeros, so a 9 in it can only have come from the file.
    std::vector<uint8_t> screen(PICTURE_BYTES, 0);
    loadPicture(gameFolder(pc), p + "picture.bin", screen.data());
    return screen[0] == 9;
}

bool readsWords(Pc& pc, const std::string& p) { return readTextImageWords(gameFolder(pc), p + "words", 4)[0] == 16; }

bool setsGamePalette(Pc& pc, const std::string& p) {
    loadGamePalette(pc, p + "newpal.dat", PaletteNumbers::INTEGERS);
    return currentPalette(pc)[255] == Rgb6{1, 2, 3};
}

bool setsBackdropPalette(Pc& pc, const std::string& p) {
    loadBackdropPalette(pc, p + "back.pal", FailurePolicy::STOP);
    return currentPalette(pc)[0] == Rgb6{1, 2, 3};
}

bool loadsSound(Pc& pc, const std::string& p) {
    // The kit is set up before the sound is loaded; a result of 0 is what counts as loaded.
    kitInit(pc, 0, 1);
    return loadSound(pc, 1, p + "sound.wav") == 0;
}

// A new reader needs a row here to be tried with all the names in the test below.
const Reader READERS[] = {
    {"record file", readsRecord},     {"binary image", loadsImage},         {"full-screen picture", loadsPicture},
    {"text image", readsWords},       {"game palette", setsGamePalette},    {"backdrop palette", setsBackdropPalette},
    {"sound effect", loadsSound},
};

std::unique_ptr<Pc, void (*)(Pc*)> pcIn(const TempDir& dir) {
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", "none", 1);
    ::unsetenv("BRANNOCH_INPUT");
    ::unsetenv("BLASTER");
    char name[] = "confinement";
    char* argv[] = {name, nullptr};
    // The game folder is "game" inside the temporary directory, which makes "outside" its
    // neighbour, one ".." away.
    auto pc = createPcInFolder(GameFolder{(dir / "game").string()}, PROGRAM_ENGINE, 1, argv);
    setGraphicsMode(*pc);
    return pc;
}

// Whether the read found its file; a failure counts as not found.
bool found(const Reader& reader, Pc& pc, const std::string& prefix) {
    // A reader may refuse a name by throwing BasicError or by leaving its target without the
    // expected value; both come out as false. An exception of another type is not caught and fails
    // the test.
    try {
        return reader.reads(pc, prefix);
    } catch (const BasicError&) {
        return false;
    }
}

}  // namespace

TEST(Confinement, EveryReaderKeepsToTheGameFolder) {
    TempDir dir;
    // The same files lie in both places, so a climbing name leads to a file that really exists,
    // and "not found" means the name was refused. The two names that stay inside show that the
    // reader itself works.
    writeFiles(dir, "outside");
    writeFiles(dir, "game/inside");
    struct Name {
        const char* what;
        std::string prefix;
        bool inside;
    };
    // Traced from the game folder, "inside\..\..\outside\" goes into inside, back to game, then
    // out to its parent and into outside. "INSIDE\" must match the folder "inside", since case
    // does not count in these names.
    const Name names[] = {
        {"climbing out by ..", "..\\outside\\", false},
        {"climbing out through a folder", "inside\\..\\..\\outside\\", false},
        {"a drive letter", "C:..\\outside\\", false},
        {"a drive's root", "C:\\outside\\", false},
        {"the root of the drive", "\\..\\outside\\", false},
        {"an absolute host path", (dir / "outside").string() + "/", false},
        {"staying inside with ..", "inside\\..\\inside\\", true},
        {"plainly inside", "INSIDE\\", true},
    };
    for (const Reader& reader : READERS)
        for (const Name& name : names) {
            // A new PC for each pair keeps a palette set by one read from making the next one look
            // successful.
            auto pc = pcIn(dir);
            EXPECT_EQ(found(reader, *pc, name.prefix), name.inside) << reader.what << ", " << name.what;
        }
}

TEST(Confinement, NothingIsWrittenOrMadeOutsideTheGameFolder) {
    TempDir dir;
    // This creates the folder "inside", which some of the names below pass through.
    dir.write("game/inside/.keep", "");
    dir.write("outside.dat", "mine");
    const GameFolder folder{(dir / "game").string()};
    // The first four names aim at the file that is already there, the last two at names that do
    // not exist yet. Each is tried both as a file to write and as a directory to make.
    const std::string names[] = {"..\\outside.dat", "inside\\..\\..\\outside.dat", "C:..\\outside.dat",
                                 (dir / "outside.dat").string(), "..\\new.dat", "..\\newdir"};
    for (const std::string& name : names) {
        EXPECT_EQ(failureOf([&] {
                      RecordFile file = openRecordFile(folder, name, RecordMode::WRITE);
                      writeRecord(file, {std::string("replaced")});
                      closeRecordFile(file);
                  }),
                  ERR_PATH_NOT_FOUND)
            << name;
        EXPECT_EQ(failureOf([&] { makeDosDirectory(folder, name); }), ERR_PATH_NOT_FOUND) << name;
    }
    EXPECT_EQ(dir.read("outside.dat"), "mine");
    // The exact set of names shows that neither "new.dat" nor "newdir" was made beside the game
    // folder.
    EXPECT_EQ(dir.names(), (std::set<std::string>{"game", "outside.dat"}));

    // The counterpart: a name with ".." that ends inside the folder is written, here as "kept.dat"
    // in the game folder itself.
    RecordFile kept = openRecordFile(folder, "inside\\..\\kept.dat", RecordMode::WRITE);
    writeRecord(kept, {std::string("inside")});
    closeRecordFile(kept);
    EXPECT_EQ(dir.read("game/kept.dat"), "\"inside\"\r\n");
}
