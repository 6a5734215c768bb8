/*
 * Makes fixture files and the demo game for the tests, runs a program while capturing what it
 * prints, and measures the loudness of a WAV file. The fixture functions pass the work to the
 * shared writers and return the resulting data. runProgram forks, reads the child's output to its
 * end and only then collects its exit status.
 */
#include "tools_helpers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/error.h"
#include "shared/palettes.h"
#include "tools/converters.h"
#include "tools/game_builder.h"
#include "tools/source_text.h"

namespace fs = std::filesystem;

std::string gamePaletteFile(const Palette& palette) {
    return recordsOf([&](RecordFile& f) { writeGamePaletteFile(f, palette); });
}

std::string backdropPaletteFile(const Palette& palette) {
    return recordsOf([&](RecordFile& f) { writeBackdropPaletteFile(f, palette); });
}

std::string binaryFramesFile(const std::vector<Picture>& frames, int slotWords) {
    return binaryImageFile(framesInSlots(frames, slotWords));
}

fs::path contentDir() { return fs::path(BRANNOCH_SOURCE_DIR) / "content"; }

void buildDemoInto(const fs::path& dir) {
    BuildOptions options;
    options.overwritePlayerFiles = true;
    buildGame(contentDir(), dir, options);
}

namespace {

std::string readAllFrom(int fd) {
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    return result;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const fs::path& cwd, const std::vector<std::string>& environment,
                      int timeoutSeconds, const std::vector<std::string>& arguments) {
    // These pointers borrow from program and arguments, and execv needs the null that ends the
    // list.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        // Status 126 marks a failed change of directory, 127 a program that could not be started.
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        for (const auto& e : environment) ::putenv(const_cast<char*>(e.c_str()));
        ::alarm(static_cast<unsigned>(timeoutSeconds));
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    ProgramRun run;
    // Reading comes before waiting, since a child that fills the pipe would otherwise block
    // forever.
    run.output = readAllFrom(fds[0]);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by signal 14, the alarm, gives 128 + 14 = 142.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

double loudestSecond(const std::string& wav) {
    if (wav.size() < 44) return 0;
    size_t samples = (wav.size() - 44) / 2;
    double best = 0;
    // A window is 88200 samples, one second of stereo at 44100 Hz, and moves by half a second.
    // Data shorter than one window gives 0.
    for (size_t start = 0; start + 88200 <= samples; start += 44100) {
        double sum = 0;
        for (size_t i = start; i < start + 88200; ++i) {
            int16_t v = static_cast<int16_t>(static_cast<uint8_t>(wav[44 + 2 * i]) | static_cast<uint8_t>(wav[45 + 2 * i]) << 8);
            sum += double(v) * v;
        }
        best = std::max(best, std::sqrt(sum / 88200));
    }
    return best;
}
