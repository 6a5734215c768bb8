// The title screen: one composed frame per pass, unpaced, until a menu key.
#include "intro/title_loop.h"

#include "intro/actors.h"
#include "intro/launch.h"
#include "intro/stars.h"
#include "intro/text_blocks.h"
#include "intro/ticker.h"
#include "platform/keyboard.h"
#include "platform/kit.h"

namespace intro {

namespace {

void pollMenuKey(Intro& intro, int block) {
    std::string key;
    skipOnFailure(intro, [&] { key = inkey(intro.pc); });
    float choice = MENU_QUIT;
    if (!menuChoiceForKey(key, choice)) return;
    intro.menuChoice = choice;
    intro.keyBlock = static_cast<float>(block);
    launchChoice(intro);
}

}  // namespace

void runTitleFrame(Intro& intro) {
    Pc& pc = intro.pc;
    skipOnFailure(intro, [&] { copyLayer(pc, BACKGROUND_LAYER, WORK_LAYER); });
    drawStars(intro);
    moveActors(intro);
    drawActors(intro);
    for (int i = 1; i <= intro.textCount; ++i) {
        IntroText& t = intro.texts.at(i);
        skipOnFailure(intro, [&] {
            setClipBox(pc, roundReal(t.boxX1), roundReal(t.boxY1), roundReal(t.boxX2), roundReal(t.boxY2));
        });
        t.scrollCount += 1;
        pollMenuKey(intro, i);
        drawTextBlock(intro, i);
    }
    // Without text blocks the keys are still read once a frame, so the menu stays reachable.
    if (intro.textCount == 0) pollMenuKey(intro, 0);
    drawTicker(intro);
    skipOnFailure(intro, [&] { setClipBox(pc, 0, 0, 319, 199); });
    skipOnFailure(intro, [&] { copyLayer(pc, WORK_LAYER, SCREEN_LAYER); });
}

void runTitleLoop(Intro& intro) {
    for (;;) runTitleFrame(intro);
}

}  // namespace intro
