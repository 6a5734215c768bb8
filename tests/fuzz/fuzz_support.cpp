/*
 * Ends a run on a finding, splits one input into two files, and makes the headless PCs the fuzz
 * targets use. fuzzPc builds a PC on the first call for a program name and hands out the same one
 * afterwards, so what a target changes in it carries over to the next input.
 */
#include "fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/kit.h"

void fuzzFinding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

TwoFiles splitAtNul(std::string_view input) {
    TwoFiles files;
    size_t nul = input.find('\0');
    files.first = std::string(input.substr(0, nul));
    // A NUL at the very end still sets hasSecond, with an empty second file.
    if (nul != std::string_view::npos) {
        files.hasSecond = true;
        files.second = std::string(input.substr(nul + 1));
    }
    return files;
}

namespace {

// The PCs' game folders, removed when the run ends.
struct Folders {
    std::vector<std::string> made;
    ~Folders() {
        std::error_code ignored;
        for (const std::string& folder : made) std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

Pc& fuzzPc(const char* program) {
    // Statics are destroyed in reverse order, so the PCs go before their folders are removed.
    static Folders folders;
    static std::map<std::string, FuzzPc> pcs;
    auto found = pcs.find(program);
    if (found != pcs.end()) return *found->second;
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", "none", 1);
    for (const char* unset : {"BRANNOCH_INPUT", "BRANNOCH_RECORD", "BRANNOCH_TRACE", "BRANNOCH_TITLE", "BRANNOCH_LOG",
                              "BRANNOCH_SHOTS", "BRANNOCH_SHOT_AT", "BRANNOCH_MAX_FRAMES", "BRANNOCH_FAIL_FILE_OP"})
        ::unsetenv(unset);
    char folder[] = "/tmp/brannoch-fuzz-XXXXXX";
    if (!::mkdtemp(folder)) fuzzFinding("no folder for the PC");
    folders.made.push_back(folder);
    char name[] = "fuzz";
    char* argv[] = {name, nullptr};
    FuzzPc pc = createPcInFolder(GameFolder(folder), program, 1, argv);
    if (std::string(program) == PROGRAM_INTRO) kitInit(*pc, 2, 0);
    else kitInit(*pc, 3, 4);
    // The reference is taken before the move; the Pc stays at its address when its unique_ptr
    // moves into the map.
    Pc& made = *pc;
    pcs.emplace(program, std::move(pc));
    return made;
}
