#include "platform/dos_kept_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/dos_path.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string readOrFailure(const GameFolder& folder, const std::string& name, size_t maxBytes = MAX_FILE_BYTES) {
    try {
        return readDosFile(folder, name, maxBytes);
    } catch (const BasicError& error) {
        return std::string("error: ") + error.what();
    }
}

// A game folder whose files count as settled: its clock runs a minute ahead, as if the
// files had been made long before.
struct SettledFolder {
    TempDir dir;
    GameFolder folder = dir.folder();
    SettledFolder() {
        folder.faults = std::make_shared<FileFaults>();
        folder.kept->clockAhead = 60;
    }
    // The file operations one read makes.
    long long operationsOf(const std::string& name) {
        const long long before = folder.faults->count;
        readOrFailure(folder, name);
        return folder.faults->count - before;
    }
    bool local() const {
        const int fd = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
        const bool yes = isLocalFileSystem(fd);
        ::close(fd);
        return yes;
    }
};

// Changes another program makes land in a later tick of the file clock than the file's
// first writing; only a settled file is kept, so for the game that is always so.
void nextTick() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

// A settled file read again costs one look at it, the bytes the same; read in a test's
// fresh folder it is not kept at all, so a rewrite at once, in place and of the same
// size, is seen however coarse the file clock.
TEST(KeptFiles, SettledFilesAreReadAgainFromMemoryOnly) {
    SettledFolder f;
    if (!f.local()) GTEST_SKIP() << "the test folder lies on a file system that is never kept";
    f.dir.write("Tiles/B1", "one");
    EXPECT_GE(f.operationsOf("tiles\\b1"), 2);
    EXPECT_EQ(f.operationsOf("TILES\\B1."), 1);
    EXPECT_EQ(readDosFile(f.folder, "tiles\\b1"), "one");
    EXPECT_EQ(f.folder.kept->served, 2);

    TempDir fresh;
    const GameFolder folder = fresh.folder();
    fresh.write("pic.bin", "aaaa");
    ASSERT_EQ(readDosFile(folder, "pic.bin"), "aaaa");
    fresh.write("pic.bin", "bbbb");
    EXPECT_EQ(readDosFile(folder, "pic.bin"), "bbbb");
    EXPECT_EQ(folder.kept->served, 0);
    EXPECT_EQ(folder.kept->bytes, 0u);
}

// Whatever another program (or this one) does to a kept file after it was read, the
// next read gives what the host now holds.
TEST(KeptFiles, EveryChangeIsSeen) {
    struct Case {
        const char* what;
        std::function<void(TempDir&, GameFolder&)> change;
        std::string expected;
    };
    const auto host = [](TempDir& d) { return (d.path / "Tiles" / "b1").string(); };
    const Case cases[] = {
        {"rewritten in place, the same size", [](TempDir& d, GameFolder&) { d.write("Tiles/b1", "two"); }, "two"},
        {"rewritten in place, longer", [](TempDir& d, GameFolder&) { d.write("Tiles/b1", "three"); }, "three"},
        {"rewritten, its times set back",
         [&](TempDir& d, GameFolder&) {
             struct stat old{};
             ::stat(host(d).c_str(), &old);
             d.write("Tiles/b1", "owt");
             const timespec times[2] = {old.st_atim, old.st_mtim};
             ::utimensat(AT_FDCWD, host(d).c_str(), times, 0);
         },
         "owt"},
        {"replaced by another file moved over it",
         [&](TempDir& d, GameFolder&) { fs::rename(d.write("Tiles/new", "two"), host(d)); }, "two"},
        {"rewritten by this program", [](TempDir&, GameFolder& g) { writeDosFileAtomically(g, "tiles\\b1", "two"); },
         "two"},
        {"removed", [&](TempDir& d, GameFolder&) { fs::remove(host(d)); }, std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"removed by this program", [](TempDir&, GameFolder& g) { removeDosFile(g, "tiles\\b1"); },
         std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"replaced by a folder",
         [&](TempDir& d, GameFolder&) {
             fs::remove(host(d));
             fs::create_directory(host(d));
         },
         std::string("error: ") + ERR_FILE_NOT_FOUND},
        {"shadowed by a spelling that comes first", [](TempDir& d, GameFolder&) { d.write("Tiles/B1", "two"); }, "two"},
        {"a link to it turned to another file",
         [&](TempDir& d, GameFolder&) {
             d.write("Tiles/other", "two");
             fs::remove(host(d));
             fs::create_symlink("other", host(d));
         },
         "two"},
    };
    // Each read alone, and each in a hold of its own as a room load makes them, the
    // listings and the open folders kept from one hold to the next.
    for (bool held : {false, true})
        for (const Case& c : cases) {
            SettledFolder f;
            if (!f.local()) GTEST_SKIP() << "the test folder lies on a file system that is never kept";
            const std::string what = std::string(c.what) + (held ? " (held)" : "");
            auto read = [&] {
                std::optional<KeptListings> hold;
                if (held) hold.emplace(f.folder);
                return readOrFailure(f.folder, "tiles\\b1");
            };
            f.dir.write("Tiles/b1", "one");
            ASSERT_EQ(read(), "one");
            const long long before = f.folder.faults->count;
            ASSERT_EQ(read(), "one");
            ASSERT_EQ(f.folder.faults->count - before, 1) << what << ": kept";
            nextTick();
            c.change(f.dir, f.folder);
            EXPECT_EQ(read(), c.expected) << what;
            EXPECT_EQ(read(), c.expected) << what << ", read again";
        }
}

// The look that stands for the open meets a failure as the open would, and the bytes
// kept are not lost by it; a smaller limit than the first read's still holds.
TEST(KeptFiles, FailuresAndLimitsHoldForKeptFiles) {
    SettledFolder f;
    if (!f.local()) GTEST_SKIP() << "the test folder lies on a file system that is never kept";
    f.dir.write("pic.bin", "picture");
    ASSERT_EQ(readDosFile(f.folder, "pic.bin"), "picture");
    *f.folder.faults = FileFaults{1, 0};
    EXPECT_EQ(readOrFailure(f.folder, "pic.bin"), std::string("error: ") + ERR_DEVICE_IO);
    *f.folder.faults = FileFaults{};
    EXPECT_EQ(readOrFailure(f.folder, "pic.bin"), "picture");
    EXPECT_EQ(f.folder.faults->count, 1) << "still kept";
    EXPECT_EQ(readOrFailure(f.folder, "pic.bin", 6), std::string("error: ") + ERR_TOO_LARGE);
}

// Kept contents stay within their bound, the least recently read going first; a file
// larger than one entry may be is read afresh each time.
TEST(KeptFiles, MemoryIsBounded) {
    SettledFolder f;
    if (!f.local()) GTEST_SKIP() << "the test folder lies on a file system that is never kept";
    const std::string block(MAX_KEPT_FILE_BYTES, 'x');
    const int files = static_cast<int>(MAX_KEPT_BYTES / MAX_KEPT_FILE_BYTES) + 1;
    for (int i = 1; i <= files; ++i) f.dir.write("f" + std::to_string(i), block);
    f.dir.write("huge", block + "y");
    for (int i = 1; i <= files; ++i) ASSERT_EQ(readDosFile(f.folder, "f" + std::to_string(i)).size(), block.size());
    EXPECT_LE(f.folder.kept->bytes, MAX_KEPT_BYTES);
    EXPECT_EQ(f.operationsOf("f" + std::to_string(files)), 1) << "the last read is kept";
    EXPECT_GE(f.operationsOf("f1"), 2) << "the first read went";
    EXPECT_GE(f.operationsOf("huge"), 2);
    EXPECT_GE(f.operationsOf("huge"), 2);
}

// Under holds, a settled folder listed once is not listed again while its names stay as
// they were, and is the moment one is added or removed by anyone.
TEST(KeptFiles, SettledListingsOutliveTheirHold) {
    SettledFolder f;
    if (!f.local()) GTEST_SKIP() << "the test folder lies on a file system that is never kept";
    f.dir.write("Tiles/B1", "1");
    f.dir.write("Tiles/B2", "2");
    auto listedFor = [&](const std::function<void()>& reads) {
        const KeptListings hold(f.folder);
        const long long before = directoriesListed(f.folder);
        reads();
        return directoriesListed(f.folder) - before;
    };
    EXPECT_EQ(listedFor([&] { readDosFile(f.folder, "tiles\\b1"); }), 2);  // the game folder and Tiles
    EXPECT_EQ(listedFor([&] { readDosFile(f.folder, "tiles\\b2"); }), 0);
    nextTick();
    f.dir.write("Tiles/b3", "3");
    EXPECT_EQ(listedFor([&] { EXPECT_EQ(readDosFile(f.folder, "TILES\\B3"), "3"); }), 1);
    nextTick();
    fs::remove(f.dir.path / "Tiles" / "B2");
    EXPECT_EQ(listedFor([&] { EXPECT_EQ(readOrFailure(f.folder, "tiles\\b2"), std::string("error: ") + ERR_FILE_NOT_FOUND); }),
              1);
    EXPECT_EQ(listedFor([&] { readDosFile(f.folder, "tiles\\b1"); }), 0);
}

}  // namespace
