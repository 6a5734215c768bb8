// The window's title line as a scripted run keeps it: each new line with the frames shown.
#include <gtest/gtest.h>

#include "platform/kit.h"
#include "platform_helpers.h"

namespace {

TEST(TitleLine, EachNewLineGoesToTheFileWithItsFrame) {
    TempDir dir;
    std::string file = (dir.path / "titles.txt").string();
    for (int run = 1; run <= 2; ++run) {
        PcPtr pc = headlessPc(dir, "", {{"BRANNOCH_TITLE", file}});
        kitInit(*pc, 1, 0);
        setTitleLine(*pc, "choosing blocks");
        copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
        copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
        setTitleLine(*pc, "choosing blocks");  // the same line again is no new line
        setTitleLine(*pc, "block 3\tat 40,8\n");
        setTitleLine(*pc, "");
    }
    // A second program appends, as the next one in a chain does.
    const std::string lines = "0 choosing blocks\n2 block 3 at 40,8 \n2 \n";
    EXPECT_EQ(readWholeFile(file), lines + lines);
}

}  // namespace
