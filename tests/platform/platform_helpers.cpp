/*
 * Gives tests a controlled environment, either inside the test process or in a forked child. For
 * an in-process PC the variables are set in the test process itself and stay set after the call,
 * so a call begins by clearing a fixed list of them. For a child they are set after the fork and
 * leave the parent untouched; its output goes to two files whose paths travel in RunningChild, and
 * these are read and deleted once the child has been waited for.
 */
#include "platform_helpers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "platform/face.h"
#include "platform/pc_state.h"

PcPtr headlessPc(const TempDir& dir, const std::string& script, const std::map<std::string, std::string>& settings) {
    for (const char* name : {"BRANNOCH_INPUT", "BRANNOCH_RECORD", "BRANNOCH_SHOTS", "BRANNOCH_SHOT_AT", "BRANNOCH_MAX_FRAMES",
                             "BRANNOCH_CHAIN_PLACE", "BRANNOCH_TITLE", "BRANNOCH_FPS", "BRANNOCH_ASPECT", "BLASTER"})
        unsetenv(name);
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    setenv("BRANNOCH_SEED", "1", 1);
    if (!script.empty()) setenv("BRANNOCH_INPUT", dir.write("input.txt", script).c_str(), 1);
    // Applied last, so an entry here replaces a default set above, for example BRANNOCH_SEED.
    for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
    static char program[] = "platform_tests";
    char* argv[] = {program, nullptr};
    return createPcInFolder(dir.folder(), PROGRAM_ENGINE, 1, argv);
}

std::vector<std::string> facesBuilt() {
    std::vector<std::string> faces{headlessFace().name};
    if (const Face* window = windowFace()) faces.push_back(window->name);
    return faces;
}

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

RunningChild startChild(const std::string& program, const std::vector<std::string>& arguments,
                        const std::filesystem::path& directory, const std::map<std::string, std::string>& settings) {
    RunningChild child;
    child.out = directory / ".child-out";
    child.err = directory / ".child-err";
    child.pid = fork();
    if (child.pid == 0) {
        // The output paths are opened after this change of directory, so `directory` has to be
        // absolute, and a relative `program` would be looked up from there.
        if (chdir(directory.c_str()) != 0) _exit(126);
        for (const char* name : {"BRANNOCH_INPUT", "BRANNOCH_RECORD", "BRANNOCH_SHOTS", "BRANNOCH_SHOT_AT",
                                 "BRANNOCH_MAX_FRAMES", "BRANNOCH_CHAIN_PLACE", "BRANNOCH_TITLE"})
            unsetenv(name);
        setenv("BRANNOCH_VIDEO", "headless", 1);
        setenv("BRANNOCH_AUDIO", "none", 1);
        for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
        if (!freopen(child.out.c_str(), "w", stdout) || !freopen(child.err.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv;
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // argv holds pointers into `words`, so `words` must be complete before this loop and stay
        // unchanged until execv.
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit ends the child without running the exit handlers it
        // copied from the test process.
        _exit(127);
    }
    return child;
}

ChildResult finishChild(const RunningChild& child) {
    ChildResult result;
    int status = 0;
    waitpid(child.pid, &status, 0);
    // A death by signal is folded into the same number, as shells do: signal 6 gives 128 + 6 =
    // 134.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readWholeFile(child.out);
    result.err = readWholeFile(child.err);
    std::filesystem::remove(child.out);
    std::filesystem::remove(child.err);
    return result;
}

ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::filesystem::path& directory, const std::map<std::string, std::string>& settings) {
    return finishChild(startChild(program, arguments, directory, settings));
}
