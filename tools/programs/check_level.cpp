// check_level <game dir> [level file]: lists what would spoil the level (and the intro's
// script, when the game directory has one) for a player, and warns of what would make it
// hard.
#include <cstdio>

#include "platform/dos_path.h"
#include "tools/intro_check.h"
#include "tools/level_check.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: check_level <game dir> [level file]\n");
        return 2;
    }
    LevelReview review = reviewLevel(argv[1], argc > 2 ? argv[2] : "level.dat");
    auto& problems = review.problems;
    if (dosFileExists(GameFolder{argv[1]}, "Intro.Dat"))
        for (const auto& p : checkIntro(argv[1])) problems.push_back(p);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    // Warnings are for the author to weigh; they do not fail the build.
    for (const auto& w : review.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    if (!problems.empty()) return 1;
    std::printf("level and intro are sound\n");
    return 0;
}
