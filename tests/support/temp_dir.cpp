/*
 * Makes a uniquely named folder under the system's temporary directory and deletes the whole tree
 * when the object goes. The helpers that make files from bytes go through write, which creates
 * parent folders first. Bytes are written and read in binary mode, so line ends come back as they
 * were put in.
 */
#include "temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "brannoch-test-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern, so the real name is known only after the call.
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
}

TempDir::~TempDir() {
    // An error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    fs::path file = path / name;
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
}

std::string TempDir::put(const std::string& name, const std::string& bytes) const {
    write(name, bytes);
    std::string dosName = name;
    for (char& c : dosName)
        if (c == '/') c = '\\';
    return dosName;
}

void TempDir::writeLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    write(name, bytes);
}

void TempDir::writeExecutable(const std::string& name, const std::string& bytes) const {
    write(name, bytes);
    fs::permissions(path / name, fs::perms::owner_all, fs::perm_options::add);
}

void TempDir::copyProgram(const std::string& from, const std::string& name) const {
    fs::create_directories((path / name).parent_path());
    fs::copy_file(from, path / name, fs::copy_options::overwrite_existing);
    fs::permissions(path / name, fs::perms::owner_all, fs::perm_options::add);
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    // An existing but empty file gives "", which keeps it apart from a missing one.
    if (!in) return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempDir::has(const std::string& name) const { return fs::exists(path / name); }

std::set<std::string> TempDir::names(const std::string& sub) const {
    std::set<std::string> result;
    // Bare names, folders included, in sorted order; a sub that does not exist throws.
    for (const auto& entry : fs::directory_iterator(path / sub)) result.insert(entry.path().filename().string());
    return result;
}
