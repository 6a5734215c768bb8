#include "high_scores.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/error.h"
#include "platform/int16.h"
#include "record_file.h"

namespace {

constexpr size_t RESULT_NAME_LENGTH = 25;
constexpr int STARTING_TABLE_ENTRIES = 10;
// A damaged count cannot make the table (and its rewrite) as large as the number says.
constexpr int MOST_TABLE_ENTRIES = 1000;

bool holdsDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The table's count, or -1 when the file holds none that can be used: nothing there,
// no number at all, a negative or non-finite one.
int readTableCount(RecordFile& file, const FailurePolicy& policy) {
    int count = -1;
    attempt(policy, [&] {
        size_t start = file.position;
        float value = readReal(file);
        if (!holdsDigit(std::string_view(file.data).substr(start, file.position - start))) return;
        double whole = std::nearbyint(static_cast<double>(value));
        if (whole < 0) return;
        count = static_cast<int>(std::min(whole, static_cast<double>(MOST_TABLE_ENTRIES)));
    });
    return count;
}

bool holdsMoreThanBlanks(std::string_view text) {
    return text.find_first_not_of(" \r\n") != std::string_view::npos;
}

// Repeated passes until nothing moves. Of two equal neighbours the upper one's score
// becomes 0, so a result merged again replaces its own earlier copy.
void sortScores(std::vector<HighScoreEntry>& slots, int count) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i <= count; ++i) {
            HighScoreEntry& upper = slots[static_cast<size_t>(i)];
            HighScoreEntry& lower = slots[static_cast<size_t>(i) + 1];
            if (lower.score == upper.score) upper.score = 0;
            if (lower.score > upper.score) {
                std::swap(upper, lower);
                swapped = true;
            }
        }
    }
}

}  // namespace

void writeGameResult(const GameFolder& folder, const std::string& name, int32_t cash) {
    int32_t score = toInt32(std::llabs(static_cast<long long>(cash)));
    RecordFile file = openRecordFile(folder, "Hi.Dat", RecordMode::WRITE);
    writeRecord(file, {name.substr(0, RESULT_NAME_LENGTH), Long{score}, Integer{1}, Integer{1}});
    closeRecordFile(file);
}

std::vector<HighScoreEntry> readHighScoreTable(RecordFile* table, const FailurePolicy& policy, bool& usable) {
    usable = table != nullptr;
    if (!table) return std::vector<HighScoreEntry>(STARTING_TABLE_ENTRIES + 1);
    const int count = readTableCount(*table, policy);
    if (count < 0) {
        usable = false;
        return std::vector<HighScoreEntry>(1);
    }
    // Entries are read up to the count, and on to the table's ten places so that a count
    // lowered by hand does not drop the entries below it.
    const int places = std::min(std::max(count, STARTING_TABLE_ENTRIES), MOST_TABLE_ENTRIES);
    std::vector<HighScoreEntry> entries(1);
    int present = 0;
    while (static_cast<int>(entries.size()) <= places && !atEnd(*table)) {
        HighScoreEntry& entry = entries.emplace_back();
        const size_t start = table->position;
        attempt(policy, [&] {
            entry.name = readText(*table);
            entry.score = readReal(*table);
        });
        if (holdsMoreThanBlanks(std::string_view(table->data).substr(start, table->position - start)))
            present = static_cast<int>(entries.size()) - 1;
    }
    // The table keeps its count's places, but never more than it holds records for, nor
    // fewer than ten while it holds them.
    entries.resize(static_cast<size_t>(std::min(places, present)) + 1);
    return entries;
}

std::vector<HighScoreEntry> mergeHighScoreEntries(std::vector<HighScoreEntry> table, RecordFile* result,
                                                  const FailurePolicy& policy) {
    const int count = static_cast<int>(table.size()) - 1;
    HighScoreEntry& slot = table.emplace_back();
    if (result)
        attempt(policy, [&] {
            slot.name = readText(*result);
            slot.score = readReal(*result);
        });
    sortScores(table, count);
    table.pop_back();
    return table;
}

void writeHighScoreTable(RecordFile& file, const std::vector<HighScoreEntry>& entries) {
    writeRecord(file, {Real{static_cast<float>(entries.size() - 1)}});
    for (size_t i = 1; i < entries.size(); ++i) writeRecord(file, {entries[i].name, Real{entries[i].score}});
}

std::vector<HighScoreEntry> mergeHighScores(const GameFolder& folder, const FailurePolicy& policy) {
    // A table that is not there starts again; one that is there but cannot be read is
    // left on disk as it is, as rewriting it would empty it for good.
    RecordFile table;
    bool missing = false;
    attempt(policy, [&] {
        try {
            table = openRecordFile(folder, "hiscore.dat", RecordMode::READ);
        } catch (const BasicError& error) {
            missing = std::string_view(error.what()) == ERR_FILE_NOT_FOUND;
            throw;
        }
    });
    bool usable = false;
    std::vector<HighScoreEntry> entries =
        table.open ? readHighScoreTable(&table, policy, usable) : readHighScoreTable(nullptr, policy, usable);
    const bool rewrite = table.open ? usable : missing;
    closeRecordFile(table);

    RecordFile result;
    attempt(policy, [&] { result = openRecordFile(folder, "hi.dat", RecordMode::READ); });
    entries = mergeHighScoreEntries(std::move(entries), result.open ? &result : nullptr, policy);

    if (rewrite)
        attempt(policy, [&] {
            RecordFile file = openRecordFile(folder, "hiscore.dat", RecordMode::WRITE);
            writeHighScoreTable(file, entries);
            closeRecordFile(file);
        });
    return entries;
}
