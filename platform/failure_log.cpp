// The failures a program skips, told where a person looks for them: never on the
// program's own screen.
#include <cstdio>
#include <string>

#include "pc.h"
#include "pc_internal.h"
#include "run_output.h"

namespace {

// Standard error names at most this many files; the log takes every failure.
constexpr size_t MOST_FILES_TOLD = 1000;

// One spelling for every way of naming a DOS file.
std::string fileKey(const std::string& dosFile) {
    std::string key;
    for (char c : dosFile) key.push_back(c == '/' ? '\\' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
    return key;
}

}  // namespace

FailurePolicy skipPolicy(Pc& pc) { return FailurePolicy{FailurePolicy::Kind::SKIP, &pc.failures.report}; }

void reportSkippedFailure(Pc& pc, const BasicError& error) {
    const std::string text = failureText(error);
    if (!error.dosFile.empty() && pc.failures.filesTold.size() < MOST_FILES_TOLD &&
        pc.failures.filesTold.insert(fileKey(error.dosFile)).second) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    writeRunOutput(pc, "BRANNOCH_LOG", text + " (" + pc.programName + ", frame " + std::to_string(pc.frames) + ")\n");
}
