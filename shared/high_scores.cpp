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
int readTableCount(RecordFile& file) {
    int count = -1;
    attempt(FailurePolicy::SKIP, [&] {
        size_t start = file.position;
        float value = readReal(file);
        if (!holdsDigit(std::string_view(file.data).substr(start, file.position - start))) return;
        double whole = std::nearbyint(static_cast<double>(value));
        if (whole < 0) return;
        count = static_cast<int>(std::min(whole, static_cast<double>(MOST_TABLE_ENTRIES)));
    });
    return count;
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

void writeTable(const GameFolder& folder, const std::vector<HighScoreEntry>& slots, int count) {
    RecordFile file = openRecordFile(folder, "hiscore.dat", RecordMode::WRITE);
    writeRecord(file, {Real{static_cast<float>(count)}});
    for (int i = 1; i <= count; ++i) {
        const HighScoreEntry& entry = slots[static_cast<size_t>(i)];
        writeRecord(file, {entry.name, Real{entry.score}});
    }
    closeRecordFile(file);
}

}  // namespace

void writeGameResult(const GameFolder& folder, const std::string& name, int32_t cash) {
    int32_t score = toInt32(std::llabs(static_cast<long long>(cash)));
    RecordFile file = openRecordFile(folder, "Hi.Dat", RecordMode::WRITE);
    writeRecord(file, {name.substr(0, RESULT_NAME_LENGTH), Long{score}, Integer{1}, Integer{1}});
    closeRecordFile(file);
}

std::vector<HighScoreEntry> mergeHighScores(const GameFolder& folder) {
    int count = 0;
    bool rewrite = true;
    std::vector<HighScoreEntry> slots;
    RecordFile table;
    try {
        table = openRecordFile(folder, "hiscore.dat", RecordMode::READ);
        count = readTableCount(table);
        if (count < 0) {
            // Left on disk as it is: rewriting it would empty the table for good.
            count = 0;
            rewrite = false;
        }
    } catch (const BasicError& error) {
        if (std::string_view(error.what()) == ERR_FILE_NOT_FOUND) {
            count = STARTING_TABLE_ENTRIES;  // a lost table starts again rather than stay empty
        } else {
            rewrite = false;
        }
    }
    slots.resize(static_cast<size_t>(count) + 2);
    if (table.open) {
        for (int i = 1; i <= count; ++i) {
            HighScoreEntry& entry = slots[static_cast<size_t>(i)];
            attempt(FailurePolicy::SKIP, [&] {
                entry.name = readText(table);
                entry.score = readReal(table);
            });
        }
        closeRecordFile(table);
    }

    HighScoreEntry& result = slots[static_cast<size_t>(count) + 1];
    attempt(FailurePolicy::SKIP, [&] {
        RecordFile file = openRecordFile(folder, "hi.dat", RecordMode::READ);
        result.name = readText(file);
        result.score = readReal(file);
    });

    sortScores(slots, count);
    if (rewrite) attempt(FailurePolicy::SKIP, [&] { writeTable(folder, slots, count); });
    slots.pop_back();
    return slots;
}
