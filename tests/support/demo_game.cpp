/*
 * Finds the built demo game and copies it into a test's folder, leaving out chosen top-level
 * entries.
 */
#include "demo_game.h"

namespace fs = std::filesystem;

fs::path demoGameFolder() { return fs::path(BRANNOCH_BINARY_DIR) / "game"; }

bool demoGameBuilt() { return fs::exists(demoGameFolder() / "files.lib"); }

void copyDemoData(const fs::path& to) {
    const fs::path demo = demoGameFolder();
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(demo)) {
        const fs::path relative = fs::relative(entry.path(), demo);
        const std::string top = relative.begin()->string();
        // The test is on the first path component, so "temp/x" is skipped along with "temp"
        // itself.
        if (top == "data.dat" || top == "QVintro" || top == "room" || top == "temp") continue;
        if (entry.is_directory()) fs::create_directories(to / relative);
        else fs::copy_file(entry.path(), to / relative);
    }
    // The loop skipped "temp" and its contents, so it is made here, empty.
    fs::create_directories(to / "temp");
}
