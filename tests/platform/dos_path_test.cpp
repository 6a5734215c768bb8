#include "platform/dos_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "shared/game_dir.h"

namespace {

using Names = std::set<std::string>;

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

// What reading each DOS name gives in a directory holding "HiScore.DAT" (with "a"),
// "char" (with "c"), "Temp/null" (with "n") and an empty folder "pics".
TEST(DosNames, ReadingFindsFilesWhateverTheCase) {
    GameDir dir;
    dir.put("HiScore.DAT", "a");
    dir.put("char", "c");
    dir.put("Temp/null", "n");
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
        {"\\hiscore.dat", "a"},  // the game directory is the drive's root
        {".\\temp\\.\\null", "n"},
        {"temp\\\\null", "n"},
        {"missing.dat", std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"char.x", std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"pics", std::string("error: ") + ERR_FILE_NOT_FOUND},  // a directory is no file
        {"nodir\\char", std::string("error: ") + ERR_PATH_NOT_FOUND},
        {"char\\x", std::string("error: ") + ERR_PATH_NOT_FOUND},  // a file is no directory
        {"C:\\hiscore.dat", std::string("error: ") + ERR_PATH_NOT_FOUND},
        {"", std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"nul", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dir.run([&] { return readDosFile(c.name); }), c.expected) << c.name;
}

TEST(DosNames, DotDotNamesTheParentPlainly) {
    GameDir dir;
    dir.put("Tune", "t");
    std::filesystem::create_directory(dir.path / "game");
    EXPECT_EQ(dir.run([] { return readDosFile("..\\TUNE"); }, "game"), "t");
}

TEST(DosNames, WritingReplacesAnExistingFileUnderItsOwnName) {
    GameDir dir;
    dir.put("hi.dat", "old");
    EXPECT_EQ(dir.run([] {
        writeDosFileAtomically("Hi.Dat", "new");
        return readDosFile("HI.DAT");
    }),
              "new");
    EXPECT_EQ(dir.names(), Names{"hi.dat"});
    EXPECT_EQ(dir.get("hi.dat"), "new");
}

TEST(DosNames, NewFilesKeepTheirCase) {
    GameDir dir;
    std::filesystem::create_directory(dir.path / "temp");
    EXPECT_EQ(dir.run([] {
        writeDosFileAtomically("NewFile.Txt", "1");
        writeDosFileAtomically("TEMP\\null.", "2");
        writeDosFileAtomically("temp\\room0101.dat", "3");
        return std::string();
    }),
              "");
    EXPECT_EQ(dir.names(), (Names{"NewFile.Txt", "temp"}));
    EXPECT_EQ(dir.names("temp"), (Names{"null", "room0101.dat"}));
}

TEST(DosNames, WritingFailures) {
    GameDir dir;
    std::filesystem::create_directory(dir.path / "sub");
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"nodir\\x.dat", ERR_PATH_NOT_FOUND},
        {"C:\\x.dat", ERR_PATH_NOT_FOUND},
        {"temp\\", ERR_PATH_NOT_FOUND},
        {"SUB", ERR_ACCESS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dir.run([&] { return failureOf([&] { writeDosFileAtomically(c.name, "x"); }); }), c.message)
            << c.name;
    EXPECT_EQ(dir.names(), Names{"sub"});
}

TEST(DosNames, ReadOnlyFileIsNotReplaced) {
    GameDir dir;
    dir.put("hi.dat", "old");
    std::filesystem::permissions(dir.path / "hi.dat", std::filesystem::perms::owner_read);
    EXPECT_EQ(dir.run([] { return failureOf([] { writeDosFileAtomically("HI.DAT", "new"); }); }), ERR_ACCESS);
    EXPECT_EQ(dir.get("hi.dat"), "old");
}

TEST(DosNames, NullDeviceSwallowsWrites) {
    GameDir dir;
    EXPECT_EQ(dir.run([] {
        writeDosFileAtomically("NUL.", "x");
        writeDosFileAtomically("nul.txt", "x");
        return readDosFile("nul");
    }),
              "");
    EXPECT_TRUE(dir.names().empty());
}

TEST(DosNames, ExistenceAndHostPaths) {
    GameDir dir;
    dir.put("Level.Dat", "x");
    std::filesystem::create_directory(dir.path / "Pics");
    EXPECT_EQ(dir.run([] {
        std::string seen;
        seen += dosFileExists("level.dat") ? "1" : "0";
        seen += dosFileExists("pics") ? "1" : "0";  // a directory is no file
        seen += dosFileExists("none") ? "1" : "0";
        seen += dosFileExists("none\\x") ? "1" : "0";
        seen += " " + hostPathForRead("LEVEL.DAT") + " " + hostPathForWrite("pics\\New.Bin") + " " +
                hostPathForWrite("NUL");
        return seen;
    }),
              "1000 Level.Dat Pics/New.Bin /dev/null");
}

TEST(DosNames, MakingDirectories) {
    GameDir dir;
    std::filesystem::create_directory(dir.path / "Sound");
    dir.put("file", "x");
    EXPECT_EQ(dir.run([] {
        makeDosDirectory("temp\\");
        makeDosDirectory("TEMP");  // already there
        makeDosDirectory("sound");
        return failureOf([] { makeDosDirectory("none\\deeper"); }) + "|" +
               failureOf([] { makeDosDirectory("FILE"); });
    }),
              std::string(ERR_PATH_NOT_FOUND) + "|" + ERR_ACCESS);
    EXPECT_EQ(dir.names(), (Names{"Sound", "file", "temp"}));
}

TEST(DosNames, TwoHostFilesDifferingInCase) {
    GameDir dir;
    dir.put("a.txt", "lower");
    dir.put("A.TXT", "upper");
    // Every spelling names one of them, the first in name order, whatever the host's
    // listing order; writing replaces that same one.
    EXPECT_EQ(dir.run([] {
        std::string before = readDosFile("a.txt") + " " + readDosFile("A.txt");
        writeDosFileAtomically("a.Txt", "new");
        return before;
    }),
              "upper upper");
    EXPECT_EQ(dir.get("A.TXT"), "new");
    EXPECT_EQ(dir.get("a.txt"), "lower");
}

}  // namespace
