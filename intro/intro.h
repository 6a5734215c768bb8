#pragma once
// The intro and launcher: all of its state in one struct, and the operations over it.
#include <string>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/error.h"
#include "platform/table.h"
#include "shared/high_scores.h"
#include "shared/images.h"
#include "shared/limits.h"
#include "shared/music.h"
#include "shared/record_file.h"

struct Pc;
struct RecordFile;

namespace intro {

inline constexpr int STAR_COUNT = 200;

// Menu choices: quit keeps the start value.
inline constexpr float MENU_QUIT = 0;
inline constexpr float MENU_PLAY = -1;
inline constexpr float MENU_README = -2;
inline constexpr float MENU_CONFIG = -3;

// One scrolling text block; every number comes from the script as a real.
struct IntroText {
    float boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;
    float textStyle = 0, colourLow = 0, colourHigh = 0, unused = 0;
    float scrollLimit = 0, lineCount = 0;
    float scrollCount = 0, colourPhase = 0;
};

// One animated sprite; its fields mean what a baddie's do.
struct IntroActor {
    float startX = 0, startY = 0, moveType = 0, firstFrame = 0, frameSpan = 0;
    float leftX = 0, upY = 0, rightX = 0, downY = 0, delay = 0, speed = 0;
    float x = 0, y = 0, dir = 0, frame = 0, delayCount = 0;
};

struct Star {
    float x = 0, y = 0, speed = 0, colour = 0;
};

// Line j of text block i; the script's own bounds (textCount, maxLines) decide what
// can be stored, inside the fixed capacity.
using IntroLines = Table<Table<std::string, MAX_TEXT_LINES>, MAX_TEXT_BLOCKS>;

struct Intro {
    Pc& pc;
    FailurePolicy policy = FailurePolicy::STOP;
    MusicState music;
    float musicOn = 0;

    std::string musicName;
    float musicSeconds = 0;

    int textCount = 0;
    int maxLines = 0;
    Table<IntroText, MAX_TEXT_BLOCKS> texts;
    IntroLines lines;

    int actorCount = 0;
    Table<IntroActor, MAX_ACTORS> actors;
    SlotTable frameImages = makeSlotTable(SLOT_WORDS_SPRITE, 0);

    Table<Star, STAR_COUNT> stars;

    std::vector<HighScoreEntry> highScores;  // entries 1..N in merged order
    std::string highScoreText;
    float tickerOffset = 0;

    float menuChoice = MENU_QUIT;
    float keyBlock = 0;  // the text block during whose drawing the menu key was read

    explicit Intro(Pc& p) : pc(p) {}
    Intro(const Intro&) = delete;
    Intro& operator=(const Intro&) = delete;
    // The replay timer holds a reference to this state: it must not outlive it.
    ~Intro();
};

// A real taken to the nearest whole number (halves to even) into `whole`, as roundReal
// takes it; false, leaving `whole` as it was, where roundReal would fail ("Overflow").
// For the title's hot paths: nothing raised, and where the machine has it one conversion
// in the default rounding mode (beyond 32 bits and for NaN it gives INT_MIN, which fails
// the range test as roundReal's does).
inline bool wholeIn16Bits(float value, int& whole) {
#if defined(__SSE__)
    const int rounded = _mm_cvtss_si32(_mm_set_ss(value));
    if (rounded < -32768 || rounded > 32767) return false;
    whole = rounded;
#else
    constexpr double ROUNDER = 6755399441055744.0;
    const double rounded = (static_cast<double>(value) + ROUNDER) - ROUNDER;
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return false;  // NaN fails too
    whole = static_cast<int>(rounded);
#endif
    return true;
}

// Runs one operation under the intro's policy; false when it failed and was skipped.
template <class F>
bool skipOnFailure(Intro& intro, F&& operation) {
    return attempt(intro.policy, std::forward<F>(operation));
}

}  // namespace intro
