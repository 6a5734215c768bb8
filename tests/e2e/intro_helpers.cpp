/*
 * Starts a program headless with a fixed seed and hands back its exit status and output, and
 * builds one-colour binary images byte by byte.
 */
#include "e2e/intro_helpers.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace intro_e2e {

RunResult runProgram(const TempDir& dir, const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment) {
    std::vector<std::string> env{"BRANNOCH_SEED=11"};
    for (const auto& [k, v] : environment) env.push_back(k + "=" + v);
    ChildRun run = runHeadlessChild(program, program, arguments, dir.path, env);
    RunResult result;
    result.status = run.status;
    result.out = run.out;
    result.err = run.err;
    return result;
}

std::string solidImageFile(int w, int h, int colour) {
    std::string data;
    auto word = [&](int v) {
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>((v >> 8) & 0xFF);
    };
    // The width is stored times eight, low byte first: 16 becomes 128.
    word(w * 8);
    word(h);
    data += std::string(static_cast<size_t>(w * h), static_cast<char>(colour));
    if (data.size() % 2) data += '\0';
    std::string file = "\xFD";
    file += std::string(4, '\0');
    // The length covers the two size words and any padding byte: 16 x 16 gives 4 + 256 = 260,
    // stored as 04 01.
    file += static_cast<char>(data.size() & 0xFF);
    file += static_cast<char>((data.size() >> 8) & 0xFF);
    return file + data;
}

}  // namespace intro_e2e
