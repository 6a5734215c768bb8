/*
 * Feeds short scripts held in memory to the section reader and checks what lands in the intro's
 * tables and which calls reach the music driver. Sections are found by their tags, in whatever
 * order, but only three tags are read, so an unknown section uses up the reads meant for later
 * ones. The replay tests move the PC's clock with elapse and then run serviceEvents, after which a
 * replay that fell due shows in the call log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "intro/intro.h"
#include "intro/script.h"
#include "intro/intro_helpers.h"
#include "platform/pc.h"

using namespace intro;

namespace {

// BX values of the driver calls. Reading one song with music on gives a single LOAD and fifty
// PLAYs, which is why the tests count to 50.
constexpr int LOAD = 0x0500, PLAY = 0x0501;

const std::vector<std::string> MIDI = {"\"[midi]\"", "\"title\",30"};
// Two blocks with room for three lines each. The last number of a block's record is its own line
// count, 2 and then 1, and that many quoted lines follow it. The quotes keep the comma of "a,b"
// inside one item.
const std::vector<std::string> TEXT = {"\"[text]\"",  "2,3,0",
                                       "0,10,300,199,1,100,110,0,400,2", "\"HELLO\"", "\"a,b\"",
                                       "20,0,151,199,3,90,99,0,800,1", "\"WORLD\""};
// No image files, frame slots up to 4, then two actors. An actor's record opens with x, y, move
// type and starting frame, so the first stands at 10, 20 with move type 8 and frame 1.
const std::vector<std::string> BAD = {"\"[bad]\"", "0,4", "2",
                                      "10,20,8,1,2,0,0,300,180,3,2",
                                      "30,40,7,3,1,0,0,300,180,1,1"};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The members are built in this order because the PC needs the folder and the intro needs the PC.
// The recorder goes on before a test reads its script, so the calls made while reading are caught
// too.
class ScriptTest : public ::testing::Test {
protected:
    TempDir folder;
    PcPtr pc = makeHeadlessPc(folder);
    Intro intro{*pc};
    std::shared_ptr<std::vector<int>> calls = std::make_shared<std::vector<int>>();
    void SetUp() override {
        intro.policy = FailurePolicy::SKIP;
        intro.musicOn = -1;
        recordMusicCalls(*pc, calls);
    }
    void read(const std::vector<std::string>& lines) {
        RecordFile file = scriptFile(lines);
        readIntroSections(intro, file);
    }
    long countOf(int bx) const { return std::count(calls->begin(), calls->end(), bx); }
};

// The counts are asserted before the loops that index by them; a mismatch there ends this helper
// but not the test that called it. Lines are compared from index 0, below the first script line,
// up to maxLines.
void expectSameScript(Intro& a, Intro& b) {
    EXPECT_EQ(a.musicName, b.musicName);
    EXPECT_EQ(a.musicSeconds, b.musicSeconds);
    ASSERT_EQ(a.textCount, b.textCount);
    EXPECT_EQ(a.maxLines, b.maxLines);
    for (int i = 1; i <= a.textCount; ++i) {
        EXPECT_EQ(a.texts.at(i).boxX2, b.texts.at(i).boxX2);
        EXPECT_EQ(a.texts.at(i).lineCount, b.texts.at(i).lineCount);
        for (int j = 0; j <= a.maxLines; ++j) EXPECT_EQ(introLine(a, i, j), introLine(b, i, j));
    }
    ASSERT_EQ(a.actorCount, b.actorCount);
    for (int i = 1; i <= a.actorCount; ++i) {
        EXPECT_EQ(a.actors.at(i).x, b.actors.at(i).x);
        EXPECT_EQ(a.actors.at(i).speed, b.actors.at(i).speed);
        EXPECT_EQ(a.actors.at(i).dir, b.actors.at(i).dir);
    }
    EXPECT_EQ(a.frameImages.lastSlot, b.frameImages.lastSlot);
}

TEST_F(ScriptTest, ReadsEverySectionWithItsValues) {
    read(join({MIDI, TEXT, BAD}));
    EXPECT_EQ(intro.musicName, "title");
    EXPECT_EQ(intro.musicSeconds, 30);
    ASSERT_EQ(intro.textCount, 2);
    EXPECT_EQ(intro.maxLines, 3);
    EXPECT_EQ(introLine(intro, 1, 1), "HELLO");
    EXPECT_EQ(introLine(intro, 1, 2), "a,b");
    // Block 1 gave two lines, so its third place exists but is empty.
    EXPECT_EQ(introLine(intro, 1, 3), "");
    EXPECT_EQ(introLine(intro, 2, 1), "WORLD");
    EXPECT_EQ(intro.texts.at(2).boxX2, 151);
    EXPECT_EQ(intro.texts.at(2).scrollLimit, 800);
    EXPECT_EQ(intro.texts.at(2).scrollCount, 0);
    ASSERT_EQ(intro.actorCount, 2);
    const IntroActor& a = intro.actors.at(1);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 20);
    EXPECT_EQ(a.frame, 1);
    EXPECT_EQ(a.delay, 3);
    EXPECT_EQ(a.speed, 2);
    EXPECT_EQ(intro.frameImages.lastSlot, 4);
    EXPECT_EQ(countOf(LOAD), 1);
    EXPECT_EQ(countOf(PLAY), 50);
}

TEST_F(ScriptTest, SectionsMayComeInAnyOrder) {
    read(join({MIDI, TEXT, BAD}));
    Intro other{*pc};
    other.policy = FailurePolicy::SKIP;
    RecordFile file = scriptFile(join({BAD, MIDI, TEXT}));
    readIntroSections(other, file);
    expectSameScript(intro, other);
}

// The third tag read meets the end of the file, which must not spoil the two sections already
// taken. Without a music section the driver hears nothing.
TEST_F(ScriptTest, TwoSectionsThenTheEndReadsBoth) {
    read(join({TEXT, BAD}));
    EXPECT_EQ(intro.textCount, 2);
    EXPECT_EQ(introLine(intro, 2, 1), "WORLD");
    EXPECT_EQ(intro.actorCount, 2);
    EXPECT_TRUE(calls->empty());
}

TEST_F(ScriptTest, TagsAreCaseSensitiveAndAnUnknownSectionsItemsAreReadAsTags) {
    // "[MIDI]", "title" and 30 use up the three tag reads; the text section is never reached.
    read(join({{"\"[MIDI]\"", "\"title\",30"}, TEXT}));
    EXPECT_EQ(intro.textCount, 0);
    EXPECT_TRUE(calls->empty());
    EXPECT_EQ(intro.musicName, "");
}

TEST_F(ScriptTest, MoveTypesGiveTheStartingDirection) {
    struct Case {
        float moveType, dir;
    };
    // Types 7 and 8 start in directions 1 and 2, and 0 and 9 give 0. A fraction is rounded first,
    // so 5.6 counts as 6.
    const Case cases[] = {{1, 1}, {4, 4}, {6, 6}, {7, 1}, {8, 2}, {0, 0}, {9, 0}, {5.6f, 6}};
    for (const Case& c : cases) {
        Intro fresh{*pc};
        fresh.policy = FailurePolicy::SKIP;
        RecordFile file = scriptFile({"\"[bad]\"", "0,0,1", "1,2," + std::to_string(c.moveType) + ",4,0,0,0,0,0,0,0"});
        readIntroSections(fresh, file);
        ASSERT_EQ(fresh.actorCount, 1);
        EXPECT_EQ(fresh.actors.at(1).dir, c.dir) << c.moveType;
        EXPECT_EQ(fresh.actors.at(1).frame, 4);
        EXPECT_EQ(fresh.actors.at(1).delayCount, 0);
    }
}

TEST_F(ScriptTest, ZeroSecondsPlaysTheSongOnceAndNeverRepeats) {
    read({"\"[midi]\"", "\"title\",0"});
    EXPECT_EQ(countOf(PLAY), 50);
    // Thirty seconds would bring out a replay armed with a zero or very short period.
    elapse(*pc, 30);
    serviceEvents(*pc);
    EXPECT_EQ(countOf(PLAY), 50);
}

TEST_F(ScriptTest, APeriodBelowOneSecondOrNegativeNeverRepeats) {
    // 0.4 rounds to 0, and -0.5 also goes to 0 as its even neighbour; -5 stays negative. None of
    // them may arm a replay.
    for (const char* seconds : {"0.4", "-5", "-0.5"}) {
        PcPtr own = makeHeadlessPc(folder);  // a wrongly armed replay must not outlive its row
        auto ownCalls = std::make_shared<std::vector<int>>();
        recordMusicCalls(*own, ownCalls);
        Intro fresh{*own};
        fresh.policy = FailurePolicy::SKIP;
        fresh.musicOn = -1;
        RecordFile file = scriptFile({"\"[midi]\"", std::string("\"title\",") + seconds});
        readIntroSections(fresh, file);
        elapse(*own, 30);
        serviceEvents(*own);
        EXPECT_EQ(std::count(ownCalls->begin(), ownCalls->end(), PLAY), 50) << seconds;
    }
}

TEST_F(ScriptTest, TheSongIsReplayedOncePerRoundedPeriod) {
    read({"\"[midi]\"", "\"title\",2.5"});  // 2.5 is taken to 2
    // Dropping the fifty opening PLAYs leaves only the replay to count. At 2.1 seconds a period of
    // 2 has run out but one of 2.5 or 3 has not.
    calls->clear();
    elapse(*pc, 2.1);
    serviceEvents(*pc);
    EXPECT_EQ(countOf(PLAY), 1);
    EXPECT_EQ(countOf(LOAD), 0);
}

TEST_F(ScriptTest, MusicOffMakesNoDriverCallButStillArmsTheReplay) {
    intro.musicOn = 0;
    read({"\"[midi]\"", "\"title\",3"});
    EXPECT_TRUE(calls->empty());
    intro.music.musicLoaded = -1;  // the armed replay shows itself once something is loaded
    elapse(*pc, 3.1);
    serviceEvents(*pc);
    EXPECT_EQ(countOf(PLAY), 1);
}

TEST_F(ScriptTest, LinesBeyondMaxLinesAreNotStoredNorConsumed) {
    // The block claims two lines while the section allows one, so only "ONE" is read as text.
    read({"\"[text]\"", "1,1,0", "0,10,300,199,1,100,110,0,400,2", "\"ONE\"", "\"[bad]\"", "0,5,0"});
    EXPECT_EQ(introLine(intro, 1, 1), "ONE");
    EXPECT_THROW(introLine(intro, 1, 2), BasicError);
    // The line not consumed is the next tag, so the actor section is still found.
    EXPECT_EQ(intro.frameImages.lastSlot, 5);
}

TEST_F(ScriptTest, HugeAndNegativeCountsOverAShortFileEndPromptly) {
    // The 30000 blocks are cut to MAX_TEXT_BLOCKS though the file holds a record for just one, and
    // the line that is there is still stored.
    read({"\"[text]\"", "30000,30000,0", "0,10,300,199,1,100,110,0,400,30000", "\"X\"", "\"[bad]\"",
          "32000,1E+30", "\"hero\",1", "-5"});
    EXPECT_EQ(intro.textCount, MAX_TEXT_BLOCKS);
    EXPECT_EQ(introLine(intro, 1, 1), "X");
    EXPECT_EQ(intro.actorCount, 0);
    read({"\"[bad]\"", "0,0,99999"});  // outside 16 bits: no actors
    EXPECT_EQ(intro.actorCount, 0);
}

TEST_F(ScriptTest, MoreFrameSlotsThanTheTableHoldsKeepTheSlotsItHolds) {
    // The actor count and record come right after the file's name and slot, so finding the actor
    // shows that both items were consumed.
    read({"\"[bad]\"", "1,1500", "\"hero\",1500", "1", "1,2,5,3,0,0,0,0,0,0,0"});
    EXPECT_EQ(intro.frameImages.lastSlot, MAX_FRAME_SLOTS);
    EXPECT_EQ(intro.actorCount, 1);  // the file slot past the table was read and dropped
    EXPECT_EQ(intro.actors.at(1).frame, 3);
}

TEST_F(ScriptTest, AMissingScriptLeavesNoTextsAndNoActors) {
    readIntroScript(intro);  // the game folder holds no "Intro.Dat"
    EXPECT_EQ(intro.textCount, 0);
    EXPECT_EQ(intro.actorCount, 0);
}

}  // namespace
