// check_level <game dir> [level file]: lists what would spoil the level for a player.
#include <cstdio>

#include "tools/level_check.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: check_level <game dir> [level file]\n");
        return 2;
    }
    auto problems = checkLevel(argv[1], argc > 2 ? argv[2] : "level.dat");
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) return 1;
    std::printf("level is sound\n");
    return 0;
}
