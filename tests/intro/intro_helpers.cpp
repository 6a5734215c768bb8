/*
 * Builds the fixed surroundings the intro tests run in: a headless PC with a set seed, scripts
 * turned into record files, a log of music calls, and a scan of drawn pixels.
 */
#include "intro/intro_helpers.h"

#include <cstdlib>

#include <algorithm>

#include "platform/display.h"
#include "platform/interrupts.h"
#include "platform/kit.h"

using namespace intro;

PcPtr makeHeadlessPc(const TempDir& folder) {
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    setenv("BRANNOCH_SEED", "7", 1);
    char name[] = "QVintro";
    char* argv[] = {name, nullptr};
    return createPcInFolder(folder.folder(), PROGRAM_INTRO, 1, argv);
}

void recordMusicCalls(Pc& pc, std::shared_ptr<std::vector<int>> calls) {
    // The handler keeps its own share of the vector, so the log stays valid after the caller lets
    // go of it.
    setInterruptVector(pc, MUSIC_INTERRUPT, [calls](Pc&, Registers& r) { calls->push_back(r.bx); });
}

RecordFile scriptFile(const std::vector<std::string>& lines) {
    RecordFile file;
    file.dosName = "Intro.Dat";
    file.mode = RecordMode::READ;
    file.open = true;
    for (const std::string& l : lines) file.data += l + "\r\n";
    return file;
}

void IntroDrawingTest::SetUp() {
    kitInit(*pc, 2, 0);
    setGraphicsMode(*pc);
    intro.policy = FailurePolicy::SKIP;
}

Box inkBox(const uint8_t* pixels, int low, int high) {
    // The corners start inside out, so the first match sets all four: a lone pixel at (5, 7) gives
    // 5, 7, 5, 7.
    Box b;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            int c = pixels[y * SCREEN_WIDTH + x];
            if (c >= low && c <= high) {
                b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
            }
        }
    return b;
}
