#include "platform/dos_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace {

using Names = std::set<std::string>;

// What reading a name gives: the file's bytes, or "error: <message>".
std::string readOrFailure(const GameFolder& folder, const std::string& name) {
    try {
        return readDosFile(folder, name);
    } catch (const BasicError& error) {
        return std::string("error: ") + error.what();
    }
}

// The host path below the folder, as the test writes it.
std::string below(const TempDir& dir, const std::string& host) {
    const std::string root = dir.path.string() + "/";
    return host.rfind(root, 0) == 0 ? host.substr(root.size()) : host;
}

TEST(DosNames, NullDevice) {
    struct Case {
        const char* name;
        bool isNull;
    };
    const Case cases[] = {
        {"nul", true},      {"NUL", true},   {"Nul.", true},      {"nul.txt", true}, {"temp\\nul", true},
        {"sound/NUL", true}, {"null", false}, {"nul2", false},     {"anul", false},   {"", false},
        {"nul\\x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isNullDevice(c.name), c.isNull) << c.name;
}

// What reading each DOS name gives in a folder holding "HiScore.DAT" (with "a"), "char"
// (with "c"), "Temp/null" (with "n") and an empty folder "pics".
TEST(DosNames, ReadingFindsFilesWhateverTheCase) {
    TempDir dir;
    dir.write("HiScore.DAT", "a");
    dir.write("char", "c");
    dir.write("Temp/null", "n");
    std::filesystem::create_directory(dir.path / "pics");
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"hiscore.dat", "a"},
        {"HISCORE.DAT", "a"},
        {"char.", "c"},
        {"CHAR", "c"},
        {"temp\\null.", "n"},
        {"TEMP/NULL", "n"},
        {".\\temp\\.\\null", "n"},
        {"temp\\\\null", "n"},
        {"missing.dat", std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"char.x", std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"pics", std::string("error: ") + ERR_FILE_NOT_FOUND},  // a directory is no file
        {"nodir\\char", std::string("error: ") + ERR_PATH_NOT_FOUND},
        {"char\\x", std::string("error: ") + ERR_PATH_NOT_FOUND},  // a file is no directory
        {"", std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"nul", ""},
    };
    // The same with the listings kept: each folder listed once answers as the host does.
    for (bool kept : {false, true}) {
        const GameFolder folder = dir.folder();
        std::optional<KeptListings> listings;
        if (kept) listings.emplace(folder);
        for (const Case& c : cases) EXPECT_EQ(readOrFailure(folder, c.name), c.expected) << c.name << (kept ? " (kept)" : "");
    }
}

// A game folder "game" inside the test's folder, with "outside.dat" beside it: every
// name that would leave the game folder is "Path not found" for reading, writing and
// making folders, and nothing beside the game folder is read, written or made; a ".."
// that stays inside the folder still works.
TEST(DosNames, NamesStayInsideTheGameFolder) {
    TempDir dir;
    dir.write("outside.dat", "outside");
    dir.write("game/room0101.dat", "inside");
    dir.write("game/rooms/sub/deep.dat", "deep");
    const GameFolder folder{(dir.path / "game").string()};
    const std::string absolute = (dir.path / "outside.dat").string();
    struct Case {
        std::string name;
        std::string read;  // what reading gives
    };
    const std::string refused = std::string("error: ") + ERR_PATH_NOT_FOUND;
    const Case cases[] = {
        // Climbing out by "..", however it is spelled.
        {"..\\outside.dat", refused},
        {"../outside.dat", refused},
        {"rooms\\..\\..\\outside.dat", refused},
        {"rooms\\sub\\..\\..\\..\\outside.dat", refused},
        {"..\\game\\room0101.dat", refused},
        {"..", refused},
        {"rooms\\..\\..", refused},
        // A drive letter, the drive's root, an absolute host path.
        {"C:outside.dat", refused},
        {"C:\\outside.dat", refused},
        {"c:..\\outside.dat", refused},
        {"\\outside.dat", refused},
        {"/outside.dat", refused},
        {absolute, refused},
        // A component of points alone and a NUL byte name nothing.
        {"...\\outside.dat", refused},
        {std::string("room0101.dat") + '\0' + "x", refused},
        // Staying inside with "..".
        {"rooms\\sub\\..\\..\\room0101.dat", "inside"},
        {"rooms\\..\\room0101.dat", "inside"},
        {"ROOMS\\SUB\\..\\sub\\DEEP.DAT", "deep"},
        {"rooms\\missing\\..\\..\\room0101.dat", refused},  // each folder on the way must be there
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readOrFailure(folder, c.name), c.read) << c.name;
        if (c.read != refused) continue;
        EXPECT_EQ(failureOf([&] { writeDosFileAtomically(folder, c.name, "replaced"); }), ERR_PATH_NOT_FOUND) << c.name;
        EXPECT_EQ(failureOf([&] { hostPathForWrite(folder, c.name); }), ERR_PATH_NOT_FOUND) << c.name;
        EXPECT_EQ(failureOf([&] { makeDosDirectory(folder, c.name); }), ERR_PATH_NOT_FOUND) << c.name;
        EXPECT_FALSE(dosFileExists(folder, c.name)) << c.name;
        EXPECT_EQ(hostProgramPath(folder, c.name), "") << c.name;
    }
    EXPECT_EQ(dir.read("outside.dat"), "outside");
    EXPECT_EQ(dir.names(), (Names{"game", "outside.dat"}));
    EXPECT_EQ(dir.names("game"), (Names{"room0101.dat", "rooms"}));

    // A name that stays inside writes inside.
    writeDosFileAtomically(folder, "rooms\\sub\\..\\new.dat", "new");
    EXPECT_EQ(dir.read("game/rooms/new.dat"), "new");
}

// Players link folders into the game folder on purpose: a link is followed as the host
// follows it, and ".." after it goes back to the game folder, not to where it points.
TEST(DosNames, LinksInsideTheFolderAreFollowed) {
    TempDir dir;
    dir.write("music/song.mid", "song");
    dir.write("game/level.dat", "level");
    std::filesystem::create_directory_symlink(dir.path / "music", dir.path / "game" / "Music");
    const GameFolder folder{(dir.path / "game").string()};
    EXPECT_EQ(readOrFailure(folder, "music\\SONG.MID"), "song");
    EXPECT_EQ(readOrFailure(folder, "music\\..\\level.dat"), "level");
    EXPECT_EQ(readOrFailure(folder, "music\\..\\..\\game\\level.dat"), std::string("error: ") + ERR_PATH_NOT_FOUND);
    writeDosFileAtomically(folder, "music\\new.mid", "new");
    EXPECT_EQ(dir.read("music/new.mid"), "new");
}

TEST(DosNames, WritingReplacesAnExistingFileUnderItsOwnName) {
    TempDir dir;
    dir.write("hi.dat", "old");
    writeDosFileAtomically(dir.folder(), "Hi.Dat", "new");
    EXPECT_EQ(readDosFile(dir.folder(), "HI.DAT"), "new");
    EXPECT_EQ(dir.names(), Names{"hi.dat"});
    EXPECT_EQ(dir.read("hi.dat"), "new");
}

TEST(DosNames, NewFilesKeepTheirCase) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "temp");
    writeDosFileAtomically(dir.folder(), "NewFile.Txt", "1");
    writeDosFileAtomically(dir.folder(), "TEMP\\null.", "2");
    writeDosFileAtomically(dir.folder(), "temp\\room0101.dat", "3");
    EXPECT_EQ(dir.names(), (Names{"NewFile.Txt", "temp"}));
    EXPECT_EQ(dir.names("temp"), (Names{"null", "room0101.dat"}));
}

TEST(DosNames, WritingFailures) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "sub");
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"nodir\\x.dat", ERR_PATH_NOT_FOUND},
        {"C:\\x.dat", ERR_PATH_NOT_FOUND},
        {"temp\\", ERR_PATH_NOT_FOUND},
        {"sub\\..", ERR_PATH_NOT_FOUND},
        {"SUB", ERR_ACCESS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureOf([&] { writeDosFileAtomically(dir.folder(), c.name, "x"); }), c.message) << c.name;
    EXPECT_EQ(dir.names(), Names{"sub"});
}

TEST(DosNames, FailuresNameTheirFile) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "rooms");
    std::filesystem::create_directories(dir.path / "folder");
    dir.write("big.bin", "");
    std::filesystem::resize_file(dir.path / "big.bin", MAX_FILE_BYTES + 1);  // sparse: its size says it
    dir.write("text.dat", "");
    std::filesystem::resize_file(dir.path / "text.dat", MAX_TEXT_FILE_BYTES + 1);
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0666), 0);
    const GameFolder folder = dir.folder();
    struct Case {
        const char* what;
        std::function<void()> operation;
        const char* says;
    };
    const Case cases[] = {
        {"a missing file", [&] { readDosFile(folder, "rooms\\room0302.dat"); }, "File not found: rooms\\room0302.dat"},
        {"a missing folder", [&] { readDosFile(folder, "gone\\room0302.dat"); }, "Path not found: gone\\room0302.dat"},
        {"a name leaving the folder", [&] { readDosFile(folder, "..\\x.dat"); }, "Path not found: ..\\x.dat"},
        {"a file past the limit", [&] { readDosFile(folder, "big.bin"); }, "File too large: big.bin"},
        {"a text file past its limit", [&] { readDosFile(folder, "TEXT.DAT", MAX_TEXT_FILE_BYTES); },
         "File too large: TEXT.DAT"},
        {"a FIFO nobody writes, at once", [&] { readDosFile(folder, "pipe"); }, "File not found: pipe"},
        {"a folder", [&] { readDosFile(folder, "folder"); }, "File not found: folder"},
        {"writing into a missing folder", [&] { writeDosFileAtomically(folder, "nodir\\x.dat", "x"); },
         "Path not found: nodir\\x.dat"},
        {"writing over a folder", [&] { writeDosFileAtomically(folder, "FOLDER", "x"); },
         "Path/File access error: FOLDER"},
        {"a directory where a file is", [&] { makeDosDirectory(folder, "big.bin"); }, "Path/File access error: big.bin"},
    };
    for (const Case& c : cases) EXPECT_EQ(namedFailureOf(c.operation), c.says) << c.what;
}

// The k-th file operation fails, for every k a rewrite makes: the old file stays whole
// and nothing is left pending beside it; a read that fails is never half a file.
TEST(DosNames, AnyFailingOperationLeavesTheOldFileWhole) {
    TempDir dir;
    dir.write("hiscore.dat", "old");
    GameFolder folder = dir.folder();
    folder.faults = std::make_shared<FileFaults>();
    writeDosFileAtomically(folder, "hiscore.dat", "old");
    const long long operations = folder.faults->count;
    ASSERT_GE(operations, 4) << "open, write, sync, rename";
    for (long long k = 1; k <= operations; ++k) {
        *folder.faults = FileFaults{k, 0};
        const std::string failure = failureOf([&] { writeDosFileAtomically(folder, "hiscore.dat", "new"); });
        const std::string now = dir.read("hiscore.dat");
        EXPECT_TRUE(now == "old" || (now == "new" && failure.empty())) << "operation " << k << ": " << now;
        EXPECT_EQ(dir.names(), Names{"hiscore.dat"}) << "operation " << k;
        dir.write("hiscore.dat", "old");
    }
    *folder.faults = FileFaults{};
    readDosFile(folder, "hiscore.dat");
    const long long reads = folder.faults->count;
    ASSERT_GE(reads, 2) << "open, read (a short read is the end)";
    for (long long k = 1; k <= reads + 1; ++k) {
        *folder.faults = FileFaults{k, 0};
        EXPECT_EQ(readOrFailure(folder, "hiscore.dat"), k <= reads ? std::string("error: ") + ERR_DEVICE_IO : "old")
            << "operation " << k;
    }
}

TEST(DosNames, ReadOnlyFileIsNotReplaced) {
    TempDir dir;
    dir.write("hi.dat", "old");
    std::filesystem::permissions(dir.path / "hi.dat", std::filesystem::perms::owner_read);
    EXPECT_EQ(failureOf([&] { writeDosFileAtomically(dir.folder(), "HI.DAT", "new"); }), ERR_ACCESS);
    EXPECT_EQ(dir.read("hi.dat"), "old");
}

TEST(DosNames, NullDeviceSwallowsWrites) {
    TempDir dir;
    writeDosFileAtomically(dir.folder(), "NUL.", "x");
    writeDosFileAtomically(dir.folder(), "nul.txt", "x");
    EXPECT_EQ(readDosFile(dir.folder(), "nul"), "");
    EXPECT_TRUE(dir.names().empty());
}

TEST(DosNames, ExistenceAndHostPaths) {
    TempDir dir;
    dir.write("Level.Dat", "x");
    std::filesystem::create_directory(dir.path / "Pics");
    const GameFolder folder = dir.folder();
    std::string seen;
    seen += dosFileExists(folder, "level.dat") ? "1" : "0";
    seen += dosFileExists(folder, "pics") ? "1" : "0";  // a directory is no file
    seen += dosFileExists(folder, "none") ? "1" : "0";
    seen += dosFileExists(folder, "none\\x") ? "1" : "0";
    EXPECT_EQ(seen, "1000");
    EXPECT_EQ(below(dir, hostPathForRead(folder, "LEVEL.DAT")), "Level.Dat");
    EXPECT_EQ(below(dir, hostPathForWrite(folder, "pics\\New.Bin")), "Pics/New.Bin");
    EXPECT_EQ(hostPathForWrite(folder, "NUL"), "/dev/null");
}

TEST(DosNames, MakingDirectories) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "Sound");
    dir.write("file", "x");
    makeDosDirectory(dir.folder(), "temp\\");
    makeDosDirectory(dir.folder(), "TEMP");  // already there
    makeDosDirectory(dir.folder(), "sound");
    makeDosDirectory(dir.folder(), "sound\\..");  // the game folder itself
    EXPECT_EQ(failureOf([&] { makeDosDirectory(dir.folder(), "none\\deeper"); }), ERR_PATH_NOT_FOUND);
    EXPECT_EQ(failureOf([&] { makeDosDirectory(dir.folder(), "FILE"); }), ERR_ACCESS);
    EXPECT_EQ(dir.names(), (Names{"Sound", "file", "temp"}));
}

TEST(DosNames, TwoHostFilesDifferingInCase) {
    TempDir dir;
    dir.write("a.txt", "lower");
    dir.write("A.TXT", "upper");
    // Every spelling names one of them, the first in name order, whatever the host's
    // listing order; writing replaces that same one.
    EXPECT_EQ(readDosFile(dir.folder(), "a.txt") + " " + readDosFile(dir.folder(), "A.txt"), "upper upper");
    {
        const GameFolder folder = dir.folder();
        const KeptListings listings(folder);
        EXPECT_EQ(readDosFile(folder, "a.txt") + " " + readDosFile(folder, "A.txt"), "upper upper");
    }
    writeDosFileAtomically(dir.folder(), "a.Txt", "new");
    EXPECT_EQ(dir.read("A.TXT"), "new");
    EXPECT_EQ(dir.read("a.txt"), "lower");
}

// A burst of lookups under kept listings reads each host directory once, however many
// names it finds there and whatever their case; without them every lookup lists again.
TEST(KeptListings, EachFolderIsListedOnce) {
    TempDir dir;
    for (const char* name : {"Tiles/B1", "Tiles/b2", "Tiles/b3", "Rooms/Room0101.Dat", "Level.Dat"}) dir.write(name, name);
    const char* names[] = {"tiles\\b1.", "TILES\\B2", "Tiles\\b3", "rooms\\room0101.dat", "level.dat", "tiles\\b1"};
    const GameFolder folder = dir.folder();
    const long long before = directoriesListed(folder);
    for (const char* name : names) readDosFile(folder, name);
    EXPECT_GT(directoriesListed(folder) - before, 6);
    {
        const KeptListings listings(folder);
        const long long start = directoriesListed(folder);
        for (const char* name : names) readDosFile(folder, name);
        EXPECT_EQ(directoriesListed(folder) - start, 3);  // the game folder, Tiles, Rooms
        // A name the listing lacks is looked for afresh.
        EXPECT_EQ(readOrFailure(folder, "tiles\\b4"), std::string("error: ") + ERR_FILE_NOT_FOUND);
        EXPECT_EQ(directoriesListed(folder) - start, 4);
        // A copy of the folder shares them.
        const GameFolder copy = folder;
        for (const char* name : names) readDosFile(copy, name);
        EXPECT_EQ(directoriesListed(folder) - start, 4);
    }
}

// Under kept listings a file made since they were read is found, by this program or
// another, and one this program has removed is gone; a rewritten file keeps its name and
// the listings their use.
TEST(KeptListings, ChangedFilesAreFoundAtOnce) {
    TempDir dir;
    dir.write("Tiles/B1", "1");
    dir.write("Tiles/B2", "2");
    const GameFolder folder = dir.folder();
    const KeptListings listings(folder);
    auto found = [&](const char* name) { return readOrFailure(folder, name); };
    ASSERT_EQ(found("tiles\\b1"), "1");
    ASSERT_EQ(found("tiles\\new.dat"), std::string("error: ") + ERR_FILE_NOT_FOUND);

    const long long start = directoriesListed(folder);
    writeDosFileAtomically(folder, "TILES\\B1", "one");  // rewritten under its own name
    EXPECT_EQ(found("tiles\\b1"), "one");
    EXPECT_EQ(dir.names("Tiles"), (Names{"B1", "B2"}));
    EXPECT_EQ(directoriesListed(folder), start);  // nothing listed anew

    writeDosFileAtomically(folder, "tiles\\New.Dat", "new");
    EXPECT_EQ(found("TILES\\NEW.DAT"), "new");
    removeDosFile(folder, "tiles\\b2");
    EXPECT_EQ(found("tiles\\B2"), std::string("error: ") + ERR_FILE_NOT_FOUND);
    EXPECT_FALSE(dosFileExists(folder, "Tiles\\b2"));
    writeDosFileAtomically(folder, "tiles\\b2", "again");  // under the spelling now given
    EXPECT_EQ(dir.names("Tiles"), (Names{"B1", "New.Dat", "b2"}));
    makeDosDirectory(folder, "Saves\\");
    writeDosFileAtomically(folder, "saves\\s1", "s");
    EXPECT_EQ(found("SAVES\\S1"), "s");
    // A name looked up for writing is made by the caller, as a screenshot is.
    const std::string shot = hostPathForWrite(folder, "Shot1.Png");
    EXPECT_FALSE(dosFileExists(folder, "shot1.png"));
    dir.write("Shot1.Png", "png");
    EXPECT_TRUE(dosFileExists(folder, "SHOT1.PNG"));
    EXPECT_EQ(below(dir, shot), "Shot1.Png");
    // Another program's new file.
    dir.write("Tiles/B9", "9");
    EXPECT_EQ(found("tiles\\b9"), "9");
}

// The listings are dropped when the last hold ends, not before.
TEST(KeptListings, HoldsNest) {
    TempDir dir;
    dir.write("Tiles/B1", "1");
    const GameFolder folder = dir.folder();
    {
        const KeptListings outer(folder);
        { const KeptListings inner(folder); readDosFile(folder, "tiles\\b1"); }
        const long long afterInner = directoriesListed(folder);
        readDosFile(folder, "tiles\\b1");
        EXPECT_EQ(directoriesListed(folder), afterInner);
    }
    const long long afterOuter = directoriesListed(folder);
    readDosFile(folder, "tiles\\b1");
    EXPECT_GT(directoriesListed(folder), afterOuter);
}

// The current directory at start-up is the game folder, and names are found in it.
TEST(DosNames, TheCurrentDirectoryIsTheDefaultFolder) {
    GameFolder here = currentGameFolder();
    EXPECT_EQ(std::filesystem::path(here.host), std::filesystem::current_path());
}

}  // namespace
