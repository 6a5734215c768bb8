#pragma once
// "Hi.Dat" (the result of the game just ended) and "hiscore.dat" (the table).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/error.h"

struct GameFolder;
struct RecordFile;

struct HighScoreEntry {
    std::string name;
    float score = 0;
};

// Writes "Hi.Dat": the name cut to 25 characters, the absolute cash as a Long, 1, 1.
// A cash whose absolute value is no Long is "Overflow", raised before the file is touched.
void writeGameResult(const GameFolder& folder, const std::string& name, int32_t cash);

// Merges "hi.dat" into "hiscore.dat" and rewrites the table atomically. Returns the
// entries 1..N in merged order (entry 0 unused). A table whose count cannot be read is
// left on disk as it is; a missing table starts as 10 empty entries. The table keeps the
// places its count gives, but no more than it holds records for (a count above them keeps
// only the records there are) and no fewer than 10 while it holds them (a count lowered
// below the records keeps 10), and at most 1000. Each file step is one operation under
// the policy, which the intro gives as its SKIP.
std::vector<HighScoreEntry> mergeHighScores(const GameFolder& folder, const FailurePolicy& policy = FailurePolicy::SKIP);

// The steps of the merge over files already open, for the merge and its tests: the
// table's entries 1..N (`table` null for a table that is not there: 10 empty entries;
// `usable` false for one whose count cannot be read: none, and it is not rewritten);
// the result merged in (`result` null when there is none); the table's records.
std::vector<HighScoreEntry> readHighScoreTable(RecordFile* table, const FailurePolicy& policy, bool& usable);
std::vector<HighScoreEntry> mergeHighScoreEntries(std::vector<HighScoreEntry> table, RecordFile* result,
                                                  const FailurePolicy& policy);
void writeHighScoreTable(RecordFile& file, const std::vector<HighScoreEntry>& entries);
