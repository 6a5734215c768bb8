/*
 * Checks that a level goes to its record file and comes back unchanged, and what a reader leaves
 * behind when the file ends early. The sample level is written to memory with written and read
 * again from that text. Reading has two stages that share one file position: readLevelItems takes
 * the names and numbers, then readLevelMap takes the cells, whose number depends on the size read
 * before.
 */
#include "shared/level_file.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "shared/record_file.h"

namespace {

std::string written(const LevelFile& level) {
    RecordFile out = recordFileInMemory();
    writeLevelFile(out, level);
    return out.data;
}

LevelFile sample() {
    LevelFile level;
    level.levelText = "The Vaults, again";
    // The map has 2 rows of 3 columns, height first, which is why mapWidth is 3 when a file says
    // "2,3".
    level.info = LevelInfo{2, 3, 40, 167, 250, 1, 2, "gfx\\", "sprites\\", "music\\", "backdrop\\", "rooms\\", "room0102.dat"};
    level.spareNumber = -7;
    level.spareText = "spare";
    level.map = {1, 0, 1, 0, -1, 0};
    return level;
}

TEST(LevelFile, ReadsBackAsItWasWritten) {
    const LevelFile level = sample();
    const std::string text = written(level);
    RecordFile file = recordFileFromData(text);
    EXPECT_EQ(readLevelFile(file), level);
    EXPECT_TRUE(atEnd(file));
    EXPECT_EQ(text,
              "\"The Vaults, again\"\r\n2,3\r\n40,167,250,-7\r\n1,2\r\n\"gfx\\\",\"spare\",\"sprites\\\"\r\n"
              "\"music\\\",\"backdrop\\\",\"rooms\\\"\r\n\"room0102.dat\"\r\n1,0,1\r\n0,-1,0\r\n");
}

TEST(LevelFile, TheMapIsRowAfterRowAndNothingOutsideIt) {
    const LevelFile level = sample();
    EXPECT_EQ(levelMapCell(level, 1, 1), 1);
    EXPECT_EQ(levelMapCell(level, 2, 1), 0);
    EXPECT_EQ(levelMapCell(level, 3, 1), 1);
    // Columns and rows count from 1: cell (2, 2) is index (2 - 1) * 3 + (2 - 1) = 4, which holds
    // -1.
    EXPECT_EQ(levelMapCell(level, 2, 2), -1);
    // One step outside each edge gives 0 instead of a failure.
    for (auto [x, y] : {std::pair{0, 1}, {4, 1}, {1, 3}, {1, 0}}) EXPECT_EQ(levelMapCell(level, x, y), 0) << x << "," << y;
}

// Only the order of the items counts, and a failure leaves the items read before it.
TEST(LevelFile, ItemsAsTheyComeAndWhatAShortFileLeaves) {
    RecordFile spread = recordFileFromData("t\r\n1\r\n1\r\n5\r\n6\r\n7\r\n0\r\n1\r\n1\r\na\\,b,c\\,d\\,e\\,f\\,r.dat\r\n1\r\n");
    LevelFile level = readLevelFile(spread);
    EXPECT_EQ(level.info.playerStartY, 6);
    EXPECT_EQ(level.info.roomDir, "f\\");
    EXPECT_EQ(level.map, std::vector<int16_t>{1});

    RecordFile shortFile = recordFileFromData("\"a level\"\r\n2,3\r\n40\r\n");
    LevelFile partial;
    // This marker shows that the item at which the file ran out keeps its old value.
    partial.info.playerStartY = 99;
    EXPECT_THROW(readLevelItems(shortFile, partial), BasicError);
    EXPECT_EQ(partial.info.mapWidth, 3);
    EXPECT_EQ(partial.info.playerStartX, 40);
    EXPECT_EQ(partial.info.playerStartY, 99);

    // The second row cut after its first cell: the cells read so far are kept.
    const std::string whole = written(sample());
    // The text ends in "0,-1,0" and a line end. Cutting 6 + 1 characters also takes the comma
    // after the first 0, so the second row is a lone "0" and four cells remain.
    RecordFile shortMap = recordFileFromData(whole.substr(0, whole.size() - std::string("-1,0\r\n").size() - 1));
    LevelFile cut;
    readLevelItems(shortMap, cut);
    EXPECT_THROW(readLevelMap(shortMap, cut), BasicError);
    EXPECT_EQ(cut.map, (std::vector<int16_t>{1, 0, 1, 0}));
}

}  // namespace
