/*
 * Plays the part of DOS for a program: it runs a few command lines, reads the environment, hands
 * over to another program and fires one repeating timer event. Command output goes through
 * commandOutput to standard output and the text screen alike. A hand-over finishes the running
 * program before starting the next, and resumes it if the start comes back. armTimer fills the
 * TimerState in Pc, and the handler runs from serviceTimer, which has to be called again and
 * again.
 */
#include "dos.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "dos_path.h"
#include "error.h"
#include "kit.h"
#include "pc.h"
#include "pc_internal.h"
#include "text_helpers.h"

namespace {

inline constexpr const char* DEFAULT_BLASTER = "A220 I7 D1 H5 T6";
inline constexpr char END_OF_TEXT = 0x1A;  // "type" stops at Ctrl-Z, as DOS does

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

void typeFile(Pc& pc, const std::string& dosName) {
    std::string text;
    try {
        text = readDosFile(pc.gameFolder, dosName, MAX_TEXT_FILE_BYTES);
    } catch (const BasicError& error) {
        commandOutput(pc, std::string(error.what()) + "\n");
        return;
    }
    size_t end = text.find(END_OF_TEXT);
    if (end != std::string::npos) text.resize(end);
    std::string out;
    out.reserve(text.size());
    // A CR is dropped when an LF follows, and a lone one stays: "a\r\nb\r" becomes "a\nb\r".
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    commandOutput(pc, out);
}

void removeResidentDrivers(Pc& pc) {
    if (pc.audio) stopAudio(*pc.audio);
    pc.interruptVector[MUSIC_INTERRUPT] = nullptr;
}

}  // namespace

std::string environmentText(const Pc&, std::string_view name) {
    std::string key(name);
    const char* value = std::getenv(key.c_str());
    if (sameTextIgnoringCase(name, "BLASTER") && !value) return DEFAULT_BLASTER;
    return value ? value : "";
}

bool replaceProgram(Pc& pc, std::string_view dosProgram, std::string_view arguments) {
    std::string path = hostProgramPath(pc.gameFolder, dosProgram);
    if (path.empty()) return false;
    // The next program takes the game folder as its current directory at start-up, so
    // the program's own path must not depend on the current one.
    std::error_code ignored;
    std::string program = std::filesystem::absolute(path, ignored).string();
    // Both refusals come before finishProgram, so the running program has not been closed when
    // false is returned here.
    if (program.empty()) return false;
    finishProgram(pc);
    closeFace(pc);

    std::string place = std::to_string(pc.chainPlace + 1);
    // Set before the start, so that a process started from here inherits it. With chainPlace 2 it
    // reads "3" during the start and "2" again once startProgram has come back.
    setenv("BRANNOCH_CHAIN_PLACE", place.c_str(), 1);
    pc.face->startProgram(pc, program, words(arguments));
    setenv("BRANNOCH_CHAIN_PLACE", std::to_string(pc.chainPlace).c_str(), 1);
    resumeAfterHandOver(pc);
    return false;
}

void replaceProcess(Pc& pc, const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The next program starts in the game folder, which it takes as its own.
    int returnTo = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (::chdir(pc.gameFolder.host.c_str()) != 0) {
        std::fprintf(stderr, "%s: %s\n", pc.gameFolder.host.c_str(), std::strerror(errno));
        if (returnTo >= 0) ::close(returnTo);
        return;
    }
    // Text still in stdio buffers would be lost when execv replaces the process image.
    std::fflush(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "%s: %s\n", program.c_str(), std::strerror(errno));
    // execv returns only on failure, so the caller gets its old working folder back. On success
    // O_CLOEXEC closes returnTo.
    if (returnTo >= 0) {
        if (::fchdir(returnTo) != 0) std::fprintf(stderr, "the working folder is lost: %s\n", std::strerror(errno));
        ::close(returnTo);
    }
}

// Commands match by exact word count, so "sound\sbsim /u > nul", with a space after ">", is four
// words and a bad command. A blank line does nothing.
void runCommand(Pc& pc, std::string_view commandLine) {
    std::vector<std::string> w = words(commandLine);
    std::string verb = w.empty() ? "" : lowerText(w[0]);
    if (w.empty()) return;
    if (verb == "mode" && w.size() == 2 && w[1] == "80") {
        enterTextScreen(pc);
    } else if (verb == "type" && w.size() == 2) {
        typeFile(pc, w[1]);
    } else if (verb == "echo." && w.size() == 1) {
        commandOutput(pc, "\n");
    } else if (verb == "pause" && w.size() == 1) {
        commandOutput(pc, "Press any key to continue . . .");
        waitKeystroke(pc);
        commandOutput(pc, "\n");
    } else if ((verb == "sound\\sbsim" || verb == "sound\\sbmidi") && w.size() == 3 && lowerText(w[1]) == "/u" &&
               lowerText(w[2]) == ">nul") {
        removeResidentDrivers(pc);
    } else {
        commandOutput(pc, "Bad command or file name\n");
    }
}

void commandOutput(Pc& pc, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    writeTextScreen(pc, text);
}

void pauseSeconds(Pc& pc, int seconds) {
    if (seconds > 0) elapse(pc, seconds);
}

void armTimer(Pc& pc, double periodSeconds, std::function<void()> handler) {
    TimerState& t = pc.timer;
    // Written as a negated >= so that a NaN period disarms too. Arming leaves enabled alone: a
    // timer switched off stays off.
    if (!(periodSeconds >= 1.0) || !handler) {
        t.armed = false;
        return;
    }
    t.armed = true;
    t.period = periodSeconds;
    t.handler = std::move(handler);
    t.nextDue = clockSeconds(pc) + periodSeconds;
}

// nextDue stands still while the timer is disabled, so a period that ran out meanwhile fires once
// at the next service after enabling.
void setTimerEnabled(Pc& pc, bool enabled) { pc.timer.enabled = enabled; }

void serviceTimer(Pc& pc) {
    TimerState& t = pc.timer;
    if (!t.armed || !t.enabled || t.running) return;
    double now = clockSeconds(pc);
    if (now < t.nextDue) return;
    // Stepping from the due time keeps the beat: with period 10 and due time 10, service at 12
    // gives 20. Service at 35 finds 20 passed as well, so it becomes 45. This comes before the
    // handler, which may arm anew.
    t.nextDue += t.period;
    if (t.nextDue <= now) t.nextDue = now + t.period;  // a long wait fires once, not in a burst
    struct Running {
        TimerState& t;
        ~Running() { t.running = false; }
    } running{t};
    // Blocks a second run when the handler itself reaches serviceTimer. The destructor clears the
    // flag even if the handler throws.
    t.running = true;
    std::function<void()> handler = t.handler;  // arming from inside replaces t.handler
    handler();
}
