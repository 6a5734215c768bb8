/*
 * Reads and writes the tools' files and takes source lines apart into words and numbers. Files are
 * handled as raw bytes, so line ends are dealt with here: readSourceLines drops carriage returns
 * at line ends and withDosLineEnds puts them in. Lines keep their number from the file, which lets
 * sourceFail point the author to the place of an error.
 */
#include "tools/source_text.h"

#include <charconv>
#include <fstream>
#include <sstream>

// Always throws. Callers rely on that and go on without a return, for instance by indexing words
// they have just checked.
void sourceFail(const std::filesystem::path& file, int line, const std::string& message) {
    throw SourceError(file.string() + ":" + std::to_string(line) + ": " + message);
}

std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string() + ": cannot be read");
    std::ostringstream bytes;
    // An empty file inserts nothing and marks the string stream as failed, but str() still gives
    // the empty text.
    bytes << in.rdbuf();
    return bytes.str();
}

void writeWholeFile(const std::filesystem::path& file, const std::string& bytes) {
    // A bare file name has no parent, and there is then no directory to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened is noticed here too, since writing to it leaves the stream
    // in error.
    if (!out) throw SourceError(file.string() + ": cannot be written");
}

RecordFile recordsFrom(const std::filesystem::path& file) { return recordFileFromData(readWholeFile(file)); }

std::vector<SourceLine> readSourceLines(const std::filesystem::path& file) {
    std::vector<SourceLine> lines;
    std::istringstream in(readWholeFile(file));
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Blank and comment lines are kept as well, so numbers match the file and a map can end at
        // an empty line.
        lines.push_back({++number, text});
    }
    return lines;
}

bool isBlankOrComment(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    // Only a '#' that comes first makes a comment; later in a line it is an ordinary character.
    return first == std::string::npos || text[first] == '#';
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // A quote at the start of a word keeps its spaces, and "" gives an empty word. Without a
        // closing quote the word takes the rest of the line.
        if (text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) close = text.size();
            word = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
        }
        words.push_back(word);
    }
    return words;
}

int parseNumber(const std::string& word, const std::filesystem::path& file, int line) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // Both tests are needed: the error code catches empty words and numbers too big for an int,
    // the pointer catches leftovers as in "12x". A minus sign is accepted, a plus sign is not.
    if (ec != std::errc() || ptr != end) sourceFail(file, line, "'" + word + "' is not a whole number");
    return value;
}

std::string withDosLineEnds(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Dropping the returns already there keeps lines from ending in two of them.
        if (text[i] == '\r') continue;
        if (text[i] == '\n') out += "\r\n";
        else out += text[i];
    }
    // Closes an unfinished last line: "a\nb" ends as "a\r\nb\r\n". Empty text stays empty.
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}
