#pragma once
// Input scripts: the keys and text of a scripted run, one event a line, in sections
// for the programs of a chain.
#include <string>
#include <string_view>
#include <vector>

#include "key_names.h"

enum class InputKind { PRESS, RELEASE, TYPE, LINE };

struct InputEvent {
    InputKind kind = InputKind::TYPE;
    int frame = -1;    // -1: untimed
    int scanCode = 0;  // press and release
    std::string text;  // type and line, escapes resolved (Enter is "\r")
    int lineNumber = 0;
};

struct ScriptSection {
    std::string program;  // "" before the first "==" line
    std::vector<InputEvent> events;
};

struct ScriptParse {
    std::vector<ScriptSection> sections;
    std::string error;  // "line 7: ..." when the script is malformed
};

ScriptParse parseInputScript(std::string_view text);

// The section a program takes: the chain place counts sections from 1; a script
// without "==" lines is one section for the first program.
const ScriptSection* scriptSectionFor(const ScriptParse& script, int chainPlace);

// Script text with the escapes \n (Enter), \e (Escape) and \\ applied the other way.
std::string escapeScriptText(std::string_view characters);

// One event as a script line ("@12 press Right", "type 66\n"), as the recording writes
// it: parsing the line gives the event back (a line event as the characters it types).
std::string formatInputEvent(const InputEvent& event);
