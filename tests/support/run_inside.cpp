/*
 * Runs a check in a forked child, so that the change of directory stays out of the test process,
 * and brings the text back through a pipe.
 */
#include "run_inside.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "platform/error.h"

std::string runInsideDirectory(const std::filesystem::path& dir, const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string result;
        if (::chdir(dir.c_str()) != 0) {
            result = "cannot enter the directory";
        } else {
            try {
                result = check();
            } catch (const std::exception& error) {
                result = std::string("error: ") + error.what();
            }
        }
        // write may take just part of a long result, so the loop goes on from what was accepted.
        size_t done = 0;
        while (done < result.size()) {
            ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The pipe is drained before waitpid: a child with more text than the pipe holds would
    // otherwise block in write while the parent waited for it. The read ends because the parent
    // has closed its own writing end.
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child crashed";
    return result;
}
