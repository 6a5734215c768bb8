#include "editor/editor_helpers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/display.h"
#include "platform/pc_state.h"

namespace fs = std::filesystem;


namespace {
PcPtr makePc() {
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", "none", 1);
    for (const char* name : {"BRANNOCH_INPUT", "BRANNOCH_MAX_FRAMES", "BRANNOCH_SHOTS", "BRANNOCH_SHOT_AT",
                             "BRANNOCH_RECORD", "BRANNOCH_TRACE"})
        ::unsetenv(name);
    char name[] = "editor_tests";
    char* argv[] = {name, nullptr};
    return createPc(PROGRAM_ROOM, 1, argv);
}
}  // namespace

EditorFixture::EditorFixture() : pc(makePc()), editor(std::make_unique<editor::Editor>(*pc)) {
    editor->folder = folder.dosPrefix();
    setGraphicsMode(*pc);
}

void EditorFixture::type(const std::string& keys) {
    for (char c : keys) pc->script.untimed.push_back(c);
}

void EditorFixture::typeLines(const std::vector<int>& numbers) {
    for (int n : numbers) type(std::to_string(n) + "\r");
}

bool EditorFixture::allTyped() const { return pc->script.untimed.empty() && pc->keyboard.buffer.empty(); }

uint8_t EditorFixture::screenAt(int x, int y) const { return screenPixels(*pc)[y * SCREEN_WIDTH + x]; }

std::string textImage(int width, int height, uint8_t colour, int words) {
    std::vector<int> items{width * 8, height};
    const int pixels = width * height;
    for (int i = 0; i < pixels; i += 2) items.push_back(colour | ((i + 1 < pixels ? colour : 0) << 8));
    items.resize(static_cast<size_t>(words), 0);
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += std::to_string(static_cast<int16_t>(items[i]));
        text += (i % 16 == 15 || i + 1 == items.size()) ? "\r\n" : ",";
    }
    return text;
}

std::string baddieFile(int frames, uint8_t base) {
    std::string text = std::to_string(frames) + ",0\r\n";
    for (int f = 1; f <= frames; ++f) text += textImage(4, 4, static_cast<uint8_t>(base + f), 1029);
    return text;
}

std::vector<uint8_t> imageBytes(int width, int height, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>((width * 8) & 0xFF), static_cast<uint8_t>((width * 8) >> 8),
                               static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8)};
    for (uint8_t p : pixels) bytes.push_back(p);
    return bytes;
}

RoomRun runRoom(const std::filesystem::path& folder, const std::string& script) {
    {
        std::ofstream out(folder / "input.txt", std::ios::binary);
        out << script;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("BRANNOCH_", 0) != 0) env.push_back(entry);
    }
    env.push_back("BRANNOCH_VIDEO=headless");
    env.push_back("BRANNOCH_AUDIO=none");
    env.push_back("BRANNOCH_INPUT=input.txt");
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string program = BRANNOCH_ROOM_PATH;
    const fs::path errPath = folder / "room.stderr";
    std::string name = "room";
    char* argv[] = {name.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    for (int waited = 0;; ++waited) {
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        if (waited > 60000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        ::usleep(1000);
    }
    RoomRun result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errPath);
    std::stringstream text;
    text << in.rdbuf();
    result.err = text.str();
    return result;
}
