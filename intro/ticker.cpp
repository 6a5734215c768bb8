// The high-score ticker: the merged table as one line scrolling through a strip.
#include "intro/ticker.h"

#include "platform/kit.h"
#include "shared/record_file.h"

namespace intro {

std::string buildHighScoreText(const std::vector<HighScoreEntry>& entries) {
    std::string text = "The top Hi Scoring Delvik's of Brannoch are ...";
    // Lowest place first, so the best score comes last.
    for (int p = static_cast<int>(entries.size()) - 1; p >= 1; --p) {
        const HighScoreEntry& e = entries[static_cast<size_t>(p)];
        text += "   At place number " + displayNumber(static_cast<long long>(p)) + " is " + e.name +
                " with $" + displayNumber(e.score / 100.0f) + " ...";
    }
    return text;
}

void drawTicker(Intro& intro) {
    intro.tickerOffset += 1;
    skipOnFailure(intro, [&] { setClipBox(intro.pc, 10, 40, 310, 60); });
    skipOnFailure(intro, [&] {
        int x = roundReal(310 - intro.tickerOffset);
        printShadowed(intro.pc, WORK_LAYER, x, 40, x + 1, 41, intro.highScoreText, 110, 248);
    });
    // Restarts at the right end whether or not the line's end has passed.
    if (intro.tickerOffset > 8000) intro.tickerOffset = 0;
}

}  // namespace intro
