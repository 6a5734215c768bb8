/*
 * Keeps an entry in pc.outputs for each variable opened and writes text straight to its file.
 * openRunOutput has to come before writeRunOutput, which does nothing without an open file.
 * Failures of both meet in runOutputFailed, which sets the exit status and throws ProgramEnd to
 * unwind the run.
 */
#include "run_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc_internal.h"

namespace {

// What the variable's file is, for the message.
const char* whatIsWritten(std::string_view variable) {
    if (variable == "BRANNOCH_TRACE") return "the trace";
    if (variable == "BRANNOCH_TITLE") return "the title lines";
    if (variable == "BRANNOCH_LOG") return "the failure log";
    if (variable == "BRANNOCH_RECORD") return "the recording";
    if (variable == "BRANNOCH_AUDIO") return "the audio file";
    if (variable == "BRANNOCH_SHOTS") return "the screenshot";
    return "the file";
}

RunOutput* outputFor(Pc& pc, std::string_view variable) {
    for (RunOutput& out : pc.outputs)
        if (out.variable == variable) return &out;
    return nullptr;
}

}  // namespace

std::string runOutputFailure(const char* variable, const std::string& why) {
    return std::string(whatIsWritten(variable)) + " cannot be written: " + why;
}

// Returns an empty string on success, else the message to show. On failure out has the new name
// and path but its fd is untouched.
std::string openOutputFile(RunOutput& out, const char* variable, const std::string& path, bool fromStart) {
    out.variable = variable;
    out.path = path;
    // Not waiting for a reader: a FIFO nobody reads is refused rather than hang the run.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (fromStart ? O_TRUNC : O_APPEND);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        // ENXIO is how a non-blocking open for writing reports a FIFO without a reader.
        if (errno == ENXIO) return runOutputFailure(variable, "nothing reads the FIFO");
        return runOutputFailure(variable, std::strerror(errno));
    }
    // Once open, a slow reader holds the writer back rather than lose lines.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out.fd = fd;
    return "";
}

void closeOutputFile(RunOutput& out) {
    if (out.fd >= 0) ::close(out.fd);
    out.fd = -1;
}

void runOutputFailed(Pc& pc, const char* variable, const std::string& path, const std::string& why) {
    // The first failure alone is printed; later ones keep the status at 2 without a message.
    if (pc.outputStatus == 0) {
        std::fprintf(stderr, "%s=\"%s\": %s\n", variable, path.c_str(), why.c_str());
        std::fflush(stderr);
    }
    pc.outputStatus = 2;
    // While the program is already ending nothing is thrown, so callers must cope with a return
    // from here.
    if (!pc.ending) throw ProgramEnd{2};
}

bool openRunOutput(Pc& pc, const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return false;
    RunOutput* out = outputFor(pc, variable);
    if (!out) out = &pc.outputs.emplace_back();
    // A second call keeps the file already open; an entry whose file was closed is opened again in
    // place.
    if (out->fd >= 0) return true;
    std::string why = openOutputFile(*out, variable, value, false);
    if (!why.empty()) runOutputFailed(pc, variable, value, why);
    return true;
}

void writeRunOutput(Pc& pc, const char* variable, std::string_view text) {
    RunOutput* out = outputFor(pc, variable);
    if (!out || out->fd < 0) return;
    // write may take part of the text: of 100 bytes with 60 written, the next round sends the
    // other 40.
    while (!text.empty()) {
        ssize_t written = ::write(out->fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            std::string why = runOutputFailure(variable, written < 0 ? std::strerror(errno) : "nothing was written");
            // Closed before the report, which may throw; a write made while ending then finds no
            // open file and returns.
            closeOutputFile(*out);
            runOutputFailed(pc, variable, out->path, why);
            return;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
}
