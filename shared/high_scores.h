#pragma once
// "Hi.Dat" (the result of the game just ended) and "hiscore.dat" (the table).
#include <cstdint>
#include <string>
#include <vector>

struct GameFolder;

struct HighScoreEntry {
    std::string name;
    float score = 0;
};

// Writes "Hi.Dat": the name cut to 25 characters, the absolute cash as a Long, 1, 1.
// A cash whose absolute value is no Long is "Overflow", raised before the file is touched.
void writeGameResult(const GameFolder& folder, const std::string& name, int32_t cash);

// Merges "hi.dat" into "hiscore.dat" and rewrites the table atomically. Returns the
// entries 1..N in merged order (entry 0 unused). A table whose count cannot be read is
// left on disk as it is; a missing table starts as 10 empty entries; a count above 1000
// keeps 1000. Never fails: each file step is skipped on failure, as the intro does.
std::vector<HighScoreEntry> mergeHighScores(const GameFolder& folder);
