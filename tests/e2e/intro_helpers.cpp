#include "e2e/intro_helpers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace intro_e2e {

GameDir::GameDir() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("brannoch-intro-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(root);
}

GameDir::~GameDir() {
    std::error_code ec;
    fs::remove_all(root, ec);
}

void GameDir::write(const std::string& relative, const std::string& bytes) const {
    fs::path p = root / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

void GameDir::writeLines(const std::string& relative, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    write(relative, bytes);
}

void GameDir::writeExecutable(const std::string& relative, const std::string& text) const {
    write(relative, text);
    fs::permissions(root / relative, fs::perms::owner_all, fs::perm_options::add);
}

void GameDir::copyProgram(const std::string& from, const std::string& relative) const {
    fs::copy_file(from, root / relative, fs::copy_options::overwrite_existing);
    fs::permissions(root / relative, fs::perms::owner_all, fs::perm_options::add);
}

bool GameDir::exists(const std::string& relative) const { return fs::exists(root / relative); }

std::string GameDir::read(const std::string& relative) const {
    std::ifstream in(root / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult runProgram(const GameDir& dir, const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment) {
    std::string outPath = (dir.root / ".stdout").string(), errPath = (dir.root / ".stderr").string();
    std::map<std::string, std::string> env{{"BRANNOCH_VIDEO", "headless"}, {"BRANNOCH_AUDIO", "none"},
                                           {"BRANNOCH_SEED", "11"}};
    for (const auto& [k, v] : environment) env[k] = v;
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("BRANNOCH_", 0) != 0) envText.push_back(entry);
    }
    for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
    std::vector<char*> envp, argv;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.root.c_str()) != 0) _exit(126);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        dup2(out, 1), dup2(err, 2), dup2(in, 0);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    RunResult result;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = dir.read(".stdout");
    result.err = dir.read(".stderr");
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

std::string solidImageFile(int w, int h, int colour) {
    std::string data;
    auto word = [&](int v) {
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>((v >> 8) & 0xFF);
    };
    word(w * 8);
    word(h);
    data += std::string(static_cast<size_t>(w * h), static_cast<char>(colour));
    if (data.size() % 2) data += '\0';
    std::string file = "\xFD";
    file += std::string(4, '\0');
    file += static_cast<char>(data.size() & 0xFF);
    file += static_cast<char>((data.size() >> 8) & 0xFF);
    return file + data;
}

}  // namespace intro_e2e
