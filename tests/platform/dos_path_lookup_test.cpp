#include <gtest/gtest.h>

#include <string>

#include "platform/dos_path.h"
#include "support/temp_dir.h"

namespace {

std::string below(const TempDir& dir, const std::string& host) {
    const std::string root = dir.path.string() + "/";
    return host.rfind(root, 0) == 0 ? host.substr(root.size()) : "[" + host + "]";
}

// Host files spelled in several cases: every spelling, the small-letter-free one that
// skips the directory scan included, reaches the first of them in name order.
TEST(DosNameLookup, EverySpellingReachesTheFirstInNameOrder) {
    TempDir dir;
    dir.write("data.TXT", "a");
    dir.write("Data.txt", "b");
    dir.write("DATA.txt", "c");
    dir.write("x1", "lower");
    dir.write("X1", "upper");
    dir.write("Only.Dat", "only");
    std::string seen;
    for (const char* name : {"DATA.TXT", "data.txt", "DaTa.TxT", "Data.txt", "X1", "x1", "ONLY.DAT", "only.dat"})
        seen += readDosFile(dir.folder(), name) + " ";
    EXPECT_EQ(seen + below(dir, hostPathForWrite(dir.folder(), "DATA.TXT")) + " " +
                  below(dir, hostPathForRead(dir.folder(), "ONLY.DAT")),
              "c c c c upper upper only only DATA.txt Only.Dat");
}

// The programs the command processor starts follow the same rule; a program name with
// ".exe" or ".com" also finds the file without it, and only a file that may run counts.
TEST(DosNameLookup, ProgramFilesReachTheFirstInNameOrderToo) {
    TempDir dir;
    dir.writeExecutable("run.me", "lower");
    dir.writeExecutable("RUN.ME", "upper");
    dir.writeExecutable("Tools/Config", "config");
    dir.write("readme.com", "not runnable");
    EXPECT_EQ(below(dir, hostProgramPath(dir.folder(), "run.me")), "RUN.ME");
    EXPECT_EQ(below(dir, hostProgramPath(dir.folder(), "Run.Me")), "RUN.ME");
    EXPECT_EQ(below(dir, hostProgramPath(dir.folder(), "tools\\config.exe")), "Tools/Config");
    EXPECT_EQ(hostProgramPath(dir.folder(), "readme.com"), "");
    EXPECT_EQ(hostProgramPath(dir.folder(), "missing"), "");
}

}  // namespace
