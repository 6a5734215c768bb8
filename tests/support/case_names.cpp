/*
 * Turns free text into a CamelCase name: letters and digits stay, a dot or sign becomes a word,
 * and other characters are dropped but make the next letter a capital.
 */
#include "case_names.h"

#include <cctype>

std::string caseName(std::string_view words) {
    std::string name;
    bool startWord = true;
    for (char c : words) {
        // isalnum and toupper are undefined for a negative char, so bytes above 127 go in as
        // unsigned.
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            name.push_back(startWord ? static_cast<char>(std::toupper(u)) : c);
            startWord = false;
            continue;
        }
        if (c == '.') name += "Point";
        else if (c == '-') name += "Minus";
        else if (c == '+') name += "Plus";
        startWord = true;
    }
    return name.empty() ? "Empty" : name;
}
