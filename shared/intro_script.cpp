/*
 * Reads a tagged script into records, keeping its numbers as the reals they were read as. Up to
 * three sections are appended and filled by their own readers, which all take items from one
 * shared file position, so the order of the reads is the file's format. Counts are rounded just
 * for the loops, and a skipped failure leaves a field at its default while reading goes on.
 */
#include "intro_script.h"

#include <algorithm>

#include "record_file.h"

namespace {

void readNumber(RecordFile& file, FailurePolicy policy, float& into) {
    attempt(policy, [&] { into = readReal(file); });
}

void readMusic(RecordFile& file, FailurePolicy policy, IntroMusicSection& s) {
    attempt(policy, [&] { s.name = readText(file); });
    readNumber(file, policy, s.seconds);
}

// The fields are listed in file order. lineCount keeps the number as read, so it can exceed
// lines.size(): with 12 announced and a maxLines of 8, at most 8 lines are stored.
IntroTextRecord readTextBlock(RecordFile& file, FailurePolicy policy, int maxLines) {
    IntroTextRecord t;
    for (float* field : {&t.boxX1, &t.boxY1, &t.boxX2, &t.boxY2, &t.textStyle, &t.colourLow, &t.colourHigh, &t.unused,
                         &t.scrollLimit, &t.lineCount})
        readNumber(file, policy, *field);
    int lineCount = 0;
    if (!attempt(policy, [&] { lineCount = roundReal(t.lineCount); })) return t;
    const int last = std::min(lineCount, maxLines);
    for (int j = 1; j <= last && !atEnd(file); ++j) attempt(policy, [&] { t.lines.push_back(readText(file)); });
    return t;
}

void readTexts(RecordFile& file, FailurePolicy policy, IntroTextSection& s) {
    readNumber(file, policy, s.textCount);
    readNumber(file, policy, s.maxLines);
    readNumber(file, policy, s.ignored);
    int blocks = 0, lines = 0;
    if (!attempt(policy, [&] {
            blocks = roundReal(s.textCount);
            lines = roundReal(s.maxLines);
            // A negative count fails inside the attempt, so when that is skipped the section ends
            // with its three numbers and no blocks.
            if (blocks < 0 || lines < 0) fail(ERR_SUBSCRIPT);
        }))
        return;
    for (int i = 1; i <= blocks; ++i) {
        if (atEnd(file)) break;  // a huge count over a short file
        s.blocks.push_back(readTextBlock(file, policy, lines));
    }
}

void readBad(RecordFile& file, FailurePolicy policy, IntroBadSection& s) {
    readNumber(file, policy, s.fileCount);
    readNumber(file, policy, s.frameSlots);
    int files = 0;
    // A skipped rounding failure leaves files at 0 and the actor count is still read next, unlike
    // in readTexts, where it ends the section.
    attempt(policy, [&] { files = roundReal(s.fileCount); });
    for (int f = 1; f <= files && !atEnd(file); ++f) {
        // The entry is added before its items are read, so a skipped name still leaves the slot
        // number in an entry of its own.
        IntroFrameFile& frame = s.files.emplace_back();
        attempt(policy, [&] { frame.name = readText(file); });
        readNumber(file, policy, frame.slot);
    }
    readNumber(file, policy, s.actorCount);
    int actors = 0;
    attempt(policy, [&] { actors = std::max(0, roundReal(s.actorCount)); });
    for (int i = 1; i <= actors; ++i) {
        if (atEnd(file)) break;
        IntroActorRecord& a = s.actors.emplace_back();
        for (float* field : {&a.startX, &a.startY, &a.moveType, &a.firstFrame, &a.frameSpan, &a.leftX, &a.upY, &a.rightX,
                             &a.downY, &a.delay, &a.speed})
            readNumber(file, policy, *field);
    }
}

template <class Section, class Read>
void readSection(IntroScript& script, Read read) {
    // The reference holds during the read because nothing else is appended to sections meanwhile.
    IntroSection& section = script.sections.emplace_back(std::in_place_type<Section>);
    read(std::get<Section>(section));
}

}  // namespace

IntroScript readIntroScriptFile(RecordFile& file, FailurePolicy policy) {
    IntroScript script;
    for (int n = 1; n <= 3; ++n) {
        std::string tag;
        // A failed read leaves no tag, so a short file never reads a section twice.
        attempt(policy, [&] { tag = readText(file); });
        // Pushed even when empty, which keeps tags at one entry per round.
        script.tags.push_back(tag);
        if (tag == INTRO_MUSIC_TAG)
            readSection<IntroMusicSection>(script, [&](IntroMusicSection& s) { readMusic(file, policy, s); });
        else if (tag == INTRO_TEXT_TAG)
            readSection<IntroTextSection>(script, [&](IntroTextSection& s) { readTexts(file, policy, s); });
        else if (tag == INTRO_ACTORS_TAG)
            readSection<IntroBadSection>(script, [&](IntroBadSection& s) { readBad(file, policy, s); });
    }
    return script;
}
