// "Intro.Dat": the intro music, the text blocks and the actors, in three tagged
// sections that may come in any order.
#include <algorithm>

#include "intro/intro.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "shared/record_file.h"

namespace {

constexpr const char* FRAME_DIR = "pics-256\\new\\bin\\ani\\";

float readNumber(Intro& intro, RecordFile& file, float& into) {
    attemptStep(intro, [&] { into = readReal(file); });
    return into;
}

void readMidi(Intro& intro, RecordFile& file) {
    attemptStep(intro, [&] { intro.musicName = readText(file); });
    readNumber(intro, file, intro.musicSeconds);
    if (intro.musicOn != 0) attemptStep(intro, [&] { loadMusic(intro.pc, intro.music, intro.musicName); });
    // The null device is opened and the replay armed with music off too; playMusic then
    // does nothing.
    attemptStep(intro, [&] { runSongStartCalls(intro.pc, intro.music, intro.musicOn != 0); });
    attemptStep(intro, [&] {
        int period = roundReal(intro.musicSeconds);
        if (period < 0) fail(ERR_ILLEGAL_CALL);
        if (period > 0) armTimer(intro.pc, period, [&intro] { replayMusic(intro); });
    });
    attemptStep(intro, [&] { setTimerEnabled(intro.pc, true); });
}

void readTextBlock(Intro& intro, RecordFile& file, int block) {
    IntroText scratch;
    // Blocks beyond the fixed capacity are read and dropped, so the file stays in step.
    IntroText& text = block <= MAX_TEXT_BLOCKS ? intro.texts.at(block) : scratch;
    for (float* field : {&text.boxX1, &text.boxY1, &text.boxX2, &text.boxY2, &text.textStyle,
                         &text.colourLow, &text.colourHigh, &text.unused, &text.scrollLimit,
                         &text.lineCount})
        readNumber(intro, file, *field);
    int lineCount = 0;
    if (!attemptStep(intro, [&] { lineCount = roundReal(text.lineCount); })) return;
    // A line beyond maxLines cannot be stored and is not consumed; every later one would
    // fail the same way, so the loop stops there.
    int last = std::min(lineCount, intro.maxLines);
    for (int j = 1; j <= last && !atEnd(file); ++j) {
        attemptStep(intro, [&] {
            if (block > MAX_TEXT_BLOCKS || j > MAX_TEXT_LINES) {
                readText(file);
                return;
            }
            introLine(intro, block, j) = readText(file);
        });
    }
}

void readTextSection(Intro& intro, RecordFile& file) {
    float textCount = 0, maxLines = 0, ignored = 0;
    readNumber(intro, file, textCount);
    readNumber(intro, file, maxLines);
    readNumber(intro, file, ignored);
    intro.textCount = 0;
    intro.maxLines = 0;
    intro.texts.clear();
    intro.lines.clear();
    int blocks = 0, lines = 0;
    if (!attemptStep(intro, [&] {
            blocks = roundReal(textCount);
            lines = roundReal(maxLines);
            if (blocks < 0 || lines < 0) fail(ERR_SUBSCRIPT);
        }))
        return;
    intro.textCount = std::min(blocks, MAX_TEXT_BLOCKS);
    intro.maxLines = lines;
    for (int i = 1; i <= blocks; ++i) {
        if (atEnd(file)) break;  // a huge count over a short file
        readTextBlock(intro, file, i);
    }
}

void readFrameFile(Intro& intro, RecordFile& file) {
    std::string name;
    float slot = 0;
    attemptStep(intro, [&] { name = readText(file); });
    readNumber(intro, file, slot);
    attemptStep(intro, [&] {
        int s = roundReal(slot);
        if (s < 0 || s > intro.frameImages.lastSlot) fail(ERR_SUBSCRIPT);
        loadImageFile(gameFolder(intro.pc), intro.frameImages, s, FRAME_DIR + name + ".");
    });
}

void startActor(IntroActor& a) {
    a.x = a.startX;
    a.y = a.startY;
    a.frame = a.firstFrame;
    a.delayCount = 0;
    int type = 0;
    attempt(FailurePolicy::SKIP, [&] { type = roundReal(a.moveType); });
    if (type >= 1 && type <= 6) a.dir = static_cast<float>(type);
    else if (type == 7) a.dir = 1;
    else if (type == 8) a.dir = 2;
    else a.dir = 0;
}

void readBadSection(Intro& intro, RecordFile& file) {
    float fileCount = 0, frameSlots = 0;
    readNumber(intro, file, fileCount);
    readNumber(intro, file, frameSlots);
    attemptStep(intro, [&] {
        int last = roundReal(frameSlots);
        if (last < 0) fail(ERR_SUBSCRIPT);
        // Slots beyond the fixed capacity are dropped; the frames below it still load.
        intro.frameImages = makeSlotTable(SLOT_WORDS_SPRITE, std::min(last, MAX_FRAME_SLOTS));
    });
    int files = 0;
    attemptStep(intro, [&] { files = roundReal(fileCount); });
    for (int f = 1; f <= files && !atEnd(file); ++f) readFrameFile(intro, file);

    float actorCount = 0;
    readNumber(intro, file, actorCount);
    int actors = 0;
    intro.actorCount = 0;
    intro.actors.clear();
    attemptStep(intro, [&] { actors = std::max(0, roundReal(actorCount)); });
    intro.actorCount = std::min(actors, MAX_ACTORS);
    for (int i = 1; i <= actors; ++i) {
        if (atEnd(file)) break;
        IntroActor scratch;
        IntroActor& a = i <= MAX_ACTORS ? intro.actors.at(i) : scratch;
        for (float* field : {&a.startX, &a.startY, &a.moveType, &a.firstFrame, &a.frameSpan,
                             &a.leftX, &a.upY, &a.rightX, &a.downY, &a.delay, &a.speed})
            readNumber(intro, file, *field);
    }
    for (int i = 1; i <= intro.actorCount; ++i) startActor(intro.actors.at(i));
}

}  // namespace

std::string& introLine(Intro& intro, int block, int line) {
    if (block < 0 || block > intro.textCount || line < 0 || line > intro.maxLines) fail(ERR_SUBSCRIPT);
    return intro.lines.at(block).at(line);
}

void readIntroSections(Intro& intro, RecordFile& file) {
    for (int n = 1; n <= 3; ++n) {
        std::string tag;
        // A failed read leaves no tag, so a short file never reads a section twice.
        attemptStep(intro, [&] { tag = readText(file); });
        if (tag == "[midi]") readMidi(intro, file);
        else if (tag == "[text]") readTextSection(intro, file);
        else if (tag == "[bad]") readBadSection(intro, file);
    }
}

void readIntroScript(Intro& intro) {
    RecordFile file;
    if (!attemptStep(intro, [&] { file = openRecordFile(gameFolder(intro.pc), "Intro.Dat", RecordMode::READ); })) return;
    readIntroSections(intro, file);
    attemptStep(intro, [&] { closeRecordFile(file); });
}

void replayMusic(Intro& intro) {
    attempt(FailurePolicy::SKIP, [&] { playMusic(intro.pc, intro.music); });
}

Intro::~Intro() {
    try {
        setTimerEnabled(pc, false);
    } catch (...) {
    }
}
