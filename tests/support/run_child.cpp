/*
 * Starts a program in a given folder with fork and execve, and collects its exit status and
 * output. The environment and argument arrays are built before the fork, which leaves the child
 * little but system calls to make before it becomes the program. Output goes to two files in the
 * folder rather than to pipes, so a child that prints a lot cannot block while the parent polls.
 * The files are read and removed once the child has been reaped; their names are fixed, so two
 * runs must not share a folder at the same time.
 */
#include "run_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A file that was never made reads as "", and the error_code form of remove keeps its absence from
// throwing.
std::string takeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::error_code ignored;
    fs::remove(path, ignored);
    return text.str();
}

void setEntry(std::vector<std::string>& env, const std::string& entry) {
    // The '=' is part of the prefix, so setting "A=1" replaces "A=0" but leaves "AB=0" alone. The
    // entry must contain an '='.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(entry);
}

}  // namespace

ChildRun runHeadlessChild(const std::string& program, const std::string& argv0,
                          const std::vector<std::string>& arguments, const fs::path& folder,
                          const std::vector<std::string>& environment) {
    return runWatchedChild(program, argv0, arguments, folder, environment, ChildWatch{});
}

ChildRun runWatchedChild(const std::string& program, const std::string& argv0, const std::vector<std::string>& arguments,
                         const fs::path& folder, const std::vector<std::string>& environment, const ChildWatch& watch) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("BRANNOCH_", 0) != 0) env.push_back(*e);
    setEntry(env, "BRANNOCH_VIDEO=headless");
    setEntry(env, "BRANNOCH_AUDIO=none");
    for (const std::string& entry : environment) setEntry(env, entry);
    // These pointers lead into the strings of env, so env must not grow or change from here until
    // execve; the same holds for words and argv.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{argv0};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    const fs::path outPath = folder / ".child-stdout", errPath = folder / ".child-stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Status 126 means the folder or the streams could not be set up, 127 that execve failed.
        // _exit skips the exit handlers and stdio buffers copied from the test process.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::dup2(in, 0) < 0)
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(watch.seconds);
    auto nextSample = start;
    // With WNOHANG, waitpid gives 0 while the child runs. The child is not yet reaped inside the
    // loop, so pid still belongs to it when sample is called.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        if (watch.sample && now >= nextSample) {
            watch.sample(pid);
            nextSample = now + std::chrono::milliseconds(watch.every);
        }
        // The pause is 1 or 2 ms: every = 20 gives 2, every = 1 or 0 gives 1. A long sampling
        // interval therefore does not delay noticing the exit.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(2, std::max(1, watch.every))));
    }
    ChildRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = takeFile(outPath);
    run.err = takeFile(errPath);
    return run;
}
