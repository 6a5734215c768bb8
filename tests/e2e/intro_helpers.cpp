#include "e2e/intro_helpers.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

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
    std::vector<std::string> env{"BRANNOCH_SEED=11"};
    for (const auto& [k, v] : environment) env.push_back(k + "=" + v);
    ChildRun run = runHeadlessChild(program, program, arguments, dir.root, env);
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
