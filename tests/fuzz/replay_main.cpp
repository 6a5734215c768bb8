// Replays seed inputs through a fuzz target built without libFuzzer: each argument is a
// file, a folder (every file in it, recursively) or a pattern ("game/*.wav"). Inputs are
// cut to the fuzzers' length; a finding aborts with its input named.
#include <glob.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size);

namespace {

std::vector<std::string> inputsOf(const std::string& argument) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    if (fs::is_directory(argument, error)) {
        for (const auto& entry : fs::recursive_directory_iterator(argument, error))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
    } else if (argument.find('*') != std::string::npos) {
        glob_t found{};
        if (::glob(argument.c_str(), 0, nullptr, &found) == 0)
            for (size_t i = 0; i < found.gl_pathc; ++i) files.emplace_back(found.gl_pathv[i]);
        ::globfree(&found);
    } else {
        files.push_back(argument);
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int a = 1; a < argc; ++a) {
        for (const std::string& name : inputsOf(argv[a])) {
            std::ifstream in(name, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "%s: cannot be read\n", name.c_str());
                return 1;
            }
            std::stringstream bytes;
            bytes << in.rdbuf();
            std::string input = bytes.str().substr(0, FUZZ_MAX_INPUT);
            std::fprintf(stderr, "%s\n", name.c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
