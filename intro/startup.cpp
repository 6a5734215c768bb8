// The intro's start-up: palette, backdrop, random colours, settings, script, stars and
// the high-score table, then the title loop.
#include "intro/startup.h"

#include "intro/script.h"
#include "intro/stars.h"
#include "intro/ticker.h"
#include "intro/title_loop.h"
#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/palettes.h"
#include "shared/settings.h"

namespace intro {

namespace {

// Brings the intro from an empty state to its title loop, in an order the steps depend on.
// startIntro takes the skipping policy only after the kit and graphics mode are up, so a failure
// in those two is not skipped. The palette file goes first because the random colours overwrite
// part of it, and the music setting is read before the script, whose music section tests it.
constexpr uint16_t DAC_MASK = 0x3C6, DAC_INDEX = 0x3C8, DAC_DATA = 0x3C9;

// The DAC takes an index and then three data writes, which must come as red, green, blue.
void setColour(Pc& pc, int colour, int r, int g, int b) {
    outPort(pc, DAC_MASK, 255);
    outPort(pc, DAC_INDEX, static_cast<uint8_t>(colour));
    outPort(pc, DAC_DATA, static_cast<uint8_t>(r));
    outPort(pc, DAC_DATA, static_cast<uint8_t>(g));
    outPort(pc, DAC_DATA, static_cast<uint8_t>(b));
}

}  // namespace

void setIntroPalette(Intro& intro) {
    skipOnFailure(intro, [&] { loadGamePalette(intro.pc, "newpal.dat", PaletteNumbers::REALS); });
    skipOnFailure(intro, [&] { loadPicture(gameFolder(intro.pc), "pics-256\\backdrop\\8.bin", screenPixels(intro.pc)); });
    // Copies what the screen now shows, so the picture has to be loaded first.
    skipOnFailure(intro, [&] { copyLayer(intro.pc, SCREEN_LAYER, BACKGROUND_LAYER); });
}

void setRandomColours(Intro& intro) {
    Pc& pc = intro.pc;
    for (int c = 0; c <= 82; ++c) setColour(pc, c, 0, 0, 0);
    // Colours 0..35 stay black; 82, set from "newpal.dat", is overwritten here too.
    for (int c = 36; c <= 82; ++c) {
        // The draws come in the order blue, test, red, green. If each gave 0.5, blue would be 8,
        // test 3 and red and green 4.
        float b = randomReal(pc) * 16;
        float test = randomReal(pc) * 10 - 2;
        if (test == 0) b *= 3;
        float r = randomReal(pc) * 8;
        float g = randomReal(pc) * 8;
        setColour(pc, c, roundReal(r), roundReal(g), roundReal(b));
    }
}

void startIntro(Intro& intro) {
    Pc& pc = intro.pc;
    intro.music.musicLoaded = 0;
    intro.music.musicInterrupt = 129;
    kitInit(pc, 2, 0);
    setGraphicsMode(pc);
    intro.policy = skipPolicy(pc);
    setIntroPalette(intro);
    skipOnFailure(intro, [&] { setRandomColours(intro); });
    skipOnFailure(intro, [&] { intro.musicOn = readIntroMusicOn(gameFolder(intro.pc), intro.policy); });
    readIntroScript(intro);
    makeStars(intro);
    skipOnFailure(intro, [&] { intro.highScores = mergeHighScores(gameFolder(intro.pc), intro.policy); });
    skipOnFailure(intro, [&] { intro.highScoreText = buildHighScoreText(intro.highScores); });
    runTitleLoop(intro);
}

}  // namespace intro
