// The demo game as the builder makes it: the same sources give the same bytes, and every
// file the programs open reads back through the programs' own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/dos_path.h"
#include "shared/catalogue_file.h"
#include "shared/high_scores.h"
#include "shared/images.h"
#include "shared/level_file.h"
#include "shared/limits.h"
#include "shared/record_file.h"
#include "shared/room_file.h"
#include "shared/settings.h"
#include "tools/game_builder.h"
#include "tools_helpers.h"

namespace fs = std::filesystem;

namespace {

// Maps each file's path below root to its bytes, read in binary so that line ends count too.
// Directories are left out, so two trees that differ only in an empty directory compare as equal.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(e.path(), root).string()] = bytes.str();
    }
    return files;
}

// Reads a whole record file item by item as text until its end.
int countItems(const GameFolder& folder, const std::string& name) {
    RecordFile f = openRecordFile(folder, name, RecordMode::READ);
    int items = 0;
    // The limit ends the loop even if a read stops moving forward and the end is never reached.
    while (!atEnd(f) && items < 100000) {
        readText(f);
        ++items;
    }
    closeRecordFile(f);
    return items;
}

// The demo is built once and shared by all tests of this fixture, so they must only read from it;
// a test that changes files needs a directory of its own. The pointer is set before the first test
// and cleared after the last, and game() may be called only in between.
struct BuiltGame : testing::Test {
    static inline TempDir* dir = nullptr;
    static void SetUpTestSuite() {
        dir = new TempDir;
        buildDemoInto(dir->path);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static fs::path game() { return dir->path; }
};

}  // namespace

TEST_F(BuiltGame, SameSourcesGiveTheSameBytes) {
    TempDir again;
    buildDemoInto(again.path);
    auto first = filesUnder(game()), second = filesUnder(again.path);
    // Equal counts together with every first name being found in the second build mean that the
    // two sets of names are the same.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        // This must stop the test before second[name] is used, since operator[] would add an empty
        // entry for a missing name.
        ASSERT_TRUE(second.count(name)) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not its whole
        // binary content.
        EXPECT_TRUE(second[name] == bytes) << name << " differs between two builds";
    }
}

TEST_F(BuiltGame, HoldsEveryFileTheProgramsOpen) {
    for (const char* name : {"newpal.dat", "Config.Def", "timer.dat", "hiscore.dat", "Intro.Dat", "level.dat",
                             "files.lib", "readme.txt", "bad.wav", "energy.wav", "cash.wav", "bang.wav",
                             "pics-256/backdrop/8.bin", "sprites/char", "sprites/shot", "sprites/shiny",
                             "music/title.MID", "music/5.MID", "music/6.MID", "rooms/room0101.dat"})
        EXPECT_TRUE(fs::is_regular_file(game() / name)) << name;
    // The byte comparison of two builds sees regular files only, so a missing temp directory would
    // not show there.
    EXPECT_TRUE(fs::is_directory(game() / "temp"));
}

TEST_F(BuiltGame, ImagesAndPicturesLoadIntoTheirTables) {
    // Faults are gathered as text and compared with an empty string at the end, so one run names
    // every image that came out empty.
    std::string result = textOf([&] {
        const GameFolder folder{game().string()};
        std::ostringstream problems;
        auto load = [&](const std::string& name, int slotWords, int lastSlot, int expectFrames) {
            // Each file gets a new table, so frames left by an earlier file cannot hide one that
            // is missing. A frame's first word is its width in bits, so 0 there means that nothing
            // was loaded into the slot.
            SlotTable table = makeSlotTable(slotWords, lastSlot);
            loadImageFile(folder, table, 1, name);
            for (int f = 1; f <= expectFrames; ++f)
                if (slotImage(table, f)[0] == 0) problems << name << " frame " << f << " is empty\n";
        };
        load("sprites\\char.", SLOT_WORDS_SPRITE, 12, 12);
        load("sprites\\shot.", SLOT_WORDS_SMALL, 8, 8);
        load("sprites\\shiny.", SLOT_WORDS_SMALL, 7, 7);
        for (const auto& e : fs::directory_iterator(game() / "gfx")) {
            std::string name = "gfx\\" + e.path().filename().string() + ".";
            std::string bytes = readDosFile(folder, name);
            // The table is sized to fit the file exactly: 7 header bytes, then words of two bytes.
            // A file of 817 bytes gives (817 - 7) / 2 = 405 words.
            int words = static_cast<int>((bytes.size() - 7) / 2);
            load(name, words, 1, 1);
        }
        // The number of frames differs from file to file, so only the first is required; the 20
        // slots leave room for the others.
        for (const auto& e : fs::directory_iterator(game() / "sprites")) load("sprites\\" + e.path().filename().string() + ".", SLOT_WORDS_SPRITE, 20, 1);
        for (const auto& e : fs::directory_iterator(game() / "pics-256/new/bin/ani"))
            load("pics-256\\new\\bin\\ani\\" + e.path().filename().string() + ".", SLOT_WORDS_SPRITE, 20, 1);
        // One 320 x 200 screen is reused for all pictures. Its pixels are not looked at, so this
        // part tests only the loading.
        std::vector<uint8_t> screen(64000, 0);
        loadPicture(folder, "pics-256\\backdrop\\8.bin", screen.data());
        for (const auto& e : fs::directory_iterator(game() / "backdrop"))
            if (e.path().extension() == ".bin") loadPicture(folder, "backdrop\\" + e.path().filename().string(), screen.data());
        return problems.str();
    });
    EXPECT_EQ(result, "");
}

TEST_F(BuiltGame, PalettesHoldSixBitColours) {
    std::string result = textOf([&] {
        const GameFolder folder{game().string()};
        std::ostringstream problems;
        RecordFile f = openRecordFile(folder, "newpal.dat", RecordMode::READ);
        // The file holds entries 82..255, which is 174 records of three colour parts, each from 0
        // to 63.
        for (int i = 0; i < 174 * 3; ++i) {
            int16_t v = readInteger(f);
            if (v < 0 || v > 63) problems << "newpal.dat item " << i << " is " << v << "\n";
        }
        if (!atEnd(f)) problems << "newpal.dat holds more than 174 records\n";
        closeRecordFile(f);
        int palettes = 0;
        for (const auto& e : fs::directory_iterator(game() / "backdrop")) {
            if (e.path().extension() != ".pal") continue;
            ++palettes;
            RecordFile p = openRecordFile(folder, "backdrop\\" + e.path().filename().string(), RecordMode::READ);
            for (int entry = 0; entry <= 82; ++entry) {
                // The three parts are packed into one number, up to 63 * 65536 + 63 * 256 + 63 =
                // 4144959. That is too large for a 16-bit integer, so it is read as a real.
                long c = static_cast<long>(readReal(p));
                // Takes the parts out from the lowest up: 197121 gives 1, then 2, then 3. The top
                // part has no % 256, so anything too large above it is reported as well.
                if (c % 256 > 63 || (c / 256) % 256 > 63 || c / 65536 > 63) problems << e.path() << " entry " << entry << "\n";
            }
            closeRecordFile(p);
        }
        // Without this, a build with no palettes at all would pass, since the loop would find
        // nothing to complain about.
        if (palettes < 3) problems << "only " << palettes << " backdrop palettes\n";
        return problems.str();
    });
    EXPECT_EQ(result, "");
}

TEST_F(BuiltGame, SettingsAndHighScoresReadBack) {
    std::string result = textOf([&] {
        const GameFolder folder{game().string()};
        std::ostringstream out;
        out << readTimerValue(folder) << " ";
        EngineConfig c = readEngineConfig(folder);
        out << c.soundOn << "," << c.musicOn << " " << readIntroMusicOn(folder) << " ";
        auto table = mergeHighScores(folder);
        // Scores start at index 1, so the size is one more than their number, and the loop below
        // starts at 2 to compare each score with the one before. Equal neighbours count as out of
        // order too.
        out << table.size() - 1;
        for (size_t i = 2; i < table.size(); ++i)
            if (!(table[i - 1].score > table[i].score)) out << " not descending at " << i;
        return out.str();
    });
    // In order: the timer value, effects and music of the engine, music of the intro, and the
    // number of scores. -1 means on and 0 means off.
    EXPECT_EQ(result, "20000 -1,-1 -1 10");
}

TEST_F(BuiltGame, RecordFilesReadToTheirEnd) {
    // Level, rooms, the intro script and the catalogue: every item reads, and the level
    // holds its 16 items and the map.
    std::string result = textOf([&] {
        const GameFolder folder{game().string()};
        std::ostringstream out;
        RecordFile level = openRecordFile(folder, "level.dat", RecordMode::READ);
        const LevelFile read = readLevelFile(level);
        int rooms = 0;
        // A cell of 0 is a place on the map without a room: the 4 x 3 map has 12 cells and 9
        // rooms.
        for (int16_t cell : read.map) rooms += cell != 0;
        out << read.info.mapWidth << "x" << read.info.mapHeight << " " << rooms << " rooms" << (atEnd(level) ? "" : " and more");
        // The counts are not used; these calls are here to take every item of each file through
        // the reader.
        for (const auto& e : fs::directory_iterator(game() / "rooms")) countItems(folder, "rooms\\" + e.path().filename().string());
        countItems(folder, "Intro.Dat");
        countItems(folder, "files.lib");
        return out.str();
    });
    EXPECT_EQ(result, "4x3 9 rooms");
}

// The shared readers and writers agree with what the builder wrote: every room, the
// level and the catalogue read and written back give the same bytes.
TEST_F(BuiltGame, EveryFileReadAndWrittenBackGivesTheSameBytes) {
    const GameFolder folder{game().string()};
    // Reads a file with the shared reader and writes it to memory with the matching writer. The
    // check for the end catches data the reader left behind, and the comparison catches anything
    // lost or written in another form.
    auto again = [&](const std::string& dosName, auto readAndWrite) {
        RecordFile in = openRecordFile(folder, dosName, RecordMode::READ);
        RecordFile out = recordFileInMemory();
        readAndWrite(in, out);
        EXPECT_TRUE(atEnd(in)) << dosName;
        EXPECT_EQ(out.data, in.data) << dosName;
    };
    int rooms = 0;
    for (const auto& e : fs::directory_iterator(game() / "rooms")) {
        ++rooms;
        again("rooms\\" + e.path().filename().string(), [](RecordFile& in, RecordFile& out) {
            const RoomFile room = readRoomFile(in, FailurePolicy::STOP);
            EXPECT_EQ(room.sections.size(), 8u);  // every section, "[edges]" too
            writeRoomFile(out, room);
        });
    }
    // Also guards the loop above, which would pass without a single check if the directory were
    // empty.
    EXPECT_EQ(rooms, 9);
    again("level.dat", [](RecordFile& in, RecordFile& out) { writeLevelFile(out, readLevelFile(in)); });
    again("files.lib", [](RecordFile& in, RecordFile& out) { writeCatalogueFile(out, readCatalogueFile(in)); });
}

TEST_F(BuiltGame, CatalogueAndItsTextImagesReadAsTheEditorReadsThem) {
    std::string result = textOf([&] {
        const GameFolder folder{game().string()};
        std::ostringstream problems;
        RecordFile lib = openRecordFile(folder, "files.lib", RecordMode::READ);
        const Catalogue c = readCatalogueFile(lib);
        auto check = [&](const std::string& name, int count) {
            auto words = readTextImageWords(folder, name, count);
            // The size is tested first, so words[0] is not touched when too few words came back.
            // The first word is the image's width and must be above 0.
            if (static_cast<int>(words.size()) != count || words[0] <= 0) problems << name << " reads wrong\n";
        };
        // The lists count from 1. Each name comes with its number, whose meaning depends on the
        // list: frames for a baddie, a period for music, and unused by the other checks.
        auto each = [](const CatalogueList& list, auto f) {
            for (int i = 1; i <= list.count; ++i) f(list.names.at(i), list.numbers.at(i));
        };
        each(c.blockNames, [&](const std::string& n, int) { check(c.tileDir + n, SLOT_WORDS_TILE); });
        each(c.backNames, [&](const std::string& n, int) { check(c.tileDir + n, SLOT_WORDS_BACK); });
        // Coins and energies are opened with a dot added to the name, blocks and backs with the
        // name as listed.
        each(c.coinNames, [&](const std::string& n, int) { check(c.tileDir + n + ".", SLOT_WORDS_SMALL); });
        each(c.energyNames, [&](const std::string& n, int) { check(c.tileDir + n + ".", SLOT_WORDS_TILE); });
        each(c.baddieNames, [&](const std::string& n, int frames) {
            // A baddie file opens with two words, the frame count and one more, so words[2] is the
            // width of the first frame. The frames follow at SLOT_WORDS_SPRITE words each.
            auto words = readTextImageWords(folder, c.spriteDir + n, 2 + frames * SLOT_WORDS_SPRITE);
            if (words[0] != frames || words[2] <= 0) problems << n << " frame count or first frame wrong\n";
        });
        each(c.musicNames, [&](const std::string& n, int period) {
            if (!dosFileExists(folder, c.musicDir + n + ".MID") || period < 2) problems << "music " << n << "\n";
        });
        each(c.backdropNames, [&](const std::string& n, int) {
            if (!dosFileExists(folder, c.backdropDir + n + ".bin") || !dosFileExists(folder, c.backdropDir + n + ".pal"))
                problems << "backdrop " << n << "\n";
        });
        // An empty list would have passed every check above without running one.
        for (const CatalogueList* list : {&c.blockNames, &c.backNames, &c.coinNames, &c.energyNames, &c.baddieNames,
                                          &c.musicNames, &c.backdropNames})
            if (list->count == 0) problems << "a list is empty\n";
        return problems.str();
    });
    EXPECT_EQ(result, "");
}

TEST_F(BuiltGame, SoundEffectsAreShortPcmWaves) {
    for (const char* name : {"bad.wav", "energy.wav", "cash.wav", "bang.wav"}) {
        std::string wav = dir->read(name);
        // Stops here on a short file, because the lines below index into the 44 byte header and
        // subtract its length.
        ASSERT_GT(wav.size(), 44u) << name;
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        // The rate is stored low byte first: 17 and 43 give 17 + 43 * 256 = 11025. The casts keep
        // bytes above 127 from turning negative.
        int rate = static_cast<uint8_t>(wav[24]) | static_cast<uint8_t>(wav[25]) << 8;
        // Dividing bytes by the rate gives seconds only for one channel of 8-bit samples: 5512
        // bytes at 11025 last about half a second.
        double seconds = (wav.size() - 44) / double(rate);
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 1.0) << name;
        int loudest = 0;
        // Samples of 8 bits are unsigned with silence at 128, so the distance from 128 is the
        // loudness.
        for (size_t i = 44; i < wav.size(); ++i) loudest = std::max(loudest, std::abs(static_cast<uint8_t>(wav[i]) - 128));
        EXPECT_GT(loudest, 12) << name << " is nearly silent";  // a tenth of full scale
    }
}

// Uses its own directory and not the shared build, because it overwrites files and builds a second
// time over them.
TEST(GameBuild, KeepsAPlayersScoresAndSettingsOnARebuild) {
    TempDir dir;
    buildGame(contentDir(), dir.path);
    dir.write("hiscore.dat", "1\r\n\"ME\",99\r\n");
    dir.write("Config.Def", "0,0,0\r\n");
    std::string levelBefore = dir.read("level.dat");
    // The level is spoiled on purpose: a builder that left every existing file alone would keep
    // the scores and settings but fail on this one.
    dir.write("level.dat", "stale");
    buildGame(contentDir(), dir.path);
    EXPECT_EQ(dir.read("hiscore.dat"), "1\r\n\"ME\",99\r\n");
    EXPECT_EQ(dir.read("Config.Def"), "0,0,0\r\n");
    EXPECT_EQ(dir.read("level.dat"), levelBefore);
}
