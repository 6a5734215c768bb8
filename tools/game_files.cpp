/*
 * Finds files of a built game by their DOS names on a file system that may tell upper from lower
 * case, and checks backdrops with that lookup. Names are resolved one folder at a time, the
 * contents are read whole, and faults are gathered as texts for the caller instead of being
 * thrown.
 */
#include "tools/game_files.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "tools/image_file.h"
#include "tools/record_items.h"

namespace fs = std::filesystem;

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Empty parts are dropped, so leading or doubled separators do no harm. "sprites\char." is looked
// up as "sprites", then "char". An empty name ends at the game folder itself, which is no regular
// file, and gives nullopt.
std::optional<fs::path> findFile(const fs::path& gameDir, const std::string& dosName) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : dosName) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    if (!parts.empty() && parts.back().size() > 1 && parts.back().back() == '.') parts.back().pop_back();
    fs::path at = gameDir;
    for (const auto& p : parts) {
        // With the error code, a path that is missing or no folder yields an empty listing, and so
        // no match, instead of an exception.
        std::error_code ec;
        std::optional<fs::path> match;
        for (const auto& e : fs::directory_iterator(at, ec))
            if (lower(e.path().filename().string()) == lower(p)) match = e.path();
        if (!match) return std::nullopt;
        at = *match;
    }
    if (!fs::is_regular_file(at)) return std::nullopt;
    return at;
}

// Binary mode keeps the line ends and image bytes as stored. A file that cannot be opened reads as
// an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string musicFileName(const std::string& name) {
    size_t slash = name.find_last_of('\\');
    // Only the last part counts: in "a.b\song" the point belongs to the folder, so ".MID" is still
    // added.
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    return last.find('.') == std::string::npos ? name + ".MID" : name;
}

std::vector<std::string> checkBackdrop(const fs::path& gameDir, const std::string& base) {
    std::vector<std::string> problems;
    auto picture = findFile(gameDir, base + ".bin");
    if (!picture) {
        problems.push_back("backdrop " + base + ".bin is missing");
    } else {
        try {
            if (binaryImageData(readAll(*picture)).size() != 64000) problems.push_back(base + ".bin is not a full screen of 64000 pixels");
        } catch (const std::exception& e) {
            problems.push_back(base + ".bin: " + e.what());
        }
    }
    auto palette = findFile(gameDir, base + ".pal");
    if (!palette) {
        problems.push_back("palette " + base + ".pal is missing");
        // A missing palette ends the check, while a missing picture above does not, so both can be
        // reported in one run.
        return problems;
    }
    RecordItems r{readAll(*palette), 0};
    try {
        for (int entry = 0; entry <= 82; ++entry) {
            long c = nextNumber(r);
            // Three parts are packed as low + 256 × middle + 65536 × high. The sign is tested
            // first because -1 % 256 is -1, which would pass the other tests. The largest value
            // accepted is 63 + 256 × 63 + 65536 × 63 = 4144959.
            if (c < 0 || c % 256 > 63 || (c / 256) % 256 > 63 || c / 65536 > 63) {
                problems.push_back(base + ".pal entry " + std::to_string(entry) + " is not a colour of 0..63 parts");
                break;
            }
        }
    } catch (const std::exception& e) {
        problems.push_back(base + ".pal holds fewer than 83 entries");
    }
    return problems;
}
