// Whole title frames over several cycles of the scrolling, against a digest of the same
// frames as the title first drew them, before any of its drawing was made faster: every
// pixel of every frame, the stars' reals and the blocks' running fields must stay the
// same bit for bit however the frame is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "intro/intro.h"
#include "intro/intro_helpers.h"
#include "intro/script.h"
#include "intro/stars.h"
#include "intro/ticker.h"
#include "intro/title_loop.h"
#include "platform/display.h"
#include "platform/kit.h"

using namespace intro;

namespace {

uint64_t digest(uint64_t h, const void* bytes, size_t size) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, b + i, 8);
        h = (h ^ word) * 0x100000001B3ULL;
        h ^= h >> 29;
    }
    for (size_t i = size / 8 * 8; i < size; ++i) h = (h ^ b[i]) * 0x100000001B3ULL;
    return h;
}

// A title with every kind of line the blocks draw: both directions, lines cut by their
// boxes at each edge, lines of several lengths (one empty), colour phases that restart,
// the shadows under them; actors of every move type; the stars and the ticker.
void fillTitle(Intro& intro) {
    makeStars(intro);
    intro.frameImages = makeSlotTable(SLOT_WORDS_SPRITE, 4);
    for (int slot = 1; slot <= 4; ++slot) {
        uint16_t* w = intro.frameImages.words.data() + slot * SLOT_WORDS_SPRITE;
        const int size = 8 + 6 * slot;
        w[0] = static_cast<uint16_t>(size * 8), w[1] = static_cast<uint16_t>(size);
        for (int i = 0; i < size * size / 2; ++i) w[2 + i] = static_cast<uint16_t>(i % 3 ? 0x5A00 + slot * 17 + i % 5 : 0);
    }
    intro.actorCount = 10;
    for (int i = 1; i <= 10; ++i) {
        IntroActor& a = intro.actors.at(i);
        a.moveType = static_cast<float>(1 + (i - 1) % 8);
        a.x = a.startX = static_cast<float>(25 * i) + 0.5f, a.y = a.startY = static_cast<float>(15 * i);
        a.firstFrame = a.frame = 1, a.frameSpan = 3, a.delay = static_cast<float>(1 + i % 3), a.speed = 1.5f + static_cast<float>(i % 3);
        a.leftX = -10, a.upY = -5, a.rightX = 300, a.downY = 185;
        a.dir = a.moveType == 7 ? 1 : a.moveType == 8 ? 2 : a.moveType == 5 ? static_cast<float>(6 + i % 4) : a.moveType;
    }
    struct Block {
        float style, x1, y1, x2, y2, low, high, limit;
    } blocks[] = {
        {1, 0, 12, 319, 199, 100, 140, 700},   // right to left across the screen
        {3, 0, 30, 319, 199, 100, 140, 700},   // upwards, cut at its box's top
        {2, 37, 20, 250, 150, 60, 70, 450},    // cut at both sides, its phase restarting often
        {4, 13, 44, 300, 181, 30, 90, 900},    // upwards in a box narrower than the screen
        {1, 100, 9, 220, 120, 200, 240, 300},  // a short run in a small box
        {3, 5, 0, 200, 100, 10, 20, 500},
    };
    intro.textCount = 6;
    intro.maxLines = 10;
    for (int i = 1; i <= 6; ++i) {
        const Block& b = blocks[i - 1];
        IntroText& t = intro.texts.at(i);
        t.textStyle = b.style, t.boxX1 = b.x1, t.boxY1 = b.y1, t.boxX2 = b.x2, t.boxY2 = b.y2;
        t.colourLow = b.low, t.colourHigh = b.high, t.scrollLimit = b.limit, t.lineCount = 10;
        for (int j = 1; j <= 10; ++j) {
            std::string line;
            for (int c = 0; c < (j == 4 ? 0 : 5 + (7 * j + 3 * i) % 30); ++c) line += static_cast<char>(32 + (c * 7 + j * 13 + i) % 200);
            introLine(intro, i, j) = line;
        }
    }
    intro.highScoreText = buildHighScoreText({{}, {"ANN", 50000}, {"BOB", 30000}, {"CID", 1000}});
}

TEST(TitleFrames, EveryFrameIsTheOneTheTitleFirstDrew) {
    TempDir folder;
    PcPtr pc = makeHeadlessPc(folder);
    Intro intro{*pc};
    kitInit(*pc, 2, 0);
    setGraphicsMode(*pc);
    intro.policy = FailurePolicy::SKIP;
    uint64_t pixels = 0xCBF29CE484222325ULL;
    for (int i = 0; i < SCREEN_BYTES; ++i) layerPixels(*pc, BACKGROUND_LAYER)[i] = static_cast<uint8_t>(i * 7 % 251);
    fillTitle(intro);
    // Past the longest cycle (a limit of 900) twice over.
    for (int frame = 1; frame <= 1900; ++frame) {
        runTitleFrame(intro);
        pixels = digest(pixels, screenPixels(*pc), SCREEN_BYTES);
    }
    uint64_t reals = digest(0xCBF29CE484222325ULL, &intro.stars, sizeof intro.stars);
    reals = digest(reals, &intro.texts, sizeof intro.texts);
    reals = digest(reals, &intro.actors, sizeof intro.actors);
    EXPECT_EQ(pixels, 0x22294B6057DBB614ULL);
    EXPECT_EQ(reals, 0xC5FD014E10D42D41ULL);
}

}  // namespace
