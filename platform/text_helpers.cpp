/*
 * Lowercases, trims, compares and parses short strings without shared state; the number parser
 * trims first, so blanks around a number are accepted.
 */
#include "text_helpers.h"

#include <cctype>
#include <charconv>

std::string lowerText(std::string_view text) {
    std::string out(text);
    // A negative char is undefined input for tolower, hence the step through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimText(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "";
    size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

bool parseWholeNumber(std::string_view text, long long& value) {
    std::string t = trimText(text);
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    // from_chars accepts a minus but no plus, so a plus is skipped here.
    if (begin != end && *begin == '+') ++begin;
    if (begin == end) return false;
    auto [p, ec] = std::from_chars(begin, end, value);
    // For "12x" parsing stops at the x: the result is false, yet value already holds 12.
    return ec == std::errc() && p == end;
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
