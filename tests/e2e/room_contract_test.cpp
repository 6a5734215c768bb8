// The contract between the programs: a room the editor places and saves is the room the
// game plays, and a room the level checker passes is one the game shows whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/game_helpers.h"
#include "shared/limits.h"
#include "shared/record_file.h"
#include "shared/room_file.h"
#include "support/run_child.h"
#include "tools/level_check.h"

namespace fs = std::filesystem;

namespace {

std::string keys(char key, int times) { return std::string(static_cast<size_t>(times), key); }

}  // namespace

TEST(RoomContract, ARoomTheEditorPlacesIsTheRoomTheGamePlays) {
    TempDir dir;
    writeFixtureGame(dir);
    writeEditorPictures(dir);
    // One picture of each kind; then a block at (150, 100), the bush at (60, 40), a coin
    // of 250 at (100, 175), an energy item of 40 at (199, 174) (it starts at 4, 4) and a
    // standing bat taking 1 at (250, 150); saved to "test.dat".
    const std::string script = "type  \\n\ntype  \\n\ntype  \\n\ntype  \\n\ntype  \\n\n"
                               "type 1\n"
                               "type 2\ntype " + keys('6', 30) + keys('2', 20) + "\\n\ntype \\e\n"
                               "type 4\ntype " + keys('6', 12) + keys('2', 8) + "\\n\ntype \\e\n"
                               "type 3\ntype " + keys('6', 20) + keys('2', 35) + "\\n\nline 250\ntype \\e\n"
                               "type 5\ntype " + keys('6', 39) + keys('2', 34) + "\\n\nline 40\ntype \\e\n"
                               "type 6\ntype d" + keys('6', 50) + keys('2', 30) + "\\n\n"
                               "line 5\nline 1\nline 0\nline 0\nline 1\nline 0\nline 0\nline 300\nline 199\n"
                               "line 0\nline 0\nline 0\n"
                               "type \\e\ntype 0\ntype 2\ntype 0\n";
    dir.write("edit.txt", script);
    const ChildRun edited = runHeadlessChild(BRANNOCH_ROOM_PATH, "room", {}, dir.path, {"BRANNOCH_INPUT=edit.txt"});
    ASSERT_EQ(edited.status, 0) << edited.err;

    // The saved room becomes the level's only room, given the "[edges]" section the
    // editor does not write.
    RecordFile saved = openRecordFile(dir.folder(), "test.dat", RecordMode::READ);
    RoomFile room = readRoomFile(saved, FailurePolicy::STOP);
    room.sections.push_back(edgeSectionOf({}));
    makeDosDirectory(dir.folder(), "rooms");
    RecordFile placed = openRecordFile(dir.folder(), "rooms\\room0101.dat", RecordMode::WRITE);
    writeRoomFile(placed, room);
    closeRecordFile(placed);

    // The player walks right along the floor (two pixels a frame: a pass's first step is
    // the small one), over the coin and the energy item and into the bat.
    dir.write("play.txt", "@1 press Right\n");
    const ChildRun played = runHeadlessChild(
        BRANNOCH_ENGINE_PATH, "data.dat", {}, dir.path,
        {"BRANNOCH_INPUT=play.txt", "BRANNOCH_TRACE=" + (dir / "trace.txt").string(), "BRANNOCH_MAX_FRAMES=150",
         "BRANNOCH_SHOTS=" + (dir / "shots").string(), "BRANNOCH_SHOT_AT=1"});
    ASSERT_EQ(played.status, 0) << played.err;

    const Screenshot shot = readScreenshot((dir / "shots" / "1-engine-1.png").string());
    ASSERT_EQ(shot.width, 320);
    EXPECT_EQ(shot.count(150, 100, 20, 20, RED), 400) << "the block";
    EXPECT_EQ(shot.count(60, 40, 40, 40, MAGENTA), 1600) << "the bush";
    EXPECT_EQ(shot.count(100, 175, 10, 10, GREEN), 100) << "the coin";
    EXPECT_EQ(shot.count(199, 174, 20, 20, BLUE), 400) << "the energy item";
    EXPECT_EQ(shot.count(250, 150, 20, 12, YELLOW), 240) << "the bat";

    // Taken and touched where they were placed: the coin between x 85 and 103, the
    // energy item between 183 and 208, the bat from 221 on.
    const std::vector<std::string> trace = traceLines(dir.read("trace.txt"));
    ASSERT_EQ(trace.size(), 150u);
    int paidAt = -1, fedAt = -1, hurtAt = -1;
    for (const std::string& line : trace) {
        const int x = std::stoi(traceField(line, "x"));
        if (paidAt < 0 && traceField(line, "cash") == "250") paidAt = x;
        if (fedAt < 0 && traceField(line, "energy") == "140") fedAt = x;
        if (hurtAt < 0 && std::stoi(traceField(line, "energy")) < 140 && fedAt >= 0) hurtAt = x;
    }
    const std::string seen = dir.read("test.dat") + trace.back();
    EXPECT_GT(paidAt, 84) << seen;
    EXPECT_LT(paidAt, 110);
    EXPECT_GT(fedAt, 182) << seen;
    EXPECT_LT(fedAt, 215);
    EXPECT_GT(hurtAt, 220);
    EXPECT_LT(hurtAt, 228);
}

// As many back items and baddies as the editor writes, and a back image far larger than
// the old 11-word slots: the checker passes the level, and the game draws all of it.
TEST(RoomContract, TheCheckerAndTheGameAgreeOnAFullRoom) {
    TempDir dir;
    writeFixtureGame(dir);
    dir.write("tiles/bush", binaryImage({solidPicture(40, 40, MAGENTA)}, SLOT_WORDS_BACK));
    dir.write("sprites/bat", binaryImage({solidPicture(10, 8, YELLOW)}, SLOT_WORDS_SPRITE));
    BackSection back;
    back.images = {{"bush", 1}};
    for (int i = 0; i < MAX_BACK_ITEMS; ++i)
        back.objects.push_back({static_cast<int16_t>(i % 5 * 60), static_cast<int16_t>(i / 5 * 40), 1});
    back.count = MAX_BACK_ITEMS;
    BaddieSection baddies;
    baddies.images = {{"bat", 1}};
    for (int i = 0; i < MAX_BADDIES; ++i)
        baddies.objects.push_back(BaddieRecord{static_cast<int16_t>(i % 10 * 30 + 5), static_cast<int16_t>(i / 10 * 12 + 60),
                                               MOVE_STANDING, 0, 0, 0, 1, 0, 0, 0, 319, 199, BAD_TAKES_ENERGY, 0, 0});
    baddies.count = MAX_BADDIES;
    RoomFile room;
    room.sections = {BackdropSection{}, BlockSection{}, CoinSection{}, EnergySection{}, back, baddies, edgeSectionOf({})};
    makeDosDirectory(dir.folder(), "rooms");
    RecordFile file = openRecordFile(dir.folder(), "rooms\\room0101.dat", RecordMode::WRITE);
    writeRoomFile(file, room);
    closeRecordFile(file);

    for (const std::string& problem : checkLevel(dir.path)) ADD_FAILURE() << problem;

    const ChildRun played = runHeadlessChild(
        BRANNOCH_ENGINE_PATH, "data.dat", {}, dir.path,
        {"BRANNOCH_MAX_FRAMES=2", "BRANNOCH_SHOTS=" + (dir / "shots").string(), "BRANNOCH_SHOT_AT=2"});
    ASSERT_EQ(played.status, 0) << played.err;
    const Screenshot shot = readScreenshot((dir / "shots" / "1-engine-2.png").string());
    ASSERT_EQ(shot.width, 320);
    int bushes = 0, bats = 0;
    for (const auto& o : back.objects) bushes += shot.count(o.x, o.y, 40, 40, MAGENTA) > 0;
    for (const auto& b : baddies.objects) bats += shot.count(b.startX, b.startY, 10, 8, YELLOW) == 80;
    EXPECT_EQ(bushes, MAX_BACK_ITEMS);
    EXPECT_EQ(bats, MAX_BADDIES);
    EXPECT_EQ(shot.count(back.objects.back().x, back.objects.back().y, 40, 40, MAGENTA), 1600) << "the last bush, whole";
}
