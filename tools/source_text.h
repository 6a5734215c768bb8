#pragma once
// Reading the demo game's text sources: lines with their numbers, words, and errors that
// name the file and line so an author can find the mistake.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/record_file.h"

struct SourceLine {
    int number = 0;
    std::string text;
};

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void sourceFail(const std::filesystem::path& file, int line, const std::string& message);

std::string readWholeFile(const std::filesystem::path& file);
void writeWholeFile(const std::filesystem::path& file, const std::string& bytes);

// Every line of the file, without line ends; a trailing CR is dropped.
std::vector<SourceLine> readSourceLines(const std::filesystem::path& file);

// Blank lines and lines whose first non-blank character is '#' carry nothing.
bool isBlankOrComment(const std::string& text);

// Words separated by blanks; a word in double quotes may hold blanks.
std::vector<std::string> splitWords(const std::string& text);

// A whole number, or a failure naming the place.
int parseNumber(const std::string& word, const std::filesystem::path& file, int line);

// Text with every line ended by CR LF, as the programs' record reader expects.
std::string withDosLineEnds(const std::string& text);

// The records a writer of the shared formats produces, as bytes.
template <class Write>
std::string recordsOf(Write&& write) {
    RecordFile file = recordFileInMemory();
    write(file);
    return file.data;
}
// The file's bytes read as records, for the shared readers.
RecordFile recordsFrom(const std::filesystem::path& file);
