// The intro's script checker: the demo's script is sound, and each rule catches its
// fault in a small script.
#include <gtest/gtest.h>

#include <functional>

#include "shared/images.h"
#include "tools/intro_check.h"
#include "tools_helpers.h"

namespace {

// Writes a small intro script and the files it names into a temporary directory, runs the checker
// there and compares the problems it reports. The sections are separate strings, so a test can
// spoil one and leave the others sound. Script holds the text and writeTo puts it on disk;
// problemsOf joins the findings into one string, which is empty when nothing is wrong.
struct Script {
    std::string midi = "\"[midi]\",\"music\\title\",30\r\n";
    // The header allows blocks of up to 2 lines, and the block's tenth number, 2, counts the
    // strings after it. The 1 in fifth place is its style.
    std::string text = "\"[text]\",1,2,0\r\n0,184,320,194,1,201,219,0,400,2,\"one\",\"two\"\r\n";
    // The header gives one frame file, a table of 4 slots, bat loaded from slot 1, and one actor.
    // The actor's 8 is its move type and the 1,1 after it its frames, slots 1 to 2, which the two
    // bat frames just fill.
    std::string bad = "\"[bad]\",1,4,\"bat\",1,1\r\n10,10,8,1,1,0,0,300,0,5,1\r\n";
    int batFrames = 2;

    void writeTo(const TempDir& dir) const {
        dir.write("Intro.Dat", midi + text + bad);
        dir.write("music/title.MID", "MThd");
        dir.write("pics-256/backdrop/8.bin", binaryImageFile(std::vector<uint8_t>(64000, 90)));
        dir.write("pics-256/new/bin/ani/bat",
                binaryFramesFile(std::vector<Picture>(static_cast<size_t>(batFrames), Picture{4, 4, std::vector<uint8_t>(16, 90)}), 1029));
    }
};

std::string problemsOf(const Script& s) {
    TempDir dir;
    s.writeTo(dir);
    std::string all;
    for (const auto& p : checkIntro(dir.path)) all += p + "\n";
    return all;
}

}  // namespace

TEST(IntroCheck, TheDemoScriptIsSound) {
    TempDir dir;
    buildDemoInto(dir.path);
    for (const auto& p : checkIntro(dir.path)) ADD_FAILURE() << p;
}

TEST(IntroCheck, TheFixtureIsSoundInAnyOrder) {
    EXPECT_EQ(problemsOf(Script{}), "");
    Script reordered;
    // Text stays in the middle while the first and last sections change places.
    std::swap(reordered.midi, reordered.bad);
    EXPECT_EQ(problemsOf(reordered), "");
}

TEST(IntroCheck, EachRuleFindsItsFault) {
    struct Case {
        const char* what;
        std::function<void(Script&)> spoil;
        const char* expected;
    };
    // Frame faults follow from the table of 4: five frames from slot 1 would need slot 5. An actor
    // with first frame 1 and span 2 reaches slot 3, while bat fills 1 and 2.
    const Case cases[] = {
        {"the music is missing", [](Script& s) { s.midi = "\"[midi]\",\"music\\other\",30\r\n"; }, "music music\\other.MID is missing"},
        {"a block with more lines than the script allows",
         [](Script& s) { s.text = "\"[text]\",1,1,0\r\n0,184,320,194,1,201,219,0,400,2,\"one\",\"two\"\r\n"; },
         "text block 1 has more lines than the script's 1"},
        {"a text style the intro cannot draw",
         [](Script& s) { s.text = "\"[text]\",1,2,0\r\n0,184,320,194,5,201,219,0,400,1,\"one\"\r\n"; }, "has style 5"},
        {"a frame file longer than the frame table", [](Script& s) { s.batFrames = 5; }, "bat holds 5 frames, more than fit from slot 1"},
        {"a frame file aimed outside the table", [](Script& s) { s.bad = "\"[bad]\",1,4,\"bat\",5,0\r\n"; },
         "bat goes into slot 5, outside the frame table"},
        {"a missing frame file", [](Script& s) { s.bad = "\"[bad]\",1,4,\"owl\",1,0\r\n"; }, "frame file pics-256\\new\\bin\\ani\\owl is missing"},
        {"an actor showing frames nothing was loaded into",
         [](Script& s) { s.bad = "\"[bad]\",1,4,\"bat\",1,1\r\n10,10,8,1,2,0,0,300,0,5,1\r\n"; }, "actor 1 shows frame slot 3"},
        {"an actor with an unknown way of moving",
         [](Script& s) { s.bad = "\"[bad]\",1,4,\"bat\",1,1\r\n10,10,0,1,1,0,0,300,0,5,1\r\n"; }, "actor 1 has move type 0"},
        {"a tag in capitals", [](Script& s) { s.midi = "\"[MIDI]\",\"music\\title\",30\r\n"; }, "'[MIDI]' is none of"},
        {"a section missing", [](Script& s) { s.text = ""; }, "has no [text] section"},
        {"a script cut short", [](Script& s) { s.bad = "\"[bad]\",1,4,\"bat\",1,1\r\n10,10\r\n"; }, "cannot be read to its end"},
    };
    for (const auto& c : cases) {
        Script s;
        c.spoil(s);
        std::string problems = problemsOf(s);
        // A substring is enough, since one spoiled section may cause further problems.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << "; found:\n" << problems;
    }
}
