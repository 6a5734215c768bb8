/*
 * Checks the typed phrases that switch options and the quit question that also accepts them. The
 * first test hands text straight to applyTypedCommand; the second feeds askQuit a scripted
 * keyboard line and tells quitting by the ProgramEnd it throws. Both read the result from the
 * game's option fields.
 */
#include "engine/commands.h"

#include <gtest/gtest.h>

#include "platform/console.h"

#include "engine/engine_helpers.h"
#include "platform/kit.h"
#include "platform/pc_internal.h"

using namespace engine;

namespace {

struct Flags {
    // Option values are 0 for off and -1 for on, so a wanted 1 would not match.
    int16_t refill, killable, six, five, debug;
    bool operator==(const Flags&) const = default;
};

Flags flagsOf(const Game& g) { return {g.refillEnergy, g.allKillable, g.musicSix, g.musicFive, g.showDebugLine}; }

TEST(TypedCommands, EachPhraseTogglesItsOption) {
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        Flags want;
    };
    // The six and five options exclude each other: switching one on sets the other to 0, whichever
    // came first.
    const Case cases[] = {
        {"mop", {"GRAB A MOP!"}, {-1, 0, 0, 0, 0}},
        {"mop twice", {"GRAB A MOP!", "GRAB A MOP!"}, {0, 0, 0, 0, 0}},
        {"cloves", {"WE ARE CLOVES"}, {0, -1, 0, 0, 0}},
        {"six then five", {"MY COAT IS PURPLE!", "GIVE ME MORE PIE"}, {0, 0, 0, -1, 0}},
        {"five then six", {"GIVE ME MORE PIE", "MY COAT IS PURPLE!"}, {0, 0, -1, 0, 0}},
        {"fox", {"RED FOX RAN"}, {0, 0, 0, 0, -1}},
        {"an extra space does nothing", {"RED FOX  RAN"}, {0, 0, 0, 0, 0}},
        {"lower case is not upper-cased here", {"red fox ran"}, {0, 0, 0, 0, 0}},
        {"an empty line", {""}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        for (const std::string& text : c.typed) applyTypedCommand(*f.game, text);
        EXPECT_EQ(flagsOf(*f.game), c.want);
    }
}

struct AnswerCase {
    const char* typed;
    bool quits;
    int16_t refill;
};

TEST(AskQuit, AnAnswerStartingWithYQuitsAndAnyOtherIsAPhrase) {
    // Only the first character decides quitting, in either case, so a leading space prevents it.
    // The lower-case mop phrase works here although applyTypedCommand wants capitals, while a
    // trailing space still spoils it.
    const AnswerCase cases[] = {
        {"y", true, 0},          {"Yes", true, 0},     {"yellow", true, 0}, {" y", false, 0},
        {"grab a mop!", false, -1}, {"grab a mop! ", false, 0}, {"", false, 0}, {"n", false, 0},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDir dir;
        // Written before the fixture is made, which is given this path as its input script.
        dir.write("input.txt", std::string("line ") + c.typed + "\n");
        GameFixture f((dir.path / "input.txt").string());
        installKeyboard(*f.pc);
        bool quit = false;
        try {
            askQuit(*f.game);
        } catch (const ProgramEnd& end) {
            quit = true;
            EXPECT_EQ(end.status, 0);
        }
        EXPECT_EQ(quit, c.quits);
        EXPECT_EQ(f.game->refillEnergy, c.refill);
        // Holds on both ways out, including when ProgramEnd cut the call short.
        EXPECT_EQ(textColour(*f.pc), 105);
    }
}

}  // namespace
