// The title's scrolling text blocks: styles 1 and 2 run to the left, 3 and 4 upwards.
#include <cmath>

#include "intro/intro.h"
#include "platform/kit.h"

LinePlacement placeLine(IntroText& t, int j) {
    LinePlacement p;
    int style = roundReal(t.textStyle);
    float fj = static_cast<float>(j);
    if (style == 1 || style == 2) {
        float xs = t.boxX2 - t.scrollCount;
        t.colourPhase += 1;
        float cs = t.colourLow + t.colourPhase;
        if (2 * fj + cs > t.colourHigh) t.colourPhase = 0;
        if (2 * fj + cs < t.colourLow) t.colourPhase = 0;
        p.shadowX = floorReal(xs) + 1;
        p.shadowY = roundReal(t.boxY1 * fj + 1);
        p.shadowColour = 248;
        p.x = floorReal(xs);
        p.y = roundReal(t.boxY1 * fj);
        p.colour = roundReal(2 * fj + cs);
    } else if (style == 3 || style == 4) {
        float ys = t.boxX2 - t.scrollCount / 2;
        float cs = t.colourLow - (t.colourHigh - t.colourLow) * (t.boxX2 - t.boxX1) * t.scrollCount;
        if (2 * fj + cs < t.colourLow) cs = t.colourLow;
        p.shadowX = floorReal(t.boxX1) + 1;
        p.shadowY = roundReal(8 * fj - 8 + ys + 1);
        p.shadowColour = 250;
        p.x = floorReal(t.boxX1);
        p.y = roundReal(8 * fj - 8 + ys);
        p.colour = roundReal(2 * fj + cs);
    } else {
        return p;
    }
    p.drawn = true;
    // Tested after every line: the lines after a restart are drawn from the start.
    if (t.scrollCount > t.scrollLimit) t.scrollCount = 0;
    return p;
}

void drawTextBlock(Intro& intro, int block) {
    IntroText& t = intro.texts.at(block);
    int lineCount = 0;
    if (!attemptStep(intro, [&] { lineCount = roundReal(t.lineCount); })) return;
    for (int j = 1; j <= lineCount; ++j) {
        LinePlacement p;
        if (!attemptStep(intro, [&] { p = placeLine(t, j); })) continue;
        if (!p.drawn) return;
        std::string text;
        attemptStep(intro, [&] { text = introLine(intro, block, j); });
        attemptStep(intro, [&] { print(intro.pc, WORK_LAYER, p.shadowX, p.shadowY, text, p.shadowColour); });
        attemptStep(intro, [&] { print(intro.pc, WORK_LAYER, p.x, p.y, text, p.colour); });
    }
}
