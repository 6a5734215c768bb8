// An author's way with a room: made from nothing in the editor, given an opening, saved
// as a room of the level and tried in the game, which hands back to the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "e2e/game_helpers.h"
#include "shared/record_file.h"
#include "shared/room_file.h"
#include "support/run_child.h"

namespace fs = std::filesystem;

namespace {

std::string keys(char key, int times) { return std::string(static_cast<size_t>(times), key); }

// One picture of each kind, chosen as they come.
const std::string CHOOSE = "type  \\n\ntype  \\n\ntype  \\n\ntype  \\n\ntype  \\n\n";

// A level of two rooms side by side, the second with a blue block to know it by, and the
// editor's pictures with a backdrop and a song.
void writeLevel(const TempDir& dir, int energy = 100) {
    FixtureLevel level;
    level.columns = 2;
    level.energy = energy;
    writeFixtureGame(dir, level);
    writeEditorPictures(dir, true);
    dir.write("rooms/room0201.dat",
              "\"[blocks]\"\r\n1\r\n\"heart\",1\r\n1\r\n150,100,1\r\n"
              "\"[edges]\"\r\n\"left\",1\r\n120,180\r\n\"right\",0\r\n\"up\",0\r\n\"down\",0\r\n");
    dir.copyProgram(BRANNOCH_ENGINE_PATH, "data.dat");
    dir.copyProgram(BRANNOCH_ROOM_PATH, "room");
}

RoomFile readRoom(const TempDir& dir, const std::string& dosName) {
    RecordFile file = openRecordFile(dir.folder(), dosName, RecordMode::READ);
    return readRoomFile(file, FailurePolicy::STOP);
}

template <class Section>
const Section* sectionIn(const RoomFile& room) {
    for (const RoomSection& s : room.sections)
        if (const auto* found = std::get_if<Section>(&s)) return found;
    return nullptr;
}

// The title lines of a run without their frame numbers.
std::vector<std::string> titleTexts(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(RoomBuilding, ARoomMadeFromNothingIsLeftThroughItsOpeningInTheGame) {
    TempDir dir;
    writeLevel(dir);
    // A block at (150, 100), a coin of 250 at (100, 175) on the player's way, a bat that
    // stands at (250, 40) and harms nobody, the backdrop and the song; an opening on the
    // right from y 120 to 180; saved as the level's room 1,1.
    const std::string script = CHOOSE +
                               "type 1\n"
                               "type 2\ntype " + keys('6', 30) + keys('2', 20) + "\\n\ntype \\e\n"
                               "type 3\ntype " + keys('6', 20) + keys('2', 35) + "\\n\nline 250\ntype \\e\n"
                               "type 6\ntype d" + keys('6', 50) + keys('2', 8) + "\\n\n"
                               "line 5\nline 0\nline 0\nline 0\nline 1\nline 0\nline 0\nline 300\nline 199\n"
                               "line 0\nline 0\nline 0\n"
                               "type \\e\n"
                               "type 7\ntype 6 \n"
                               "type 8\ntype 6 \n"
                               "type 0\n"
                               "type 4\ntype 2\nline 120\nline 180\ntype 0\n"
                               "type 5\nline 1\nline 1\ntype 2\n"
                               "type 0\n";
    dir.write("edit.txt", script);
    const ChildRun edited = runHeadlessChild(BRANNOCH_ROOM_PATH, "room", {}, dir.path, {"BRANNOCH_INPUT=edit.txt"});
    ASSERT_EQ(edited.status, 0) << edited.err;

    const RoomFile room = readRoom(dir, "rooms\\room0101.dat");
    const std::string saved = dir.read("rooms/room0101.dat");
    ASSERT_NE(sectionIn<BackdropSection>(room), nullptr) << saved;
    EXPECT_EQ(sectionIn<BackdropSection>(room)->name, "sky");
    EXPECT_EQ(*sectionIn<MusicSection>(room), (MusicSection{"tune", 30}));
    EXPECT_EQ(sectionIn<BlockSection>(room)->objects, (std::vector<PlainObject>{{150, 100, 1}}));
    EXPECT_EQ(sectionIn<CoinSection>(room)->objects, (std::vector<ValuedObject>{{100, 175, 1, 250}}));
    ASSERT_EQ(sectionIn<BaddieSection>(room)->objects.size(), 1u);
    EXPECT_EQ(sectionIn<BaddieSection>(room)->objects[0].startX, 250);
    EXPECT_EQ(*sectionIn<EdgeSection>(room), edgeSectionOf({std::vector<EdgeOpening>{}, {{120, 180}}, {}, {}}));
    EXPECT_EQ(tagOf(room.sections.back()), RoomTag::EDGES) << "the edges come last";

    // The game as a player starts it: walking right along the floor, over the coin and
    // out through the opening into the second room.
    dir.write("play.txt", "@1 press Right\n");
    const ChildRun played = runHeadlessChild(
        BRANNOCH_ENGINE_PATH, "data.dat", {}, dir.path,
        {"BRANNOCH_INPUT=play.txt", "BRANNOCH_TRACE=" + (dir / "trace.txt").string(), "BRANNOCH_MAX_FRAMES=200",
         "BRANNOCH_SHOTS=" + (dir / "shots").string(), "BRANNOCH_SHOT_AT=1,last"});
    ASSERT_EQ(played.status, 0) << played.err;
    const std::vector<std::string> trace = traceLines(dir.read("trace.txt"));
    int paidAt = 0, leftAt = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (!paidAt && traceField(trace[i], "cash") == "250") paidAt = static_cast<int>(i) + 1;
        if (!leftAt && traceField(trace[i], "room") == "2,1") leftAt = static_cast<int>(i) + 1;
    }
    EXPECT_GT(paidAt, 0) << trace.back();
    EXPECT_GT(leftAt, paidAt) << trace.back();
    if (leftAt) {
        EXPECT_EQ(traceField(trace[static_cast<size_t>(leftAt) - 1], "x"), "4");
    }

    const Screenshot first = readScreenshot((dir / "shots" / "1-engine-1.png").string());
    ASSERT_EQ(first.width, 320);
    EXPECT_EQ(first.count(150, 100, 20, 20, RED), 400) << "the block";
    EXPECT_EQ(first.count(100, 175, 10, 10, GREEN), 100) << "the coin";
    EXPECT_EQ(first.count(250, 40, 20, 12, YELLOW), 240) << "the bat";
    EXPECT_GT(first.count(100, 20, 40, 40, CYAN), 1500) << "the backdrop";
    EXPECT_EQ(first.count(319, 125, 1, 50, RED), 50) << "the opening's mark";
    const Screenshot last = readScreenshot((dir / "shots" / "1-engine-last.png").string());
    EXPECT_EQ(last.count(150, 100, 20, 20, BLUE), 400) << "the second room";
}

TEST(RoomTry, TheGamePlaysTheRoomAndHandsItBackAsItWas) {
    struct Case {
        const char* what;
        int energy;
        std::string game;  // the game's part of the script
        std::string ending;
    };
    const Case cases[] = {
        {"Q and y", 100, "@30 press Q\n@31 release Q\nline y\n", "quit in room 1,1, energy 100, cash 0"},
        // With no energy left, one shot ends the game.
        {"game over", 0, "@5 press Space\n", "game over in room 1,1, energy -3, cash 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeLevel(dir, c.energy);
        // A block at (100, 60), the room saved as the level's room 1,1, then tried with
        // the player four steps right of the level's start; back in the editor the room
        // is saved to "test.dat" as it came back.
        const std::string script = "== room\n" + CHOOSE +
                                   "type 1\ntype 2\ntype " + keys('6', 20) + keys('2', 12) + "\\n\\e\ntype 0\n"
                                   "type 5\nline 1\nline 1\ntype 2\n"
                                   "type 6\ntype 6666\\n\n"
                                   "== engine\n" + c.game +
                                   "== room\n"
                                   "type 2\ntype 0\n";
        dir.write("try.txt", script);
        const ChildRun run = runHeadlessChild(
            BRANNOCH_ROOM_PATH, "room", {}, dir.path,
            {"BRANNOCH_INPUT=try.txt", "BRANNOCH_TRACE=" + (dir / "trace.txt").string(),
             "BRANNOCH_TITLE=" + (dir / "titles.txt").string(), "BRANNOCH_SHOTS=" + (dir / "shots").string(),
             "BRANNOCH_SHOT_AT=1,last"});
        ASSERT_EQ(run.status, 0) << run.err;

        // The game played the room from where the author put the player.
        const std::vector<std::string> trace = traceLines(dir.read("trace.txt"));
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front().rfind("frame=1 room=1,1 x=40 y=167 ", 0), 0u) << trace.front();
        const Screenshot played = readScreenshot((dir / "shots" / "2-engine-1.png").string());
        EXPECT_EQ(played.count(100, 60, 20, 20, RED), 400) << "the tried room's block";
        for (const char* shot : {"1-room-last.png", "2-engine-last.png", "3-room-last.png"})
            EXPECT_TRUE(fs::exists(dir / "shots" / shot)) << shot;

        // Back in the editor, the room is the one tried, to the byte.
        EXPECT_EQ(dir.read("test.dat"), dir.read("rooms/room0101.dat"));
        EXPECT_NE(dir.read("test.dat").find("100,60,1"), std::string::npos);
        const std::vector<std::string> titles = titleTexts(dir.read("titles.txt"));
        EXPECT_TRUE(hasLine(titles, "back from trying rooms\\room0101.dat (" + c.ending +
                                        "): 1 block, 0 cash, 0 back, 0 energy, 0 baddies"))
            << dir.read("titles.txt");
        EXPECT_FALSE(dir.has("Hi.Dat"));
        for (const char* file : {"temp/tryout", "temp/tryback", "temp/editing"})
            EXPECT_FALSE(dir.has(file)) << file << " is taken away";
    }
}

TEST(RoomTitle, TheTitleLineSaysWhatIsChosenPlacedAndSaved) {
    TempDir dir;
    writeLevel(dir);
    const std::string script = CHOOSE + "type 1\ntype 2\ntype 6d\\n\\e\ntype 6\ntype d\\e\ntype 0\ntype 2\ntype 0\n";
    dir.write("edit.txt", script);
    const ChildRun run = runHeadlessChild(BRANNOCH_ROOM_PATH, "room", {}, dir.path,
                                          {"BRANNOCH_INPUT=edit.txt", "BRANNOCH_TITLE=" + (dir / "titles.txt").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string expected =
        "0 choosing blocks: 1 of 1 stone, 0 of 5 taken\n"
        "0 choosing blocks: 1 of 1 stone, 1 of 5 taken - took stone\n"
        "0 choosing back items: 1 of 1 bush, 0 of 2 taken\n"
        "0 choosing back items: 1 of 1 bush, 1 of 2 taken - took bush\n"
        "0 choosing cash: 1 of 1 coin, 0 of 5 taken\n"
        "0 choosing cash: 1 of 1 coin, 1 of 5 taken - took coin\n"
        "0 choosing energy items: 1 of 1 heart, 0 of 5 taken\n"
        "0 choosing energy items: 1 of 1 heart, 1 of 5 taken - took heart\n"
        "0 choosing baddies: 1 of 1 bat, 0 of 2 taken\n"
        "0 choosing baddies: 1 of 1 bat, 1 of 2 taken - took bat\n"
        "0 editing test.dat: 0 blocks, 0 cash, 0 back, 0 energy, 0 baddies\n"
        "1 block 1 at 0,0, picture 1 of 1 stone\n"
        "2 block 1 at 5,0, picture 1 of 1 stone\n"
        "4 block 2 at 5,0, picture 1 of 1 stone\n"
        "4 editing test.dat: 1 block, 0 cash, 0 back, 0 energy, 0 baddies\n"
        "5 baddie 1 at 0,0, frame 1 (D or A picks a kind)\n"
        "6 baddie 1 at 0,0, kind 1 of 1 bat, frame 1\n"
        "6 editing test.dat: 1 block, 0 cash, 0 back, 0 energy, 0 baddies\n"
        "6 saved test.dat\n"
        "6 saved test.dat: 1 block, 0 cash, 0 back, 0 energy, 0 baddies\n";
    EXPECT_EQ(dir.read("titles.txt"), expected);
}
