#pragma once
// Runs one of the real programs as a child process, the way a scripted run starts it.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct ChildRun {
    int status = -1;  // the exit status, -1 when the child was killed
    std::string out, err;
};

// Runs program (argv[0] is argv0) in folder: the inherited BRANNOCH_* variables are
// dropped, BRANNOCH_VIDEO=headless and BRANNOCH_AUDIO=none set, then each "NAME=value" of
// environment (a later one replaces an earlier one of the same name). Standard input is
// /dev/null; the child is killed after a minute.
ChildRun runHeadlessChild(const std::string& program, const std::string& argv0,
                          const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                          const std::vector<std::string>& environment);

// The same for a long run watched from outside: killed after `seconds`, and `sample`
// called with the child's process id every `every` milliseconds while it runs.
struct ChildWatch {
    int seconds = 60;
    int every = 20;
    std::function<void(pid_t)> sample;
};
ChildRun runWatchedChild(const std::string& program, const std::string& argv0, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::vector<std::string>& environment,
                         const ChildWatch& watch);
