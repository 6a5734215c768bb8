/*
 * Checks that the intro's script and the files it names fit together, returning each fault as a
 * text. The script is parsed twice, once strictly to learn of its first fault and once leniently
 * so that the rest can still be checked. Within an actors section the frame files are loaded into
 * a table of filled slots first, and the actors are then tested against that table.
 */
#include "tools/intro_check.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "shared/images.h"
#include "shared/intro_script.h"
#include "shared/limits.h"
#include "shared/music.h"
#include "shared/record_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SCRIPT = "Intro.Dat";
constexpr const char* BACKDROP = "pics-256\\backdrop\\8.bin";

// A whole number of a real the intro would take as one, or `otherwise` when it cannot.
long whole(float value, long otherwise) {
    // The fallback lets each caller choose a value that its own test will turn down, such as -1
    // for a slot or 0 for a style, so an unusable number needs no separate report.
    try {
        return roundReal(value);
    } catch (const BasicError&) {
        return otherwise;
    }
}

}  // namespace

std::vector<std::string> checkIntro(const fs::path& gameDir) {
    const GameFolder folder{gameDir.string()};
    std::vector<std::string> problems;
    auto problem = [&](const std::string& what) { problems.push_back(std::string(SCRIPT) + ": " + what); };
    if (!dosFileExists(folder, BACKDROP)) problems.push_back(std::string(BACKDROP) + " is missing");
    std::string bytes;
    try {
        bytes = readDosFile(folder, SCRIPT);
    } catch (const BasicError&) {
        // Nothing below can run without the script, so its absence is returned at once.
        return {std::string(SCRIPT) + " is missing"};
    }
    // Read strictly for the first fault, then as the intro reads it, skipping faults.
    try {
        // STOP makes the reader throw at the first fault. What it read is discarded; only the
        // error text is of use.
        RecordFile strict = recordFileFromData(bytes);
        readIntroScriptFile(strict, FailurePolicy::STOP);
    } catch (const BasicError& e) {
        problem(std::string("cannot be read to its end: ") + e.what());
    }
    // The strict pass has already moved through its own record file, so the lenient one starts on
    // a new one over the same bytes.
    RecordFile file = recordFileFromData(bytes);
    const IntroScript script = readIntroScriptFile(file, FailurePolicy::SKIP);
    for (const std::string& tag : script.tags)
        if (tag != INTRO_MUSIC_TAG && tag != INTRO_TEXT_TAG && tag != INTRO_ACTORS_TAG)
            problem("'" + tag + "' is none of " + INTRO_MUSIC_TAG + ", " + INTRO_TEXT_TAG + " and " + INTRO_ACTORS_TAG);

    // The order is music, text, actors and must match the names array at the end of this function.
    bool seen[3] = {false, false, false};
    for (const IntroSection& section : script.sections) {
        if (const auto* midi = std::get_if<IntroMusicSection>(&section)) {
            seen[0] = true;
            // The name is completed as the music code does it before the file is looked for.
            const std::string song = musicFileName(midi->name);
            if (!dosFileExists(folder, song)) problem("music " + song + " is missing");
            if (midi->seconds < 0) problem("a negative repeat period");
        } else if (const auto* text = std::get_if<IntroTextSection>(&section)) {
            seen[1] = true;
            // An unusable limit counts as 0, so a block with one line or more is then reported.
            const long maxLines = whole(text->maxLines, 0);
            for (size_t b = 0; b < text->blocks.size(); ++b) {
                const IntroTextRecord& block = text->blocks[b];
                const std::string name = "text block " + std::to_string(b + 1);
                const long style = whole(block.textStyle, 0);
                if (style < 1 || style > 4) problem(name + " has style " + std::to_string(style));
                if (whole(block.lineCount, 0) > maxLines)
                    problem(name + " has more lines than the script's " + std::to_string(maxLines));
            }
            if (text->blocks.size() > static_cast<size_t>(MAX_TEXT_BLOCKS))
                problem(std::to_string(text->blocks.size()) + " text blocks, more than the intro's " +
                        std::to_string(MAX_TEXT_BLOCKS));
        } else if (const auto* bad = std::get_if<IntroBadSection>(&section)) {
            seen[2] = true;
            // The table ends at the script's own slot number or the program's maximum, whichever
            // is lower. An unusable number gives -1, and then no slot is accepted.
            const long lastSlot = std::min<long>(whole(bad->frameSlots, -1), MAX_FRAME_SLOTS);
            // One flag for each slot from 0 to lastSlot, so a last slot of 10 makes 11 flags. It
            // belongs to this section alone: actors are not helped by frames that another section
            // loads.
            std::vector<bool> loaded(static_cast<size_t>(std::max(0L, lastSlot) + 1), false);
            for (const IntroFrameFile& frame : bad->files) {
                // The closing point is the DOS way to say the name has no extension.
                const std::string dosName = INTRO_FRAME_DIR + frame.name + ".";
                std::string data;
                try {
                    data = readDosFile(folder, dosName);
                } catch (const BasicError&) {
                    problem("frame file " + std::string(INTRO_FRAME_DIR) + frame.name + " is missing");
                    // The remaining frame files are still checked; the slots this one would have
                    // filled stay empty and may show up again in the actors' faults.
                    continue;
                }
                const long slot = whole(frame.slot, -1);
                if (slot < 0 || slot > lastSlot) {
                    problem(frame.name + " goes into slot " + std::to_string(slot) + ", outside the frame table");
                    continue;
                }
                const std::string_view image = binaryImageData(data);
                const auto frames = framesOfImageData(std::vector<uint8_t>(image.begin(), image.end()), SLOT_WORDS_SPRITE);
                // Four frames from slot 5 fill slots 5 to 8, so lastSlot must be at least 8.
                if (slot + static_cast<long>(frames.size()) - 1 > lastSlot)
                    problem(frame.name + " holds " + std::to_string(frames.size()) + " frames, more than fit from slot " +
                            std::to_string(slot));
                // Frames beyond the table are left out, but those that fit still count as loaded,
                // so the actors using them raise no second fault.
                for (size_t k = 0; k < frames.size() && slot + static_cast<long>(k) <= lastSlot; ++k)
                    loaded[static_cast<size_t>(slot) + k] = true;
            }
            for (size_t a = 0; a < bad->actors.size(); ++a) {
                const IntroActorRecord& actor = bad->actors[a];
                const std::string name = "actor " + std::to_string(a + 1);
                const long type = whole(actor.moveType, 0);
                if (type < FIRST_MOVE_TYPE || type > LAST_MOVE_TYPE) problem(name + " has move type " + std::to_string(type));
                // An unusable first frame becomes -1 and is reported as an empty slot; an unusable
                // span becomes 0, leaving just the first frame to test.
                const long first = whole(actor.firstFrame, -1), span = whole(actor.frameSpan, 0);
                // Both ends are included: first frame 3 with span 2 needs slots 3, 4 and 5.
                for (long s = first; s <= first + span; ++s)
                    if (s < 0 || s >= static_cast<long>(loaded.size()) || !loaded[static_cast<size_t>(s)]) {
                        problem(name + " shows frame slot " + std::to_string(s) + ", which holds no image");
                        // One empty slot is enough to report an actor.
                        break;
                    }
            }
        }
    }
    const char* names[3] = {INTRO_MUSIC_TAG, INTRO_TEXT_TAG, INTRO_ACTORS_TAG};
    for (int s = 0; s < 3; ++s)
        if (!seen[s]) problem(std::string("has no ") + names[s] + " section");
    return problems;
}
