// "Intro.Dat": the intro music, the text blocks and the actors, in three tagged
// sections that may come in any order.
#include "intro/script.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/pc.h"
#include "shared/intro_script.h"
#include "shared/record_file.h"

namespace intro {

namespace {

// Turns the parsed script into the state the title runs on. readIntroScript opens the file and
// passes it to readIntroSections, which sends each section through SectionPlayer to the function
// for its type, in the order the script holds them. Those functions share the Intro struct and
// wrap fallible steps in skipOnFailure, so under a skipping policy a bad number can cost one step
// rather than the section. musicOn must be set beforehand, because the music section tests it as
// it is applied.
void playScriptMusic(Intro& intro, const IntroMusicSection& section) {
    intro.musicName = section.name;
    intro.musicSeconds = section.seconds;
    if (intro.musicOn != 0) skipOnFailure(intro, [&] { loadMusic(intro.pc, intro.music, intro.musicName); });
    // The null device is opened and the replay armed with music off too; playMusic then
    // does nothing.
    skipOnFailure(intro, [&] { runSongStartCalls(intro.pc, intro.music, intro.musicOn != 0); });
    // Rounding takes halves to the even number, so 0.5 becomes 0 and arms nothing, while 1.5
    // becomes 2.
    skipOnFailure(intro, [&] {
        int period = roundReal(intro.musicSeconds);
        if (period < 0) fail(ERR_ILLEGAL_CALL);
        if (period > 0) armTimer(intro.pc, period, [&intro] { replayMusic(intro); });
    });
    skipOnFailure(intro, [&] { setTimerEnabled(intro.pc, true); });
}

void setTexts(Intro& intro, const IntroTextSection& section) {
    intro.textCount = 0;
    intro.maxLines = 0;
    intro.texts.clear();
    intro.lines.clear();
    int blocks = 0, lines = 0;
    // The bounds were zeroed above, so a failed count leaves introLine refusing any block or line
    // past 0.
    if (!skipOnFailure(intro, [&] {
            blocks = roundReal(section.textCount);
            lines = roundReal(section.maxLines);
            if (blocks < 0 || lines < 0) fail(ERR_SUBSCRIPT);
        }))
        return;
    // Both bounds must be in place before the loop, as introLine checks each line against them.
    intro.textCount = std::min(blocks, MAX_TEXT_BLOCKS);
    intro.maxLines = lines;
    // Blocks and lines beyond the fixed capacity were read and are dropped.
    for (size_t i = 0; i < section.blocks.size() && i < static_cast<size_t>(MAX_TEXT_BLOCKS); ++i) {
        const IntroTextRecord& from = section.blocks[i];
        const int block = static_cast<int>(i) + 1;
        IntroText& text = intro.texts.at(block);
        // scrollCount and colourPhase are not listed and so start at 0.
        text = IntroText{from.boxX1,     from.boxY1,      from.boxX2,  from.boxY2,       from.textStyle,
                         from.colourLow, from.colourHigh, from.unused, from.scrollLimit, from.lineCount};
        for (size_t j = 0; j < from.lines.size(); ++j)
            skipOnFailure(intro, [&] { introLine(intro, block, static_cast<int>(j) + 1) = from.lines[j]; });
    }
}

void startActor(IntroActor& a) {
    a.x = a.startX;
    a.y = a.startY;
    a.frame = a.firstFrame;
    a.delayCount = 0;
    int type = 0;
    // Skips whatever the intro's policy is: a move type such as 40000 is outside 16 bits and
    // leaves type at 0.
    attempt(FailurePolicy::SKIP, [&] { type = roundReal(a.moveType); });
    if (type >= MOVE_UP && type <= MOVE_DIAGONAL) a.dir = static_cast<float>(type);
    else if (type == MOVE_UP_AND_DOWN) a.dir = 1;
    else if (type == MOVE_LEFT_AND_RIGHT) a.dir = 2;
    else a.dir = 0;
}

void setFramesAndActors(Intro& intro, const IntroBadSection& section) {
    skipOnFailure(intro, [&] {
        // If this fails the earlier table stays, and the slot check below works against its
        // lastSlot.
        int last = roundReal(section.frameSlots);
        if (last < 0) fail(ERR_SUBSCRIPT);
        // Slots beyond the fixed capacity are dropped; the frames below it still load.
        intro.frameImages = makeSlotTable(SLOT_WORDS_SPRITE, std::min(last, MAX_FRAME_SLOTS));
    });
    for (const IntroFrameFile& frame : section.files)
        skipOnFailure(intro, [&] {
            int s = roundReal(frame.slot);
            if (s < 0 || s > intro.frameImages.lastSlot) fail(ERR_SUBSCRIPT);
            loadImageFile(gameFolder(intro.pc), intro.frameImages, s, INTRO_FRAME_DIR + frame.name + ".");
        });

    intro.actorCount = 0;
    intro.actors.clear();
    int actors = 0;
    // A negative count such as -3 becomes 0 here, where a negative frameSlots fails; one outside
    // 16 bits also leaves 0.
    skipOnFailure(intro, [&] { actors = std::max(0, roundReal(section.actorCount)); });
    intro.actorCount = std::min(actors, MAX_ACTORS);
    for (size_t i = 0; i < section.actors.size() && i < static_cast<size_t>(MAX_ACTORS); ++i) {
        const IntroActorRecord& from = section.actors[i];
        IntroActor& a = intro.actors.at(static_cast<int>(i) + 1);
        a = IntroActor{from.startX, from.startY, from.moveType, from.firstFrame, from.frameSpan, from.leftX,
                       from.upY,    from.rightX, from.downY,    from.delay,      from.speed};
    }
    // Must follow the copy: x, y, frame and dir are not in the records and are derived from the
    // copied fields.
    for (int i = 1; i <= intro.actorCount; ++i) startActor(intro.actors.at(i));
}

struct SectionPlayer {
    Intro& intro;
    void operator()(const IntroMusicSection& s) const { playScriptMusic(intro, s); }
    void operator()(const IntroTextSection& s) const { setTexts(intro, s); }
    void operator()(const IntroBadSection& s) const { setFramesAndActors(intro, s); }
};

}  // namespace

std::string& introLine(Intro& intro, int block, int line) {
    if (block < 0 || block > intro.textCount || line < 0 || line > intro.maxLines) fail(ERR_SUBSCRIPT);
    return intro.lines.at(block).at(line);
}

void readIntroSections(Intro& intro, RecordFile& file) {
    // The range binds to a member of the returned temporary, which keeps the result alive until
    // the loop ends.
    for (const IntroSection& section : readIntroScriptFile(file, intro.policy).sections)
        std::visit(SectionPlayer{intro}, section);
}

void readIntroScript(Intro& intro) {
    RecordFile file;
    if (!skipOnFailure(intro, [&] { file = openRecordFile(gameFolder(intro.pc), "Intro.Dat", RecordMode::READ); })) return;
    readIntroSections(intro, file);
    skipOnFailure(intro, [&] { closeRecordFile(file); });
}

void replayMusic(Intro& intro) {
    skipOnFailure(intro, [&] { playMusic(intro.pc, intro.music); });
}

// An exception leaving a destructor would end the program, so a failure to stop the timer is
// swallowed.
Intro::~Intro() {
    try {
        setTimerEnabled(pc, false);
    } catch (...) {
    }
}

}  // namespace intro
