// The title's scrolling text blocks: styles 1 and 2 run to the left, 3 and 4 upwards.
#include "intro/text_blocks.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <string_view>

#include "intro/script.h"
#include "platform/kit.h"

namespace intro {

namespace {

// One print's position and colour as the kit takes them; false when one of them is no
// 16-bit number.
bool fitPrint(float x, float y, float colour, int& px, int& py, int& pcolour) {
    return wholeIn16Bits(x, px) && wholeIn16Bits(y, py) && wholeIn16Bits(colour, pcolour);
}

// Line j of a block, or none where the script's bounds or the table's have no room for
// it (the failure is told as reading it would be, without the cost of raising it for
// each line of each frame).
const std::string* storedLine(Intro& intro, int block, int j) {
    if (block < 0 || block > intro.textCount || j < 0 || j > intro.maxLines || j > MAX_TEXT_LINES) {
        if (intro.policy.report && *intro.policy.report) (*intro.policy.report)(BasicError(ERR_SUBSCRIPT));
        return nullptr;
    }
    return &introLine(intro, block, j);
}

// Where line j of a block whose style is known to round to `style` (1 to 4) lies and in
// which colours, as reals, updating the block's running fields as placing it does; inline
// in the block's loop, where a call for each line would cost more than the placing.
struct LineReals {
    float x, y, colour, shadowColour;
};
[[gnu::always_inline]] inline LineReals placeLineReals(IntroText& t, int style, int j) {
    const float fj = static_cast<float>(j);
    LineReals r;
    if (style == 1 || style == 2) {
        float xs = t.boxX2 - t.scrollCount;
        t.colourPhase += 1;
        float cs = t.colourLow + t.colourPhase;
        if (2 * fj + cs > t.colourHigh) t.colourPhase = 0;
        if (2 * fj + cs < t.colourLow) t.colourPhase = 0;
        r = {std::floor(xs), t.boxY1 * fj, 2 * fj + cs, 248};
    } else {
        float ys = t.boxX2 - t.scrollCount / 2;
        float cs = t.colourLow - (t.colourHigh - t.colourLow) * (t.boxX2 - t.boxX1) * t.scrollCount;
        if (2 * fj + cs < t.colourLow) cs = t.colourLow;
        r = {std::floor(t.boxX1), 8 * fj - 8 + ys, 2 * fj + cs, 250};
    }
    // Tested after every line: the lines after a restart are drawn from the start.
    if (t.scrollCount > t.scrollLimit) t.scrollCount = 0;
    return r;
}

// placeLine for a block whose style is known to round to `style`.
[[gnu::always_inline]] inline LinePlacement placeLineOfStyle(IntroText& t, int style, int j) {
    LinePlacement p;
    if (style < 1 || style > 4) return p;
    const LineReals r = placeLineReals(t, style, j);
    p.drawn = true;
    p.shadowFits = fitPrint(r.x + 1, r.y + 1, r.shadowColour, p.shadowX, p.shadowY, p.shadowColour);
    p.lineFits = fitPrint(r.x, r.y, r.colour, p.x, p.y, p.colour);
    return p;
}

}  // namespace

LinePlacement placeLine(IntroText& t, int j) { return placeLineOfStyle(t, roundReal(t.textStyle), j); }

namespace {

// The prints of one placed line, as drawTextBlock makes them: both in one where both fit,
// the one that fits alone, or none.
inline bool printsOf(const LinePlacement& p, std::string_view text, PlacedText& out) {
    if (p.lineFits) {
        new (&out) PlacedText{text, p.x, p.y, p.colour, p.shadowFits, p.shadowX, p.shadowY, p.shadowColour};
        return true;
    }
    if (p.shadowFits) {
        new (&out) PlacedText{text, p.shadowX, p.shadowY, p.shadowColour, false, 0, 0, 0};
        return true;
    }
    return false;
}

void printOne(Intro& intro, const PlacedText& t) {
    skipOnFailure(intro, [&] {
        if (t.shadowed) printShadowed(intro.pc, WORK_LAYER, t.x, t.y, t.shadowX, t.shadowY, t.text, t.colour, t.shadowColour);
        else print(intro.pc, WORK_LAYER, t.x, t.y, t.text, t.colour);
    });
}

// What stays the same for a block's lines from one restart to the next (worked out as
// placing each line works it out): where they lie across, and for the upward styles the
// height and colour they count from.
struct LineRun {
    float scrollCount = 0;
    bool xFits = false, shadowXFits = false;
    int x = 0, shadowX = 0;
    float ys = 0, cs = 0;
};

inline LineRun lineRunOf(const IntroText& t, bool leftwards) {
    LineRun r;
    r.scrollCount = t.scrollCount;
    const float x = leftwards ? std::floor(t.boxX2 - t.scrollCount) : std::floor(t.boxX1);
    r.xFits = wholeIn16Bits(x, r.x);
    r.shadowXFits = wholeIn16Bits(x + 1, r.shadowX);
    if (!leftwards) {
        r.ys = t.boxX2 - t.scrollCount / 2;
        r.cs = t.colourLow - (t.colourHigh - t.colourLow) * (t.boxX2 - t.boxX1) * t.scrollCount;
    }
    return r;
}

// Lines j = first..last, whose texts the tables hold, placed a batch at a time and drawn
// in one call to the kit: the block's running fields stay in registers while it places
// them, what stays the same from line to line is worked out once, and the kit takes its
// box once. Drawing changes nothing the placing reads, so placing a batch before drawing
// it draws what placing and drawing each in turn would. Each line is placed as
// placeLineReals places it.
void drawHeldLines(Intro& intro, IntroText& t, int style, int block, int first, int last) {
    constexpr int BATCH = 20;
    // Left unset until placed: clearing the whole batch first cost more than placing it.
    union Batch {
        PlacedText texts[BATCH];
        Batch() {}
    } batch;
    PlacedText* texts = batch.texts;
    const auto& lines = intro.lines.at(block);
    const bool leftwards = style == 1 || style == 2;
    const float shadowColour = leftwards ? 248 : 250;
    for (int j = first; j <= last;) {
        IntroText running = t;
        LineRun across = lineRunOf(running, leftwards);
        int count = 0;
        for (; count < BATCH && j <= last; ++j) {
            // A restart (or a count that is no number) changes what the lines share.
            if (!(running.scrollCount == across.scrollCount)) across = lineRunOf(running, leftwards);
            const float fj = static_cast<float>(j);
            float y, colour;
            if (leftwards) {
                running.colourPhase += 1;
                const float cs = running.colourLow + running.colourPhase;
                if (2 * fj + cs > running.colourHigh) running.colourPhase = 0;
                if (2 * fj + cs < running.colourLow) running.colourPhase = 0;
                y = running.boxY1 * fj;
                colour = 2 * fj + cs;
            } else {
                const float cs = 2 * fj + across.cs < running.colourLow ? running.colourLow : across.cs;
                y = 8 * fj - 8 + across.ys;
                colour = 2 * fj + cs;
            }
            if (running.scrollCount > running.scrollLimit) running.scrollCount = 0;
            // In plain locals: the placement as a struct went through memory, its fields
            // stored one by one and read back in pairs, which the processor cannot forward.
            int shadowY = 0, shadowInk = 0, lineY = 0, ink = 0;
            const bool shadowFits = across.shadowXFits && wholeIn16Bits(y + 1, shadowY) && wholeIn16Bits(shadowColour, shadowInk);
            const bool lineFits = across.xFits && wholeIn16Bits(y, lineY) && wholeIn16Bits(colour, ink);
            const std::string_view text = lines.at(j);
            if (lineFits) new (&texts[count++]) PlacedText{text, across.x, lineY, ink, shadowFits, across.shadowX, shadowY, shadowInk};
            else if (shadowFits) new (&texts[count++]) PlacedText{text, across.shadowX, shadowY, shadowInk, false, 0, 0, 0};
        }
        t = running;
        try {
            printTexts(intro.pc, WORK_LAYER, std::span<const PlacedText>(texts, static_cast<size_t>(count)));
        } catch (const BasicError&) {
            // The kit refused the layer before drawing any: each print fails, and is told, on its own.
            for (int i = 0; i < count; ++i) printOne(intro, texts[i]);
        }
    }
}

}  // namespace

void drawTextBlock(Intro& intro, int block) {
    IntroText& t = intro.texts.at(block);
    int lineCount = 0;
    if (!skipOnFailure(intro, [&] { lineCount = roundReal(t.lineCount); })) return;
    // A style that is no 16-bit number fails every line's placing alike, before it
    // changes anything: told once for the block, not once for each of its lines.
    int style = 0;
    if (!wholeIn16Bits(t.textStyle, style)) {
        skipOnFailure(intro, [&] { roundReal(t.textStyle); });
        return;
    }
    // Other styles draw no lines and change nothing; placing a line raises nothing once
    // its style has rounded.
    if (style < 1 || style > 4) return;
    int j = 1;
    // Under the stop policy a failing print ends the program where it fails, the lines
    // after it unplaced: each line is placed and drawn in turn.
    if (intro.policy.kind == FailurePolicy::Kind::SKIP && block >= 0 && block <= intro.textCount) {
        const int held = std::min({lineCount, intro.maxLines, MAX_TEXT_LINES});
        drawHeldLines(intro, t, style, block, 1, held);
        j = std::max(j, held + 1);
    }
    for (; j <= lineCount; ++j) {
        const LinePlacement p = placeLineOfStyle(t, style, j);
        std::string_view text;
        if (const std::string* line = storedLine(intro, block, j)) text = *line;
        PlacedText one;
        if (printsOf(p, text, one)) printOne(intro, one);
    }
}

}  // namespace intro
