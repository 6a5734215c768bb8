/*
 * Finds files on a host whose names are case-sensitive from names written the DOS way. The name is
 * cut at either kind of slash and each component is looked up in the folder the earlier ones led
 * to, so the path returned has the spelling found on disk. An empty string means that some
 * component had no match.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pc_internal.h"
#include "text_helpers.h"

namespace {

// The entry of a folder whose name equals the component in any case; of several that
// differ only in case, the first in name order, as for every other DOS name.
std::string matchInFolder(const std::string& folder, std::string_view component) {
    if (component == "." || component == "..") return component == "." ? "." : "..";
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return "";
    std::string found;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (sameTextIgnoringCase(name, component) && (found.empty() || name < found)) found = name;
    }
    closedir(dir);
    return found;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string findGameFile(std::string_view dosName) {
    std::string path;
    size_t start = 0;
    while (start <= dosName.size()) {
        size_t end = dosName.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = dosName.size();
        std::string_view component = dosName.substr(start, end - start);
        start = end + 1;
        // An empty component adds nothing, so a leading slash does not reach the host's root:
        // "\DATA\A.DAT" is looked up from the current folder.
        if (component.empty()) {
            if (end == dosName.size()) break;
            continue;
        }
        // A trailing point means "no extension".
        if (component.size() > 1 && component.back() == '.' && component != "..") component.remove_suffix(1);
        std::string match = matchInFolder(path, component);
        if (match.empty()) return "";
        path = path.empty() ? match : path + "/" + match;
        if (end == dosName.size()) break;
    }
    return path;
}

std::string findProgramFile(std::string_view dosName) {
    std::string path = findGameFile(dosName);
    if (!path.empty() && isExecutableFile(path)) return path;
    std::string lower = lowerText(dosName);
    // Without a runnable match the extension is dropped, so "GAME.EXE" also finds "game". The
    // length test keeps a bare ".exe" from becoming an empty name.
    if (lower.size() > 4 && (lower.ends_with(".exe") || lower.ends_with(".com"))) {
        path = findGameFile(dosName.substr(0, dosName.size() - 4));
        if (!path.empty() && isExecutableFile(path)) return path;
    }
    return "";
}
