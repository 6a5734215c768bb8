/*
 * Turns script text into sections of events, and events back into script lines. The parser goes
 * line by line, building one event at a time and appending it to the newest section. The first
 * error ends the parse and is left in the result beside the events read before it, so a caller
 * must look at the error first. Unescaping undoes escaping, so recorded text reads back as the
 * same characters.
 */
#include "input_script.h"

#include <charconv>

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// A backslash before anything but n, e or a backslash is an ordinary character.
std::string unescape(std::string_view raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // Past the end the next character counts as NUL, so a lone backslash at the end of the
        // text is kept as it is.
        char e = i + 1 < raw.size() ? raw[i + 1] : '\0';
        if (c == '\\' && (e == 'n' || e == 'e' || e == '\\')) {
            out += e == 'n' ? '\r' : e == 'e' ? '\x1b' : '\\';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Where no literal text follows, a "#" starts a comment to the end of the line.
std::string_view withoutComment(std::string_view s) { return trimmed(s.substr(0, s.find('#'))); }

}  // namespace

// The backslash itself has to be doubled: a typed backslash followed by "n" would otherwise read
// back as Enter.
std::string escapeScriptText(std::string_view characters) {
    std::string out;
    for (char c : characters) {
        if (c == '\r') out += "\\n";
        else if (c == '\x1b') out += "\\e";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::string formatInputEvent(const InputEvent& event) {
    std::string line = event.frame >= 0 ? "@" + std::to_string(event.frame) + " " : "";
    switch (event.kind) {
        case InputKind::PRESS: return line + "press " + nameForScanCode(event.scanCode);
        case InputKind::RELEASE: return line + "release " + nameForScanCode(event.scanCode);
        case InputKind::TYPE:
        case InputKind::LINE: return line + "type " + escapeScriptText(event.text);
    }
    return line;
}

ScriptParse parseInputScript(std::string_view text) {
    ScriptParse result;
    // There is a section from the start, so back() is valid below and events ahead of any "=="
    // line have a place to go.
    result.sections.push_back({});
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size() && result.error.empty()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view rawLine = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!rawLine.empty() && rawLine.back() == '\r') rawLine.remove_suffix(1);
        auto failAt = [&](const std::string& why) {
            result.error = "line " + std::to_string(lineNumber) + ": " + why;
        };

        std::string_view line = rawLine;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        if (line.substr(0, 2) == "==") {
            std::string_view program = withoutComment(line.substr(2));
            if (program.empty()) {
                failAt("a section needs a program name");
                break;
            }
            ScriptSection& current = result.sections.back();
            // The first header names the opening section if that is still empty, so "== A" at the
            // top makes A section 1. After earlier events it starts section 2 instead, and those
            // events stay with the first program.
            if (current.program.empty() && current.events.empty()) current.program = program;
            else result.sections.push_back({std::string(program), {}});
            if (end == text.size()) break;
            continue;
        }

        InputEvent event;
        event.lineNumber = lineNumber;
        if (line.front() == '@') {
            size_t space = line.find(' ');
            // For "@12 press Right" the space is at 3, which leaves the two characters "12".
            // Without a space the rest of the line is taken, so a bad number is reported before a
            // missing event.
            std::string_view number = line.substr(1, space == std::string_view::npos ? line.size() - 1 : space - 1);
            int frame = 0;
            auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), frame);
            // The parse stops at the first character that is no digit, so the end pointer must be
            // checked too, or "12x" would pass as 12.
            if (number.empty() || ec != std::errc() || p != number.data() + number.size() || frame < 0) {
                failAt("bad frame number \"" + std::string(number) + "\"");
                break;
            }
            event.frame = frame;
            if (space == std::string_view::npos) {
                failAt("an event is missing after the frame number");
                break;
            }
            line = line.substr(space + 1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        }
        size_t space = line.find(' ');
        std::string_view verb = line.substr(0, space);
        // Just one space is taken off: any more belong to the text, and "type  a" types a space
        // and then "a".
        std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);

        if (verb == "press" || verb == "release") {
            event.kind = verb == "press" ? InputKind::PRESS : InputKind::RELEASE;
            // Untimed events are passed on only as their characters. A press or release has none
            // and would be lost without a frame.
            if (event.frame < 0) {
                failAt(std::string(verb) + " needs a frame (@N)");
                break;
            }
            std::string_view keyName = withoutComment(rest);
            event.scanCode = scanCodeForName(keyName);
            if (event.scanCode == 0) {
                failAt("unknown key \"" + std::string(keyName) + "\"");
                break;
            }
        } else if (verb == "type" || verb == "line") {
            event.kind = verb == "type" ? InputKind::TYPE : InputKind::LINE;
            event.text = unescape(rest);
            // The added Enter makes a bare "line" valid, while an empty "type" is refused below.
            if (event.kind == InputKind::LINE) event.text += '\r';
            if (event.kind == InputKind::TYPE && event.text.empty()) {
                failAt("type needs characters");
                break;
            }
        } else {
            failAt("unknown event \"" + std::string(verb) + "\"");
            break;
        }
        result.sections.back().events.push_back(std::move(event));
        if (end == text.size()) break;
    }
    return result;
}

// Sections are taken by place alone; their program names are not compared. The pointer leads into
// the script and is good only while that lives unchanged.
const ScriptSection* scriptSectionFor(const ScriptParse& script, int chainPlace) {
    if (chainPlace < 1 || static_cast<size_t>(chainPlace) > script.sections.size()) return nullptr;
    return &script.sections[static_cast<size_t>(chainPlace) - 1];
}
