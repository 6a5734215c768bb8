#pragma once
// The demo game the build makes (<build dir>/game), for tests that run the programs on
// a whole game rather than a small fixture.
#include <filesystem>

// Where the build puts it; a test skips when it holds no "files.lib".
std::filesystem::path demoGameFolder();
bool demoGameBuilt();
// Its data, without the programs and with an empty "temp", into a new folder: each run
// names the program it starts.
void copyDemoData(const std::filesystem::path& to);
