// A level must never touch anything outside its game folder, whatever it names.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/game_helpers.h"
#include "shared/record_file.h"
#include "shared/room_file.h"
#include "support/run_child.h"

namespace fs = std::filesystem;

namespace {

void writeRoom(const GameFolder& folder, const std::string& dosName, const std::array<std::vector<EdgeOpening>, 4>& edges) {
    RoomFile room;
    room.sections = {BlockSection{}, edgeSectionOf(edges)};
    RecordFile file = openRecordFile(folder, dosName, RecordMode::WRITE);
    writeRoomFile(file, room);
    closeRecordFile(file);
}

}  // namespace

// A level whose room folder is "rooms\sub\" and whose first room is "..\..\outside.dat":
// the first room is read from inside the game folder, but leaving it would write its
// state to "temp\..\..\outside.dat", beside the game folder. That write is refused,
// the file beside the folder stays as it was, and the game goes on into the next room.
TEST(Confinement, ALevelCannotReplaceAFileBesideTheGameFolder) {
    TempDir dir;
    dir.write("outside.dat", "a file of the player's own\r\n");
    const fs::file_time_type before = fs::last_write_time(dir / "outside.dat");
    FixtureLevel level;
    level.folder = "game";
    level.columns = 2;
    level.startX = 280;
    level.roomDir = "rooms\\sub\\";
    level.firstRoom = "..\\..\\outside.dat";
    writeFixtureGame(dir, level);
    const GameFolder game{(dir / "game").string()};
    makeDosDirectory(game, "rooms");
    makeDosDirectory(game, "rooms\\sub");
    writeRoom(game, "outside.dat", {std::vector<EdgeOpening>{}, {{0, 199}}, {}, {}});
    writeRoom(game, "rooms\\sub\\room0201.dat", {std::vector<EdgeOpening>{{0, 199}}, {}, {}, {}});
    dir.write("game/play.txt", "@1 press Right\n");

    const ChildRun run = runHeadlessChild(BRANNOCH_ENGINE_PATH, "data.dat", {}, dir / "game",
                                          {"BRANNOCH_INPUT=play.txt", "BRANNOCH_TRACE=trace.txt", "BRANNOCH_MAX_FRAMES=20"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("outside.dat"), "a file of the player's own\r\n");
    EXPECT_EQ(fs::last_write_time(dir / "outside.dat"), before);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"game", "outside.dat"}));
    EXPECT_FALSE(dir.has("game/temp/outside.dat"));

    const std::vector<std::string> trace = traceLines(dir.read("game/trace.txt"));
    ASSERT_EQ(trace.size(), 20u);
    EXPECT_EQ(traceField(trace.front(), "room"), "1,1");
    EXPECT_EQ(traceField(trace.back(), "room"), "2,1") << "the game went on into the next room";
}
