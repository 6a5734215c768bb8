// Random "hiscore.dat" (and, after a NUL byte, "hi.dat"): the table keeps no more places
// than its count gives, than it holds records for, or than a thousand, and no fewer than
// ten while it holds them; the table written reads back the same. Where no score is
// negative (the game writes none; the merge's rule sorts them only loosely, and lets an
// empty result rise above them), the merge leaves the table in descending order with no
// two equal scores but 0, and merging it again changes nothing once its scores are as
// written.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_text.h"
#include "shared/high_scores.h"
#include "shared/record_file.h"

namespace {

std::string shown(const std::vector<HighScoreEntry>& entries) {
    std::string text = std::to_string(entries.size()) + ":";
    for (size_t i = 1; i < entries.size(); ++i) text += asWritten(entries[i].name) + "=" + formatRealRecord(entries[i].score) + ";";
    return text;
}

std::string written(const std::vector<HighScoreEntry>& entries) {
    RecordFile out = recordFileInMemory();
    writeHighScoreTable(out, entries);
    return out.data;
}

std::vector<HighScoreEntry> mergedAlone(const std::string& table) {
    RecordFile file = recordFileFromData(table);
    bool usable = false;
    std::vector<HighScoreEntry> entries = readHighScoreTable(&file, FailurePolicy::SKIP, usable);
    require(usable, "a written table can be read");
    return mergeHighScoreEntries(entries, nullptr, FailurePolicy::SKIP);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const TwoFiles files = splitAtNul(inputBytes(bytes, size));
    RecordFile table = recordFileFromData(files.first);
    bool usable = false;
    std::vector<HighScoreEntry> entries = readHighScoreTable(&table, FailurePolicy::SKIP, usable);
    require(!entries.empty() && entries.size() - 1 <= 1000, "at most a thousand places");
    if (!usable) {
        require(entries.size() == 1, "a table that cannot be read has no entries");
        return 0;
    }
    // Every entry kept came from the file: never more than it has items.
    require(entries.size() - 1 <= files.first.size(), "no more places than records");

    RecordFile result = recordFileFromData(files.second);
    const std::vector<HighScoreEntry> merged =
        mergeHighScoreEntries(entries, files.hasSecond ? &result : nullptr, FailurePolicy::SKIP);
    require(merged.size() == entries.size(), "the merge keeps the table's places");
    bool negative = false;
    for (const HighScoreEntry& entry : entries) negative = negative || entry.score < 0;
    if (files.hasSecond) {
        RecordFile resultAgain = recordFileFromData(files.second);
        try {
            readText(resultAgain);
            negative = negative || readReal(resultAgain) < 0;
        } catch (const BasicError&) {
        }
    }
    for (size_t i = 1; i + 1 < merged.size() && !negative; ++i) {
        require(!(merged[i + 1].score > merged[i].score), "the merge sorts in descending order");
        require(merged[i].score != merged[i + 1].score || merged[i].score == 0, "no two equal scores but 0");
    }

    const std::string once = written(merged);
    RecordFile back = recordFileFromData(once);
    bool backUsable = false;
    require(shown(readHighScoreTable(&back, FailurePolicy::STOP, backUsable)) == shown(merged),
            "the table written reads back as it was");
    if (negative) return 0;
    const std::string twice = written(mergedAlone(once));
    require(written(mergedAlone(twice)) == twice, "merging a written table again changes nothing");
    return 0;
}
