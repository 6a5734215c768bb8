#include <gtest/gtest.h>

#include <string>

#include "platform/dos_path.h"
#include "platform/pc_internal.h"
#include "shared/game_dir.h"

namespace {

// Host files spelled in several cases: every spelling, the small-letter-free one that
// skips the directory scan included, reaches the first of them in name order.
TEST(DosNameLookup, EverySpellingReachesTheFirstInNameOrder) {
    GameDir dir;
    dir.put("data.TXT", "a");
    dir.put("Data.txt", "b");
    dir.put("DATA.txt", "c");
    dir.put("x1", "lower");
    dir.put("X1", "upper");
    dir.put("Only.Dat", "only");
    EXPECT_EQ(dir.run([] {
        std::string seen;
        for (const char* name : {"DATA.TXT", "data.txt", "DaTa.TxT", "Data.txt", "X1", "x1", "ONLY.DAT", "only.dat"})
            seen += readDosFile(name) + " ";
        return seen + hostPathForWrite("DATA.TXT") + " " + hostPathForRead("ONLY.DAT");
    }),
              "c c c c upper upper only only DATA.txt Only.Dat");
}

// The names the command processor types and the programs it starts follow the same rule.
TEST(DosNameLookup, CommandFilesReachTheFirstInNameOrderToo) {
    GameDir dir;
    dir.put("read.me", "lower");
    dir.put("READ.ME", "upper");
    dir.put("Docs/Guide.Txt", "guide");
    EXPECT_EQ(dir.run([] {
        return findGameFile("read.me") + " " + findGameFile("Read.Me") + " " + findGameFile("docs\\guide.txt") + " [" +
               findGameFile("missing") + "]";
    }),
              "READ.ME READ.ME Docs/Guide.Txt []");
}

}  // namespace
