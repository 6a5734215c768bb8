// Random input scripts: every event the parser takes, written as the recording writes
// it, parses back to itself (a line as the characters it types), and a whole script so
// written parses to the same sections.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/input_script.h"

namespace {

// A LINE event may come back as TYPE, so the two count as one kind and are compared by text;
// presses and releases are compared by scan code. Asking only a for its kind is enough, since the
// result is already false when the kinds differ.
bool sameEvent(const InputEvent& a, const InputEvent& b) {
    const InputKind kindA = a.kind == InputKind::LINE ? InputKind::TYPE : a.kind;
    const InputKind kindB = b.kind == InputKind::LINE ? InputKind::TYPE : b.kind;
    const bool keys = a.kind == InputKind::PRESS || a.kind == InputKind::RELEASE;
    return kindA == kindB && a.frame == b.frame && (keys ? a.scanCode == b.scanCode : a.text == b.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const ScriptParse script = parseInputScript(inputBytes(bytes, size));
    if (!script.error.empty()) return 0;
    require(!script.sections.empty(), "a script is at least one section");
    std::string whole;
    for (const ScriptSection& section : script.sections) {
        // A section without a program name is written as "== intro"; the names are not compared
        // afterwards, only the events and the number of sections.
        whole += "== " + (section.program.empty() ? std::string("intro") : section.program) + "\n";
        for (const InputEvent& event : section.events) {
            const std::string line = formatInputEvent(event);
            // The line is parsed on its own and must keep its frame, so its written form cannot
            // lean on the lines before it.
            const ScriptParse one = parseInputScript(line);
            require(one.error.empty() && one.sections.size() == 1 && one.sections[0].events.size() == 1,
                    "an event written parses as one event");
            require(sameEvent(one.sections[0].events[0], event), "an event written parses back to itself");
            whole += line + "\n";
        }
    }
    const ScriptParse again = parseInputScript(whole);
    // The sizes are checked first because the loops below index both scripts with the same s and
    // e.
    require(again.error.empty() && again.sections.size() == script.sections.size(), "a script written keeps its sections");
    for (size_t s = 0; s < script.sections.size(); ++s) {
        require(again.sections[s].events.size() == script.sections[s].events.size(), "a section keeps its events");
        for (size_t e = 0; e < script.sections[s].events.size(); ++e)
            require(sameEvent(again.sections[s].events[e], script.sections[s].events[e]), "a section keeps its events");
    }
    return 0;
}
