/*
 * Translates between scan codes, key names and the keystrokes a program reads. The name table
 * joins a fixed list with the letters and digits found in the plain character row; it is built on
 * first use and then shared by lookups in both directions. Keystrokes come from the character
 * rows, indexed by scan code, or are made from the code itself beyond them.
 */
#include "key_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "text_helpers.h"

namespace {

using namespace std::literals;

// Set-1 make codes of the main block, US layout: unshifted and shifted characters.
constexpr std::string_view ROW_CODES_PLAIN =
    "\0\0331234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./\0*\0 "sv;
// Keep this as long as the plain row, whose size alone guards the indexing of both. The sv suffix
// keeps the embedded NULs, which would otherwise end the text at once.
constexpr std::string_view ROW_CODES_SHIFT =
    "\0\033!@#$%^&*()_+\b\tQWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?\0*\0 "sv;

std::vector<KeyName> makeKeyNames() {
    std::vector<KeyName> names = {
        {"Escape", 1},      {"Minus", 12},       {"Equals", 13},      {"Backspace", 14},  {"Tab", 15},
        {"LeftBracket", 26}, {"RightBracket", 27}, {"Enter", 28},     {"Ctrl", 29},       {"Semicolon", 39},
        {"Apostrophe", 40}, {"Grave", 41},       {"LShift", 42},      {"Backslash", 43},  {"Comma", 51},
        {"Period", 52},     {"Slash", 53},       {"RShift", 54},      {"PadStar", 55},    {"Alt", 56},
        {"Space", 57},      {"CapsLock", 58},    {"F1", 59},          {"F2", 60},         {"F3", 61},
        {"F4", 62},         {"F5", 63},          {"F6", 64},          {"F7", 65},         {"F8", 66},
        {"F9", 67},         {"F10", 68},         {"NumLock", 69},     {"ScrollLock", 70}, {"Home", 71},
        {"Up", 72},         {"PgUp", 73},        {"PadMinus", 74},    {"Left", 75},       {"Pad5", 76},
        {"Right", 77},      {"PadPlus", 78},     {"End", 79},         {"Down", 80},       {"PgDn", 81},
        {"Insert", 82},     {"Delete", 83},      {"Extra", 86},       {"F11", 87},        {"F12", 88},
    };
    // Letters and digits are named by what the key shows.
    static std::array<std::string, 128> shown;
    for (size_t code = 1; code < ROW_CODES_PLAIN.size(); ++code) {
        char c = ROW_CODES_PLAIN[code];
        if (!std::isalnum(static_cast<unsigned char>(c))) continue;
        shown[code] = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        // The entry holds a pointer into the string, so the array is static to outlive this call.
        names.push_back({shown[code].c_str(), static_cast<int>(code)});
    }
    std::stable_sort(names.begin(), names.end(), [](const KeyName& a, const KeyName& b) { return a.scanCode < b.scanCode; });
    return names;
}

// Names read but never written: another name is the key's own.
constexpr KeyName ALIASES[] = {{"Shift", 42}, {"Pause", KEY_PAUSE}};

}  // namespace

const std::vector<KeyName>& keyNames() {
    static const std::vector<KeyName> names = makeKeyNames();
    return names;
}

int scanCodeForName(std::string_view name) {
    for (const KeyName& k : keyNames())
        if (sameTextIgnoringCase(name, k.name)) return k.scanCode;
    for (const KeyName& k : ALIASES)
        if (sameTextIgnoringCase(name, k.name)) return k.scanCode;
    // Names come before numbers, so "1" is the key showing 1, code 2, and not code 1. Numbers
    // serve for codes without a name, such as "84".
    int number = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec == std::errc() && end == name.data() + name.size() && number >= 1 && number <= 127) return number;
    return 0;
}

// Aliases are not consulted, so 42 is written "LShift" though "Shift" reads as 42 too. A nameless
// code becomes its number, which reads back for 1 to 127.
std::string nameForScanCode(int scanCode) {
    if (scanCode == KEY_PAUSE) return "Pause";
    for (const KeyName& k : keyNames())
        if (k.scanCode == scanCode) return k.name;
    return std::to_string(scanCode);
}

std::string keystrokeFor(int scanCode, bool shift) {
    if (scanCode <= 0 || scanCode > 127) return "";
    // Codes 0 to 57 have a place in the rows: 30 gives "a", or "A" with shift.
    if (static_cast<size_t>(scanCode) < ROW_CODES_PLAIN.size()) {
        char c = (shift ? ROW_CODES_SHIFT : ROW_CODES_PLAIN)[static_cast<size_t>(scanCode)];
        if (c != '\0') return std::string(1, c);
        return "";  // control, shift, alt
    }
    if (scanCode == 58 || scanCode == 69 || scanCode == 70) return "";  // lock keys
    // Function keys, the cursor block and the keypad arrive as NUL + scan code.
    return std::string{'\0', static_cast<char>(scanCode)};
}
