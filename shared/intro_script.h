#pragma once
// "Intro.Dat", the intro's script: three tagged sections in any order, the music, the
// text blocks of the title screen and the animated sprites, every number a real. The
// intro reads it through this reader and acts on the records; the checker reads it
// alike.
#include <string>
#include <variant>
#include <vector>

#include "platform/error.h"

struct RecordFile;

inline constexpr const char* INTRO_FRAME_DIR = "pics-256\\new\\bin\\ani\\";
// The three section tags, compared exactly.
inline constexpr const char* INTRO_MUSIC_TAG = "[midi]";
inline constexpr const char* INTRO_TEXT_TAG = "[text]";
inline constexpr const char* INTRO_ACTORS_TAG = "[bad]";

struct IntroMusicSection {
    std::string name;
    float seconds = 0;
};

// One text block: its ten numbers, then the lines read for it.
struct IntroTextRecord {
    float boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;
    float textStyle = 0, colourLow = 0, colourHigh = 0, unused = 0;
    float scrollLimit = 0, lineCount = 0;
    std::vector<std::string> lines;
};
struct IntroTextSection {
    float textCount = 0, maxLines = 0, ignored = 0;
    std::vector<IntroTextRecord> blocks;
};

struct IntroFrameFile {
    std::string name;
    float slot = 0;
};
struct IntroActorRecord {
    float startX = 0, startY = 0, moveType = 0, firstFrame = 0, frameSpan = 0;
    float leftX = 0, upY = 0, rightX = 0, downY = 0, delay = 0, speed = 0;
};
struct IntroBadSection {
    float fileCount = 0, frameSlots = 0;
    std::vector<IntroFrameFile> files;
    float actorCount = 0;
    std::vector<IntroActorRecord> actors;
};

using IntroSection = std::variant<IntroMusicSection, IntroTextSection, IntroBadSection>;

struct IntroScript {
    std::vector<std::string> tags;       // the three items read as tags ("" where a read failed)
    std::vector<IntroSection> sections;  // the sections those tags start, in order
};

// Three items read as tags, each compared exactly with "[midi]", "[text]" and "[bad]";
// one that matches none is skipped and still counts. Under SKIP every number is its own
// operation (a failed one keeps 0); a count taken to a whole number that fails ends its
// loop. A block's lines are read up to the script's maxLines only, so a longer block's
// other lines are read as what follows. Loops end at the end of the file.
IntroScript readIntroScriptFile(RecordFile& file, FailurePolicy policy);
