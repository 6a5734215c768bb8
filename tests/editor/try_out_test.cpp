/*
 * Drives trying out a room from the editor: choosing the player's position by typed digits, saving
 * the room as test.dat and picking the session up afterwards. The tests queue the keys first, call
 * one function, then read the title line, the files in the scratch folder and the position kept in
 * the editor.
 */
#include "editor/try_out.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "platform/pc_state.h"
#include "shared/level_file.h"
#include "shared/record_file.h"

using namespace editor;

namespace {

// A level of one row of two rooms starting in room 1,1 with the player at 40,167.
void writeLevel(const TempDir& folder) {
    // The map is one row of two entries, so its size must equal mapHeight times mapWidth. The
    // empty .keep file is there to make the temp folder exist.
    LevelFile level;
    level.info.mapHeight = 1;
    level.info.mapWidth = 2;
    level.info.playerStartX = 40;
    level.info.playerStartY = 167;
    level.info.startRoomX = 1;
    level.info.startRoomY = 1;
    level.info.roomDir = "rooms\\";
    level.info.firstRoomFile = "room0101.dat";
    level.map = {1, 1};
    RecordFile file = recordFileInMemory();
    writeLevelFile(file, level);
    folder.write("level.dat", file.data);
    folder.write("temp/.keep", "");
}

}  // namespace

TEST(StepTryPosition, MovesInFivesWithinTheGamesLimits) {
    struct Case {
        int x, y;
        char digit;
        int wantX, wantY;
    };
    // A step that would pass a limit lands on it: 3 - 5 is held at 1, 293 + 5 at 295 and 2 - 5 at
    // 0. At y 167 a step down changes nothing, nor does a character that is no direction.
    const Case cases[] = {{40, 167, '2', 40, 167}, {40, 167, '8', 40, 162}, {3, 50, '4', 1, 50},
                          {293, 50, '6', 295, 50},  {10, 2, '8', 10, 0},     {10, 10, 'x', 10, 10}};
    for (const Case& c : cases) {
        int16_t x = int16_t(c.x), y = int16_t(c.y);
        stepTryPosition(x, y, c.digit);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y << " " << c.digit;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y << " " << c.digit;
    }
}

TEST(TryRoom, WithoutALevelSaysSoAndTriesNothing) {
    EditorFixture f;
    f.type(" ");
    tryRoom(*f.editor);
    EXPECT_EQ(f.pc->title.line, "cannot read the level level.dat: File not found");
    EXPECT_FALSE(f.folder.has("test.dat"));
    EXPECT_TRUE(f.allTyped());
}

TEST(TryRoom, EscapeGoesBackWithoutSavingAnything) {
    EditorFixture f;
    writeLevel(f.folder);
    // Two steps right take x from 40 to 50, which the title shows, before Escape drops the try.
    f.type("66\x1b");
    tryRoom(*f.editor);
    EXPECT_FALSE(f.folder.has("test.dat"));
    EXPECT_EQ(f.pc->title.line, "try test.dat as room 1,1 of level.dat: player at 50,167");
    EXPECT_EQ(f.editor->tryX, -1) << "only a try that starts keeps its position";
}

TEST(TryRoom, AGameThatCannotBeStartedLeavesTheRoomSavedAndNoRequestBehind) {
    EditorFixture f;
    writeLevel(f.folder);
    f.editor->room.blocks.at(1) = {-1, 5, 6, 1};
    // 6 moves x to 45, L returns it to 40 and 4 takes it to 35, the position expected in tryX
    // after the failed start.
    f.type("6L4\r ");  // L puts the player back at the level's start
    tryRoom(*f.editor);
    EXPECT_TRUE(f.allTyped());
    EXPECT_NE(f.folder.read("test.dat").find("5,6,1"), std::string::npos);
    EXPECT_FALSE(f.folder.has("temp/tryout"));
    EXPECT_FALSE(f.folder.has("temp/editing"));
    EXPECT_EQ(f.editor->tryX, 35);
    EXPECT_EQ(f.editor->tryY, 167);
}

TEST(ResumeAfterTry, WithoutWordFromTheGameTheEditorStartsAfresh) {
    EditorFixture f;
    f.folder.write("temp/editing", "\"[editing]\"\r\n");
    EXPECT_FALSE(resumeAfterTry(*f.editor));
    // The second call finds this file and removes it even though resuming fails, so it cannot be
    // taken for a fresh answer at a later start.
    f.folder.write("temp/tryback", "\"quit\",1,1,100,0\r\n");  // and a session cut short
    EXPECT_FALSE(resumeAfterTry(*f.editor));
    EXPECT_FALSE(f.folder.has("temp/tryback"));
    EXPECT_EQ(f.pc->title.line, "the room of the try cannot be read back: Input past end of file");
}
