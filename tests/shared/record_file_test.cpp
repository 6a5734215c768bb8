/*
 * Checks the reader and writer of record files, in which items stand between commas and line ends
 * and texts may be quoted. Reading works on a RecordFile's data and moves its position on past
 * each item; writing appends records to the same data, and closing stores them on disk. The tests
 * first read tables of small inputs, then feed random bytes, then check how numbers are written,
 * shown and rounded, and last go through real files in a TempDir. Failures are BasicError
 * exceptions and are mostly compared by message.
 */
#include "shared/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/error.h"
#include "support/case_names.h"
#include "support/temp_dir.h"

namespace {

// Reads items of the given kinds (I Integer, L Long, R Real, T Text) one after another
// and shows each result; a failure shows as "!message" and reading goes on, so a case
// also shows where the reader stands after it.
std::string readItems(const std::string& data, const std::string& kinds) {
    RecordFile file = recordFileFromData(data);
    std::string shown;
    for (char kind : kinds) {
        if (!shown.empty()) shown += " | ";
        // Each item has its own try, so a failed item does not end the case; what the next item
        // reads shows how much the failed one took.
        try {
            switch (kind) {
                case 'I': shown += std::to_string(readInteger(file)); break;
                case 'L': shown += std::to_string(readLong(file)); break;
                case 'R': shown += formatRealRecord(readReal(file)); break;
                default: shown += "[" + readText(file) + "]"; break;
            }
        } catch (const BasicError& error) {
            shown += std::string("!") + error.what();
        }
    }
    return shown;
}

// One input with the kinds to read from it, one letter per item, and the joined results expected.
struct ReadCase {
    const char* what;
    std::string data;
    const char* kinds;
    const char* expected;
};

// Makes a failing case print its description instead of the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class ReaderCases : public testing::TestWithParam<ReadCase> {};

// Runs once for each row of the two tables below.
TEST_P(ReaderCases, ReadAsBasicDoes) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(readItems(c.data, c.kinds), c.expected) << c.what;
}

using namespace std::string_literals;

// Range is checked after rounding to even: -32768.5 becomes -32768 and fits, while 32767.5 becomes
// 32768 and overflows. An item that overflows is still consumed, so the 5 after three failures is
// read normally. A line feed on its own does not end a number, which turns "1\n2" into 12, but a
// space does.
const ReadCase NUMERIC_CASES[] = {
    {"spaces around items; the next line's item follows", "  12 , 7\r\nX", "IIT", "12 | 7 | [X]"},
    {"no final line end", "1,2,3", "III", "1 | 2 | 3"},
    {"a lone LF runs two numbers together", "1\n2\r\n3\r\n", "II", "12 | 3"},
    {"a CR straight after a LF is passed over", "1\n\r2,3", "II", "12 | 3"},
    {"a space ends a number; the next starts after it", "1 2", "II", "1 | 2"},
    {"a tab inside a number is ignored", "1\t2", "I", "12"},
    {"halves go to the even neighbour", "2.5,3.5,-2.5,-3.5,0.5,1.5", "IIIIII", "2 | 4 | -2 | -4 | 0 | 2"},
    {"just off the halves", "2.5000001,-0.4999", "II", "3 | 0"},
    {"Integer range ends", "32767,-32768,32767.4,-32768.5", "IIII", "32767 | -32768 | 32767 | -32768"},
    {"Integer range overflow, item still consumed", "32768,-32769,32767.5,5", "IIII",
     "!Overflow | !Overflow | !Overflow | 5"},
    {"Long range", "2147483647,-2147483648,2147483648,2.5,1e10", "LLLLL",
     "2147483647 | -2147483648 | !Overflow | 2 | !Overflow"},
    {"E and D exponents, either case", "1E3,1D3,1e+2,2.5E-1,1d-1", "RRRRR", "1000 | 1000 | 100 | .25 | .1"},
    {"an empty item is 0", "1,,3", "III", "1 | 0 | 3"},
    {"a record ending in a comma has an empty last item", "1,\r\n", "III", "1 | 0 | !Input past end of file"},
    {"trailing spaces are not an item", "7   ", "II", "7 | !Input past end of file"},
    {"an empty file", "", "IRT", "!Input past end of file | !Input past end of file | !Input past end of file"},
    {"a number's text is the longest numeric prefix", "12abc,1.2.3,1e,1e+,3x4", "IRIII", "12 | 1.2 | 1 | 1 | 3"},
    {"no digits at all is 0", "--5,+,.,e5,-,&H10", "IIIIII", "0 | 0 | 0 | 0 | 0 | 0"},
    {"a point with nothing before it", "-.5,.25", "RR", "-.5 | .25"},
    {"reals beyond a single overflow, tiny ones are 0", "3e38,4e38,1e999,1e-50", "RRRR",
     "3E+38 | !Overflow | !Overflow | 0"},
    {"a huge exponent is Overflow for every target", "1e999,1e999,1e999", "ILR", "!Overflow | !Overflow | !Overflow"},
    {"negative zero", "-0", "I", "0"},
    {"whole numbers of many digits", "007,+12,0000000000000000001,999999999999999,-2147483648,12345678901234567", "IIILLL",
     "7 | 12 | 1 | !Overflow | -2147483648 | !Overflow"},
    {"a quote inside a numeric item is part of its text", "\"5\",6", "II", "0 | 6"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, ReaderCases, testing::ValuesIn(NUMERIC_CASES), NamedByWhat{});

// Quotes keep commas, line ends and outer blanks in a text. The closing quote ends the item at
// once, so in "abc"x,y the x is already the next text. A line feed left behind after a closing
// quote makes the next item an unquoted one, and its quotes then become part of the text.
const ReadCase TEXT_CASES[] = {
    {"a comma inside quotes belongs to the text", "\"a,b\"\r\na,b\r\n", "TTT", "[a,b] | [a] | [b]"},
    {"unquoted text is trimmed", "  hello   \r\n", "T", "[hello]"},
    {"leading tabs go, trailing tabs stay", "\t x y \r\nx\t \r\n", "TT", "[x y] | [x\t]"},
    {"a character after the closing quote starts the next item", "\"abc\"x,y", "TTT", "[abc] | [x] | [y]"},
    {"quoted text holds line ends", "\"a\r\nb\",c", "TT", "[a\r\nb] | [c]"},
    {"NUL is dropped from quoted text", "\"a\0b\""s, "T", "[ab]"},
    {"LF inside unquoted text is skipped", "ab\ncd\r\n", "T", "[abcd]"},
    {"a quote that never closes takes the rest", "\"abc", "TT", "[abc] | !Input past end of file"},
    {"an empty line is an empty text", "\r\nx", "TT", "[] | [x]"},
    {"no final line end", "a,b", "TT", "[a] | [b]"},
    {"tags and numbers mixed", "\"[blocks]\"\r\n3,-1,40\r\n", "TIII", "[[blocks]] | 3 | -1 | 40"},
    {"a number read as text", "  12 , 7\r\n", "TT", "[12] | [7]"},
    {"a LF after a closing quote is left to the next item", "\"a\"\n\"b\"\r\n", "TT", "[a] | [\"b\"]"},
};
INSTANTIATE_TEST_SUITE_P(Texts, ReaderCases, testing::ValuesIn(TEXT_CASES), NamedByWhat{});

TEST(RecordReader, StandsAtTheNextLineAfterAnItem) {
    RecordFile file = recordFileFromData("  12 , 7\r\nnext");
    readInteger(file);
    readInteger(file);
    // Reading the 7 also takes the carriage return and line feed behind it, so the position is at
    // the next record.
    EXPECT_EQ(file.data.substr(file.position), "next");
    EXPECT_FALSE(atEnd(file));
    readText(file);
    // The last text has no line end, and the end of the data closes it.
    EXPECT_TRUE(atEnd(file));
}

TEST(RecordReader, RefusesFilesNotOpenForReading) {
    RecordFile closed = recordFileFromData("1");
    // The file starts out open for reading; each step here changes one thing, so the refusal can
    // come from nothing else.
    closed.open = false;
    EXPECT_EQ(failureOf([&] { readInteger(closed); }), ERR_BAD_FILE_MODE);
    RecordFile writing = recordFileFromData("1");
    writing.mode = RecordMode::WRITE;
    EXPECT_EQ(failureOf([&] { readText(writing); }), ERR_BAD_FILE_MODE);
    RecordFile reading = recordFileFromData("");
    // The mode is checked in the other direction too: a file open for reading takes no records.
    EXPECT_EQ(failureOf([&] { writeRecord(reading, {Integer{1}}); }), ERR_BAD_FILE_MODE);
}

// Each successful read takes at least one character, so no input keeps a reading loop
// going longer than the file is long; and no input makes the reader crash.
TEST(RecordReader, GarbageAlwaysEnds) {
    std::mt19937 random(20261220);
    // The characters that matter to the reader are picked often here, so odd combinations turn up.
    // The NUL in the middle belongs to the set; the - 1 below leaves out just the one that ends
    // the literal.
    const char alphabet[] = "0123456789.,+-eEdD \"\r\n\t\0abc\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string data;
        size_t length = random() % 120;
        for (size_t i = 0; i < length; ++i)
            data.push_back(round % 3 == 0 ? static_cast<char>(random() & 0xFF)
                                          : alphabet[random() % (sizeof alphabet - 1)]);
        RecordFile file = recordFileFromData(data);
        size_t reads = 0;
        bool ended = false;
        // With at least one character taken per read, data of n bytes allows at most n reads
        // before the end is reported. The bound stops the loop if that does not hold, and ended
        // then stays false.
        while (reads <= data.size() + 1) {
            size_t before = file.position;
            try {
                switch (random() % 4) {
                    case 0: readInteger(file); break;
                    case 1: readLong(file); break;
                    case 2: readReal(file); break;
                    default: readText(file); break;
                }
            } catch (const BasicError& error) {
                // Other failures, such as Overflow, do not end the loop; they count as reads and
                // must move the position as well.
                if (std::string(error.what()) == ERR_PAST_END) {
                    ended = true;
                    break;
                }
            }
            ASSERT_GT(file.position, before) << "a read took no character";
            ASSERT_LE(file.position, data.size());
            ++reads;
        }
        EXPECT_TRUE(ended);
    }
}

// A real and the text it must be written as.
struct RealForm {
    float value;
    const char* text;
    const char* what = nullptr;  // where the text alone does not tell the case
};

void PrintTo(const RealForm& c, std::ostream* os) { *os << c.text; }

// Runs the one check below for each row of REAL_FORMS.
class RealForms : public testing::TestWithParam<RealForm> {};

TEST_P(RealForms, WrittenInAtMostSevenDigits) {
    EXPECT_EQ(formatRealRecord(GetParam().value), GetParam().text) << GetParam().value;
}

// A value that needs more than seven digits before the point turns to an exponent: 9999999 is
// written plainly and 10000000 as 1E+07. Small values keep the plain form while seven places can
// hold them, so .0001 is plain and 1.234E-05 is not. The zero before the point is left out. An
// infinity is written as the largest real and a NaN as 0, so the file holds a readable number in
// each case.
const RealForm REAL_FORMS[] = {
    {300, "300"},
    {0.25f, ".25"},
    {-0.5f, "-.5"},
    {12345678, "1.234568E+07"},
    {-12345678, "-1.234568E+07"},
    {1234567, "1234567"},
    {9999999, "9999999"},
    {10000000, "1E+07"},
    {100000, "100000"},
    {0, "0"},
    {-0.0f, "0", "negative zero"},
    {12.5f, "12.5"},
    {0.05f, ".05"},
    {0.1f, ".1"},
    {1.0f / 3, ".3333333"},
    {3.14159265f, "3.141593"},
    {123456.7f, "123456.7"},
    {0.0001f, ".0001"},
    {0.00001234f, "1.234E-05"},
    {1e20f, "1E+20"},
    {std::numeric_limits<float>::infinity(), "3.402823E+38"},
    {-std::numeric_limits<float>::infinity(), "-3.402823E+38"},
    {std::numeric_limits<float>::quiet_NaN(), "0", "not a number"},
};
INSTANTIATE_TEST_SUITE_P(Writer, RealForms, testing::ValuesIn(REAL_FORMS),
                         [](const testing::TestParamInfo<RealForm>& info) {
                             // The description goes before the text where there is one, because
                             // zero, negative zero and NaN all give "0" and test names must
                             // differ.
                             return caseName(info.param.what ? info.param.what : info.param.text);
                         });

// What is written reads back as the value rounded to seven digits, which then writes
// the same text again.
TEST(RecordWriter, RealsReadBack) {
    const float values[] = {300, 0.25f, -0.5f, 12345678, 1234567, -9999999, 0.1f, 12.34f,
                            1e-5f, 3.4e38f, -1e-30f, 65535, 16777216};
    for (float value : values) {
        std::string text = formatRealRecord(value);
        RecordFile file = recordFileFromData(text + "\r\n");
        float back = readReal(file);
        // The texts are compared and not the reals, since a value with more than seven digits
        // comes back changed.
        EXPECT_EQ(formatRealRecord(back), text) << value;
        // Whole numbers below ten million have at most seven digits and must come back exactly.
        if (std::fabs(value) < 1e7f && value == std::floor(value)) {
            EXPECT_EQ(back, value);
        }
    }
    RecordFile file = recordFileFromData(formatRealRecord(12345678) + "\r\n");
    // 12345678 is written as 1.234568E+07, which is 12345680.
    EXPECT_EQ(readReal(file), 12345680.0f);
}

TEST(RecordWriter, RecordForms) {
    struct Case {
        // The list refers to an array that lives as long as the cases table. A Case copied to
        // outlive the table would point at items that are gone.
        std::initializer_list<RecordItem> items;
        const char* line;
    };
    // Texts are always quoted, and a double quote inside becomes a single one because it would end
    // the text on reading. The lowest Long is written as a subtraction since 2147483648 does not
    // fit an int.
    const Case cases[] = {
        {{std::string("[blocks]")}, "\"[blocks]\"\r\n"},
        {{Integer{3}, Integer{-1}, Integer{40}}, "3,-1,40\r\n"},
        {{std::string("ANN"), Long{200}, Integer{1}, Integer{1}}, "\"ANN\",200,1,1\r\n"},
        {{Long{-2147483647 - 1}, Real{-0.5f}}, "-2147483648,-.5\r\n"},
        {{std::string("say \"hi\"")}, "\"say 'hi'\"\r\n"},
        {{std::string("")}, "\"\"\r\n"},
    };
    for (const Case& c : cases) {
        RecordFile file;
        file.mode = RecordMode::WRITE;
        file.open = true;
        // Even for the null device the record is put into data, which is where the line is
        // checked.
        file.nullDevice = true;
        writeRecord(file, c.items);
        EXPECT_EQ(file.data, c.line);
    }
}

TEST(RecordWriter, ANulByteIsLeftOutAsReadingWouldDropIt) {
    RecordFile out = recordFileInMemory();
    // The length of 3 keeps the b, which would otherwise be lost behind the NUL.
    writeRecord(out, {std::string("a\0b", 3)});
    EXPECT_EQ(out.data, "\"ab\"\r\n");
}

TEST(RecordWriter, TextsAndNumbersReadBack) {
    RecordFile out;
    out.mode = RecordMode::WRITE;
    out.open = true;
    writeRecord(out, {std::string("a, \"b\""), Integer{-32768}, Long{2147483647}, Real{12345678}});
    writeRecord(out, {std::string("  padded  "), std::string("line\r\nend")});
    // The written data is read straight from memory, so no file has to be opened or closed.
    RecordFile in = recordFileFromData(out.data);
    // The comma survives because of the quotes, and the inner quotes come back as single ones.
    EXPECT_EQ(readText(in), "a, 'b'");
    EXPECT_EQ(readInteger(in), -32768);
    EXPECT_EQ(readLong(in), 2147483647);
    EXPECT_EQ(readReal(in), 12345680.0f);
    EXPECT_EQ(readText(in), "  padded  ");
    EXPECT_EQ(readText(in), "line\r\nend");
    EXPECT_TRUE(atEnd(in));
}

TEST(DisplayNumber, SignPositionAndNoTrailingSpace) {
    // A number that is not negative gets a space where the minus would stand, so 1500 and -5 both
    // start with one sign character. Negative zero counts as zero and gets the space.
    EXPECT_EQ(displayNumber(1500LL), " 1500");
    EXPECT_EQ(displayNumber(0LL), " 0");
    EXPECT_EQ(displayNumber(-5LL), "-5");
    EXPECT_EQ(displayNumber(12.5f), " 12.5");
    EXPECT_EQ(displayNumber(0.05f), " .05");
    EXPECT_EQ(displayNumber(12.34f), " 12.34");
    EXPECT_EQ(displayNumber(1000.0f), " 1000");
    EXPECT_EQ(displayNumber(-0.5f), "-.5");
    EXPECT_EQ(displayNumber(-0.0f), " 0");
    EXPECT_EQ(displayNumber(12345678.0f), " 1.234568E+07");
}

// roundReal rounds without a library call; it must agree with the library's rounding to
// even on every real, and fail ("Overflow") exactly where that leaves 16 bits.
TEST(RoundReal, AgreesWithTheLibrarysRoundingToEven) {
    // Runs one value through roundReal and through the library. A thrown Overflow is right only
    // when the library's result lies outside 16 bits, and a returned number only when it lies
    // inside.
    auto check = [](float v) {
        const double expected = std::nearbyint(static_cast<double>(v));
        // Both comparisons are false for a NaN, so it counts as not fitting and has to overflow.
        const bool fits = expected >= -32768.0 && expected <= 32767.0;
        try {
            const int whole = roundReal(v);
            ASSERT_TRUE(fits) << v;
            ASSERT_EQ(whole, static_cast<int>(expected)) << v;
        } catch (const BasicError& e) {
            ASSERT_FALSE(fits) << v;
            ASSERT_STREQ(e.what(), "Overflow");
        }
    };
    // These are the edges: -32768.5 rounds to -32768 and fits, while -32768.51 rounds to -32769
    // and does not. The very large reals, the infinities and the NaN must all overflow; 1e-40 must
    // give 0.
    for (float v : {0.5f, 1.5f, 2.5f, -0.5f, -1.5f, -2.5f, 32767.4f, 32767.5f, -32768.5f, -32768.51f, 1e-40f, 6.7553994e15f,
                    -6.7553994e15f, 4.5035996e15f, FLT_MAX, -FLT_MAX, std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        check(v);
    std::mt19937 random(2026);
    for (int i = 0; i < 300000; ++i) {
        // Halves near the ends of the range, reals within it, and any bit pattern at all.
        const uint32_t bits = static_cast<uint32_t>(random());
        float v;
        // The first kind steps by halves from -35000 to 34999.5, which crosses both ends of the
        // range. The second adds sixteenths from the top four bits to a whole number.
        if (i % 3 == 0) v = static_cast<float>(static_cast<int>(bits % 140000) - 70000) / 2.0f;
        else if (i % 3 == 1) v = static_cast<float>(static_cast<int>(bits % 70000) - 35000) + static_cast<float>(bits >> 28) / 16.0f;
        else std::memcpy(&v, &bits, sizeof v);
        check(v);
    }
}

TEST(RecordFiles, WrittenWholeOnClose) {
    TempDir dir;
    std::string seen = textOf([&] {
        RecordFile file = openRecordFile(dir.folder(), "Test.Dat", RecordMode::WRITE);
        writeRecord(file, {std::string("[bad]")});
        writeRecord(file, {Integer{0}});
        // The file must still be absent here, because writing gathers the records in memory and
        // closing puts them on disk.
        std::string before = dosFileExists(dir.folder(), "test.dat") ? "there" : "absent";
        closeRecordFile(file);
        closeRecordFile(file);  // a second close changes nothing
        // The name is found whatever its case, but the file on disk keeps the spelling it was
        // created with.
        RecordFile back = openRecordFile(dir.folder(), "TEST.DAT", RecordMode::READ);
        std::string tag = readText(back);
        return before + " " + tag + " " + std::to_string(readInteger(back));
    });
    EXPECT_EQ(seen, "absent [bad] 0");
    EXPECT_EQ(dir.names(), std::set<std::string>{"Test.Dat"});
    EXPECT_EQ(dir.read("Test.Dat"), "\"[bad]\"\r\n0\r\n");
}

TEST(RecordFiles, OpeningFailures) {
    TempDir dir;
    EXPECT_EQ(failureOf([&] { openRecordFile(dir.folder(), "missing.dat", RecordMode::READ); }),
              ERR_FILE_NOT_FOUND);
    // A missing folder is told apart from a missing file, for reading and for writing alike.
    EXPECT_EQ(failureOf([&] { openRecordFile(dir.folder(), "nodir\\x.dat", RecordMode::READ); }),
              ERR_PATH_NOT_FOUND);
    EXPECT_EQ(failureOf([&] { openRecordFile(dir.folder(), "nodir\\x.dat", RecordMode::WRITE); }),
              ERR_PATH_NOT_FOUND);
}

TEST(RecordFiles, FailuresNameTheFileTheyWereAbout) {
    TempDir dir;
    dir.write("short.dat", "1,2\r\n");
    dir.write("num.dat", "99999\r\n");
    dir.write("big.dat", "");
    // Makes a file one byte over the limit without having to build its contents as a string.
    std::filesystem::resize_file(dir.path / "big.dat", MAX_TEXT_FILE_BYTES + 1);
    const GameFolder folder = dir.folder();
    EXPECT_EQ(namedFailureOf([&] { openRecordFile(folder, "rooms\\missing.dat", RecordMode::READ); }),
              "Path not found: rooms\\missing.dat");
    EXPECT_EQ(namedFailureOf([&] { openRecordFile(folder, "big.dat", RecordMode::READ); }), "File too large: big.dat");
    EXPECT_EQ(namedFailureOf([&] {
                  RecordFile file = openRecordFile(folder, "Short.Dat", RecordMode::READ);
                  // The file holds two numbers, so the third read runs past its end.
                  for (int i = 0; i < 3; ++i) readInteger(file);
              }),
              "Input past end of file: Short.Dat");
    EXPECT_EQ(namedFailureOf([&] {
                  RecordFile file = openRecordFile(folder, "num.dat", RecordMode::READ);
                  readInteger(file);
              }),
              "Overflow: num.dat");
    EXPECT_EQ(namedFailureOf([&] {
                  RecordFile file = openRecordFile(folder, "num.dat", RecordMode::READ);
                  // The same file would overflow when read; writing to it fails on its mode before
                  // any number matters.
                  writeRecord(file, {Integer{1}});
              }),
              "Bad file mode: num.dat");
    EXPECT_EQ(namedFailureOf([&] {
                  // A RecordFile made from bytes has no name, so the message stands alone without
                  // a colon.
                  RecordFile memory = recordFileFromData("");
                  readText(memory);
              }),
              ERR_PAST_END)
        << "bytes in memory name no file";
}

TEST(RecordFiles, NullDeviceReadsEmptyAndSwallowsWrites) {
    TempDir dir;
    std::string seen = textOf([&] {
        // The device is recognised with a trailing point and in either case, and closing it
        // creates no file, as the empty folder shows at the end.
        RecordFile out = openRecordFile(dir.folder(), "NUL.", RecordMode::WRITE);
        writeRecord(out, {Integer{1}});
        closeRecordFile(out);
        RecordFile in = openRecordFile(dir.folder(), "nul", RecordMode::READ);
        std::string empty = atEnd(in) ? "at end" : "has data";
        return empty + " " + failureOf([&] { readInteger(in); });
    });
    EXPECT_EQ(seen, std::string("at end ") + ERR_PAST_END);
    EXPECT_TRUE(dir.names().empty());
}

}  // namespace
