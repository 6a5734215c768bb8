// Random "Intro.Dat": the shared reader ends within the file under both policies and a
// script read whole reads the same under either; the intro takes no more blocks, lines,
// actors or frame slots than its tables hold, and a few title frames over what it read
// never fault.
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz_support.h"
#include "intro/intro.h"
#include "intro/script.h"
#include "intro/title_loop.h"
#include "platform/kit.h"
#include "platform/pc_internal.h"
#include "shared/intro_script.h"
#include "shared/record_file.h"

namespace {

// Each value goes through formatRealRecord and ends in a comma, so two scripts are told apart by
// their records' text and not by float equality.
std::string numbers(std::initializer_list<float> values) {
    std::string text;
    for (float v : values) text += formatRealRecord(v) + ",";
    return text;
}

// Visitor with an overload for each section kind, which std::visit needs to compile. It holds a
// reference, so each visit appends to the caller's string and the sections stay in the order
// visited.
struct Shown {
    std::string& text;
    void operator()(const IntroMusicSection& s) const { text += "midi " + s.name + " " + numbers({s.seconds}) + "\n"; }
    void operator()(const IntroTextSection& s) const {
        text += "text " + numbers({s.textCount, s.maxLines, s.ignored}) + "\n";
        for (const IntroTextRecord& t : s.blocks) {
            text += numbers({t.boxX1, t.boxY1, t.boxX2, t.boxY2, t.textStyle, t.colourLow, t.colourHigh, t.unused,
                             t.scrollLimit, t.lineCount});
            // The bar in front of each line keeps the split visible: lines "a" and "b" give
            // "|a|b", one line "ab" gives "|ab".
            for (const std::string& line : t.lines) text += "|" + line;
            text += "\n";
        }
    }
    void operator()(const IntroBadSection& s) const {
        text += "bad " + numbers({s.fileCount, s.frameSlots, s.actorCount}) + "\n";
        for (const IntroFrameFile& f : s.files) text += f.name + " " + numbers({f.slot}) + "\n";
        for (const IntroActorRecord& a : s.actors)
            text += numbers({a.startX, a.startY, a.moveType, a.firstFrame, a.frameSpan, a.leftX, a.upY, a.rightX, a.downY,
                             a.delay, a.speed}) +
                    "\n";
    }
};

std::string shown(const IntroScript& script) {
    std::string text;
    for (const std::string& tag : script.tags) text += tag + ";";
    text += "\n";
    for (const IntroSection& section : script.sections) std::visit(Shown{text}, section);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string data = inputBytes(bytes, size);
    RecordFile skipFile = recordFileFromData(data);
    const IntroScript skipped = readIntroScriptFile(skipFile, FailurePolicy::SKIP);
    // Under SKIP this must hold for any input, an empty one too.
    require(skipped.tags.size() == 3 && skipped.sections.size() <= 3, "three tags, at most three sections");
    try {
        RecordFile stopFile = recordFileFromData(data);
        // A STOP read that fails throws before the comparison, so only scripts read whole are
        // compared.
        require(shown(readIntroScriptFile(stopFile, FailurePolicy::STOP)) == shown(skipped),
                "a script read whole reads the same under both policies");
    } catch (const BasicError&) {
    }

    Pc& pc = fuzzPc(PROGRAM_INTRO);
    // Opened only if closed; an input that finds the kit open goes on with it.
    if (!pc.kit.open) kitInit(pc, 2, 0);
    intro::Intro state(pc);
    state.policy = FailurePolicy::SKIP;
    // A new RecordFile over the same data, because reading moves a file's position and skipFile
    // has been read already.
    RecordFile file = recordFileFromData(data);
    intro::readIntroSections(state, file);
    require(state.textCount >= 0 && state.textCount <= MAX_TEXT_BLOCKS, "the blocks stay within their table");
    require(state.actorCount >= 0 && state.actorCount <= MAX_ACTORS, "the actors stay within their table");
    require(state.frameImages.lastSlot <= MAX_FRAME_SLOTS, "the frame slots stay within their table");
    // ProgramEnd is an accepted way out and stops the frames early; any other exception leaves the
    // function and ends the fuzz run.
    for (int frame = 0; frame < 3; ++frame) {
        try {
            intro::runTitleFrame(state);
        } catch (const ProgramEnd&) {
            break;
        }
    }
    return 0;
}
