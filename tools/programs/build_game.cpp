// build_game <content dir> <game dir> [--all]: builds the demo game's data files.
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/game_builder.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: build_game <content dir> <game dir> [--all]\n");
        return 2;
    }
    BuildOptions options;
    // Only the third argument is compared, so another word in that place leaves the option off and
    // raises no error.
    options.overwritePlayerFiles = argc > 3 && std::strcmp(argv[3], "--all") == 0;
    try {
        auto files = buildGame(argv[1], argv[2], options);
        std::printf("%zu files written to %s\n", files.size(), argv[2]);
    } catch (const std::exception& e) {
        // A build that throws ends with 1, while wrong usage ends with 2.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
