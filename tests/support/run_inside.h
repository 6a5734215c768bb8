#pragma once
// File checks run in the game directory, which the DOS name layer takes as the current
// one; a test process must not change its own, so the check runs in a forked child that
// enters the directory and hands its result back as text.
#include <filesystem>
#include <functional>
#include <string>

// Returns what the check returned; a failure that escapes it comes back as
// "error: <message>", a child that cannot enter the directory or dies as a text saying so.
std::string runInsideDirectory(const std::filesystem::path& dir, const std::function<std::string()>& check);
