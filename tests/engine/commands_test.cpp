#include "engine/commands.h"

#include <gtest/gtest.h>

#include "engine/engine_helpers.h"

namespace {

struct Flags {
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

}  // namespace
