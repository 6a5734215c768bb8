/*
 * Checks how a game's result reaches the high-score table. writeGameResult leaves one record in
 * "hi.dat"; mergeHighScores reads it together with "hiscore.dat", puts the result in its place,
 * rewrites the table and returns the entries. A list of cases gives the contents of both files
 * before the merge and the entries and table expected after it. Further tests cover huge counts, a
 * table that cannot be written and the form of the result record. The last one kills a process in
 * the middle of this work and checks that both files are still whole.
 */
#include "shared/high_scores.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/case_names.h"
#include "support/temp_dir.h"
#include "shared/record_file.h"

namespace {

// Stands for a file that is not created, which is a different case from "", a file that exists and
// is empty.
const std::string MISSING = "<no file>";
const std::string UNCHANGED = "<unchanged>";

// The count is given apart from the entries so that a case can make the two disagree. Scores are
// text, which allows forms such as 1.234568E+07.
std::string tableFile(int count, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = std::to_string(count) + "\r\n";
    for (const auto& [name, score] : entries) text += "\"" + name + "\"," + score + "\r\n";
    return text;
}

const std::string ABC = tableFile(3, {{"A", "500"}, {"B", "300"}, {"C", "100"}});

// Entries E1 .. En in descending order: Ei scores 10000 - 10 i.
std::string scoreDown(int i) { return std::to_string(10000 - 10 * i); }
std::vector<std::pair<std::string, std::string>> entriesDown(int n) {
    std::vector<std::pair<std::string, std::string>> entries;
    // E1 scores 9990, E2 9980 and so on. Beyond E1000 the scores are negative but still descend.
    for (int i = 1; i <= n; ++i) entries.push_back({"E" + std::to_string(i), scoreDown(i)});
    return entries;
}
std::string shownDown(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? "|E" : "E") + std::to_string(i) + " " + scoreDown(i);
    return text;
}

std::string shown(const std::vector<HighScoreEntry>& entries) {
    std::string text;
    // Entry 0 is not part of the table, so the loop starts at 1. A blank entry shows as " 0", an
    // empty name and its score.
    for (size_t i = 1; i < entries.size(); ++i)
        text += (i > 1 ? "|" : "") + entries[i].name + " " + formatRealRecord(entries[i].score);
    return text;
}

struct MergeCase {
    const char* what;
    std::string table;   // "hiscore.dat", or MISSING
    std::string result;  // "hi.dat", or MISSING
    std::string merged;  // entries 1..N as returned
    std::string written; // "hiscore.dat" afterwards, or UNCHANGED
};

// GoogleTest calls this to print a parameter, so a failing case shows its short description and
// not the file contents.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.what; }

class MergeCases : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeCases, MergeAndRewrite) {
    const MergeCase& c = GetParam();
    TempDir dir;
    // The files are written in mixed case, so the merge has to find them whatever their case. The
    // table is then read back under the same spelling, which shows that the rewrite kept to that
    // file.
    if (c.table != MISSING) dir.write("HiScore.Dat", c.table);
    if (c.result != MISSING) dir.write("Hi.Dat", c.result);
    EXPECT_EQ(textOf([&] { return shown(mergeHighScores(dir.folder())); }), c.merged) << c.what;
    std::string expected = c.written == UNCHANGED ? c.table : c.written;
    // With no table at the start, the new one must be named "hiscore.dat".
    EXPECT_EQ(dir.read(c.table == MISSING ? "hiscore.dat" : "HiScore.Dat"), expected) << c.what;
    if (c.result != MISSING) {
        EXPECT_EQ(dir.read("Hi.Dat"), c.result) << "the result stays for the next start";
    }
}

// Nine blank records, despite the name: where it is used, one record goes in front to make up the
// ten.
const std::string TEN_EMPTY = "\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n";

// For a count of 1 or more, the table keeps the smaller of the records present and the larger of
// the count and 10. So 3 with 12 records keeps 10, 15 with 20 keeps 15, and 3 with one record
// keeps 1. An equal score displaces its holder: "D" with 300 replaces "B", and "B" merged again
// still stands there once. The count 10.6 is made by replacing the two digits of "11", and rounds
// to 11.
const MergeCase MERGE_CASES[] = {
    {"a result merged again is not listed twice", ABC, "\"B\",300,1,1\r\n", "A 500|B 300|C 100", ABC},
    {"a tie takes the place and the holder drops out", ABC, "\"D\",300,1,1\r\n", "A 500|D 300|C 100",
     tableFile(3, {{"A", "500"}, {"D", "300"}, {"C", "100"}})},
    {"a lower result changes nothing", ABC, "\"D\",50,1,1\r\n", "A 500|B 300|C 100", ABC},
    {"a higher result goes to the top", ABC, "\"D\",900,1,1\r\n", "D 900|A 500|B 300",
     tableFile(3, {{"D", "900"}, {"A", "500"}, {"B", "300"}})},
    {"no result: the old order is written back", ABC, MISSING, "A 500|B 300|C 100", ABC},
    {"two equal scores in the table: the upper one sinks with 0",
     tableFile(3, {{"A", "500"}, {"B", "300"}, {"C", "300"}}), MISSING, "A 500|C 300|B 0",
     tableFile(3, {{"A", "500"}, {"C", "300"}, {"B", "0"}})},
    // Mended: a count above the records there are keeps only those, so a damaged count
    // cannot fill the table with blank entries for good.
    {"a count above its records keeps the records there are", tableFile(3, {{"A", "500"}}), "\"D\",50,1,1\r\n",
     "A 500", tableFile(1, {{"A", "500"}})},
    {"a huge count keeps the records there are", tableFile(99999999, entriesDown(10)), MISSING, shownDown(10),
     tableFile(10, entriesDown(10))},
    // Mended: a count lowered below the records keeps the table's ten places.
    {"a count lowered to 3 keeps ten places", tableFile(3, entriesDown(10)), MISSING, shownDown(10),
     tableFile(10, entriesDown(10))},
    {"a count lowered to 3 keeps ten of twelve", tableFile(3, entriesDown(12)), MISSING, shownDown(10),
     tableFile(10, entriesDown(10))},
    {"a count above ten is kept", tableFile(15, entriesDown(20)), MISSING, shownDown(15), tableFile(15, entriesDown(15))},
    {"blank lines after the records are none", ABC + "\r\n\r\n", MISSING, "A 500|B 300|C 100", ABC},
    {"an entry cut short keeps its name", "2\r\n\"A\",500\r\n\"B\"", MISSING, "A 500|B 0",
     tableFile(2, {{"A", "500"}, {"B", "0"}})},
    {"a count of 0 keeps the table empty", "0\r\n", "\"D\",900,1,1\r\n", "", "0\r\n"},
    {"a non-whole count rounds", tableFile(11, entriesDown(12)).replace(0, 2, "10.6"), MISSING, shownDown(11),
     tableFile(11, entriesDown(11))},
    {"an eight-digit score is written in seven digits", tableFile(1, {{"A", "5"}}), "\"D\",12345678,1,1\r\n",
     "D 1.234568E+07", tableFile(1, {{"D", "1.234568E+07"}})},
    {"a result file with only a name", tableFile(1, {{"A", "5"}}), "\"D\"", "A 5", tableFile(1, {{"A", "5"}})},
    // Mended: a table whose count cannot be read stays on disk as it was.
    {"an empty table file", "", "\"D\",900,1,1\r\n", "", UNCHANGED},
    {"a count that is no number", "abc\r\n\"A\",500\r\n", "\"D\",900,1,1\r\n", "", UNCHANGED},
    {"a count beyond a single", "1e999\r\n\"A\",500\r\n", MISSING, "", UNCHANGED},
    {"a negative count", "-3\r\n\"A\",500\r\n", MISSING, "", UNCHANGED},
    // Mended: a lost table starts again with 10 empty entries.
    {"no table: 10 entries start again", MISSING, "\"D\",900,1,1\r\n", "D 900| 0| 0| 0| 0| 0| 0| 0| 0| 0",
     "10\r\n\"D\",900\r\n" + TEN_EMPTY},
    {"no table and no result", MISSING, MISSING, " 0| 0| 0| 0| 0| 0| 0| 0| 0| 0", "10\r\n\"\",0\r\n" + TEN_EMPTY},
};
INSTANTIATE_TEST_SUITE_P(HighScores, MergeCases, testing::ValuesIn(MERGE_CASES), NamedByWhat{});

TEST(HighScores, AHugeCountReadsNoMoreThanAThousandEntries) {
    TempDir dir;
    dir.write("hiscore.dat", tableFile(1000000000, entriesDown(1200)));
    // One is taken off the size for the unused entry 0. Of the 1200 records, 1000 remain.
    EXPECT_EQ(textOf([&] { return std::to_string(mergeHighScores(dir.folder()).size() - 1); }), "1000");
    RecordFile back = recordFileFromData(dir.read("hiscore.dat"));
    // The count in the rewritten file is the number of entries kept, not the billion it claimed.
    EXPECT_EQ(readReal(back), 1000.0f);
}

TEST(HighScores, ATableThatCannotBeWrittenStillMergesInMemory) {
    TempDir dir;
    // A directory under the table's name can be neither read nor replaced as a file, yet the
    // result must still lead the entries returned.
    std::filesystem::create_directory(dir.path / "hiscore.dat");  // no file can be written there
    dir.write("hi.dat", "\"D\",900,1,1\r\n");
    EXPECT_EQ(textOf([&] { return shown(mergeHighScores(dir.folder())).substr(0, 5); }), "D 900");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "hiscore.dat"));
}

TEST(GameResult, WrittenAsOneRecord) {
    struct Case {
        std::string name;
        int32_t cash;
        std::string line;
    };
    // The cash is written without its sign, so -350 becomes 350. A name is cut to 25 characters,
    // which ends the alphabet at Y. Double quotes in a name become single ones, since a double
    // quote would close the item early.
    const Case cases[] = {
        {"ANN", 200, "\"ANN\",200,1,1\r\n"},
        {"LOSER", -350, "\"LOSER\",350,1,1\r\n"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 5, "\"ABCDEFGHIJKLMNOPQRSTUVWXY\",5,1,1\r\n"},
        {"say \"hi\"", 0, "\"say 'hi'\",0,1,1\r\n"},
        {"", 2147483647, "\"\",2147483647,1,1\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The old contents must be replaced completely, with nothing left behind or added to.
        dir.write("hi.dat", "old");
        EXPECT_EQ(textOf([&] {
            writeGameResult(dir.folder(), c.name, c.cash);
            return std::string();
        }),
                  "");
        EXPECT_EQ(dir.names(), std::set<std::string>{"hi.dat"}) << "Hi.Dat is the same file as hi.dat";
        EXPECT_EQ(dir.read("hi.dat"), c.line);
    }
}

TEST(GameResult, ACashWithNoAbsoluteLongLeavesTheOldResult) {
    TempDir dir;
    dir.write("Hi.Dat", "old");
    // The lowest 32-bit number is written as a difference because 2147483648 does not fit an int.
    // Its absolute value is one more than the largest, so it overflows, and that must happen
    // before the old file is touched.
    EXPECT_EQ(failureOf([&] { writeGameResult(dir.folder(), "X", -2147483647 - 1); }), ERR_OVERFLOW);
    EXPECT_EQ(dir.read("Hi.Dat"), "old");
}

// Whether the text is a whole table of ten entries in descending order.
std::string checkTable(const std::string& text) {
    RecordFile file = recordFileFromData(text);
    try {
        if (readReal(file) != 10) return "count";
        float previous = 1e30f;
        // The start value is above any score used here, so the first entry passes. Equal
        // neighbours are allowed, as a table of blank entries has ten zeros.
        for (int i = 1; i <= 10; ++i) {
            readText(file);
            float score = readReal(file);
            if (score > previous) return "order";
            previous = score;
        }
        // An empty text means the table is whole; otherwise the text names what is wrong. A record
        // cut short ends in the catch below.
        return atEnd(file) ? "" : "trailing data";
    } catch (const BasicError& error) {
        return error.what();
    }
}

std::string checkResult(const std::string& text) {
    RecordFile file = recordFileFromData(text);
    try {
        readText(file);
        readLong(file);
        // The name and cash may be anything readable, but the two items after them must both be 1.
        if (readInteger(file) != 1 || readInteger(file) != 1) return "trailing items";
        return atEnd(file) ? "" : "trailing data";
    } catch (const BasicError& error) {
        return error.what();
    }
}

// A program killed at any moment while it rewrites the table never leaves a damaged
// one: the file holds either the old table or the new one.
TEST(HighScores, KilledDuringTheRewriteLeavesAWholeTable) {
    TempDir dir;
    // Both files are whole before the first round, so a child killed before it has written
    // anything still leaves something valid to check.
    dir.write("hiscore.dat", "10\r\n" + std::string("\"\",0\r\n") + TEN_EMPTY);
    dir.write("hi.dat", "\"\",0,1,1\r\n");
    std::mt19937 random(200);
    int checked = 0;
    for (int round = 0; round < 200; ++round) {
        pid_t child = ::fork();
        // A failed fork gives -1, and kill with -1 would signal every process it may reach, so the
        // test must stop here.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves through _exit, which skips the exit handlers and output buffers it
            // copied from the test process.
            if (::chdir(dir.path.c_str()) != 0) ::_exit(2);
            // Each round starts its names at another 100000, so they differ from round to round,
            // while the score starts again from 0. The loop has no end of its own: the child stops
            // when it is killed or when a call throws.
            for (int k = round * 100000;; ++k) {
                try {
                    writeGameResult(dir.folder(), "P" + std::to_string(k), k % 100000);
                    mergeHighScores(dir.folder());
                } catch (...) {
                    ::_exit(3);
                }
            }
        }
        // The wait is 0 to 2999 microseconds, so the kill falls at different points of the work,
        // sometimes before the first write.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that ended with code 2 or 3 failed to enter the directory or had an exception,
        // and would prove nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the rewriting child ended by itself";
        ASSERT_EQ(checkTable(dir.read("hiscore.dat")), "") << "round " << round;
        ASSERT_EQ(checkResult(dir.read("hi.dat")), "") << "round " << round;
        ++checked;
    }
    EXPECT_EQ(checked, 200);
    // A kill between naming the new contents and the rename leaves at most one
    // pending file beside each of the two files.
    EXPECT_LE(dir.names().size(), 4u);
}

}  // namespace
