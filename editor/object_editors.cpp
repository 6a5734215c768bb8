/*
 * Puts the five kinds of object into the edited room, each through the same placeObjects loop with
 * a rules object that supplies what differs: what happens when a slot is entered, how a picture is
 * stepped and shown, and what is asked when it is placed. Four tables share PictureRules and its
 * optional hooks; baddies have BaddieRules, because their picture comes from the current kind in
 * editor.baddieKind. That field is shared state: stepping sets it, and the frame span offered in
 * the prompts is computed from it.
 */
#include "editor/object_editors.h"

#include <algorithm>

#include "editor/catalogue.h"
#include "platform/console.h"
#include "platform/speaker.h"
#include "shared/record_file.h"

namespace editor {
namespace {

constexpr const char* CLICK_TUNE = "mbt255l64o4d";

// Rules for the tables whose objects carry a picture kind.
template <class T>
struct PictureRules {
    Editor& editor;
    ObjectKind kind;
    // Either hook may be null and is then skipped. They are plain function pointers, so the
    // lambdas given for them capture nothing and reach the editor through the parameter.
    void (*onEnter)(Editor&, T&);
    void (*onPlace)(Editor&, T&);
    bool beepOnPictureStep;

    void enter(T& o) {
        if (onEnter) onEnter(editor, o);
    }
    void pictureStep(T& o, int step) {
        o.kind = stepPicture(o.kind, step, chosenPictures(editor, kind).count);
        if (beepOnPictureStep) bell(editor.pc);
    }
    std::span<const uint8_t> picture(const T& o) const { return pictureOf(editor, kind, o.kind); }
    void place(T& o) {
        // The slot is marked before the hook runs, so the value prompts work on an object already
        // in use.
        o.inUse = -1;
        if (onPlace) onPlace(editor, o);
    }
};

// Has the same member functions as PictureRules, so that placeObjects can take either. Marking the
// slot in use is left to askBaddieValues.
struct BaddieRules {
    Editor& editor;
    void enter(Baddie&) {}
    void pictureStep(Baddie& b, int step) { stepBaddieKind(editor, b, step); }
    std::span<const uint8_t> picture(const Baddie& b) const { return baddieFrame(editor, b.firstFrame); }
    void place(Baddie& b) { askBaddieValues(editor, b); }
};

void startPrompts(Editor& editor) {
    setTextColour(editor.pc, TEXT_COLOUR);
    locate(editor.pc, 1, 1);
}

}  // namespace

int16_t firstEnergyPicture(const Editor& editor) {
    const int count = editor.choice.energyItems.count;
    // With 0 chosen this gives 1, with 3 it gives 3, and with 9 it gives 4.
    return static_cast<int16_t>(std::clamp(count, 1, 4));
}

PlacingEnd placeBlocks(Editor& editor) {
    PictureRules<Block> rules{editor, ObjectKind::BLOCK, [](Editor& e, Block&) { playTune(e.pc, CLICK_TUNE); },
                              nullptr, true};
    return placeObjects(editor, editor.room.blocks, rules);
}

PlacingEnd placeCoins(Editor& editor) {
    PictureRules<Coin> rules{editor, ObjectKind::COIN, nullptr,
                             [](Editor& e, Coin& c) {
                                 startPrompts(e);
                                 // The literal is in two parts because a hex escape takes in every
                                 // hex digit after it: written together, \x9C and the 1 would form
                                 // one escape.
                                 c.value = inputInteger(e.pc, "cash value 100=\x9C" "1 ");
                             },
                             false};
    return placeObjects(editor, editor.room.coins, rules);
}

PlacingEnd placeBackItems(Editor& editor) {
    PictureRules<BackItem> rules{editor, ObjectKind::BACK, nullptr, nullptr, false};
    return placeObjects(editor, editor.room.backItems, rules);
}

PlacingEnd placeEnergy(Editor& editor) {
    playTune(editor.pc, "a");
    PictureRules<EnergyItem> rules{editor, ObjectKind::ENERGY,
                                   [](Editor& e, EnergyItem& item) {
                                       item.x = 4;
                                       item.y = 4;
                                       item.kind = firstEnergyPicture(e);
                                   },
                                   [](Editor& e, EnergyItem& item) {
                                       startPrompts(e);
                                       item.value = inputInteger(e.pc, "energy value 300=full ");
                                   },
                                   false};
    return placeObjects(editor, editor.room.energyItems, rules);
}

PlacingEnd placeBaddies(Editor& editor) {
    BaddieRules rules{editor};
    return placeObjects(editor, editor.room.baddies, rules);
}

void stepBaddieKind(Editor& editor, Baddie& baddie, int step) {
    const int count = editor.choice.baddieKindCount;
    if (count < 1) return;
    // A step past either end wraps to the other: with 3 kinds, 3 + 1 gives 4 and becomes 1, and 1
    // - 1 gives 0 and becomes 3.
    int next = editor.baddieKind + step;
    if (next > count) next = 1;
    if (next < 1) next = count;
    editor.baddieKind = static_cast<int16_t>(next);
    baddie.firstFrame = editor.choice.baddieKinds.at(next).firstFrame;
}

int16_t proposedFrameSpan(const Editor& editor) {
    const int frames = editor.baddieKind >= 1 ? editor.choice.baddieKinds.at(editor.baddieKind).frameCount : 0;
    return sub16(frames, 1);
}

void askBaddieValues(Editor& editor, Baddie& b) {
    Pc& pc = editor.pc;
    startPrompts(editor);
    // Each answer goes straight into the baddie, before its check. A continue therefore keeps what
    // was entered so far and asks for all of it again from the move type.
    for (;;) {
        b.moveType = inputInteger(pc, "move type");
        if (b.moveType < 1 || b.moveType > 8) continue;
        b.value = inputInteger(pc, "val");
        if (b.value < -300 || b.value > 300) continue;
        b.killable = inputInteger(pc, "kill (0/-1)");
        if (b.killable != 0 && b.killable != -1) continue;
        nextPrintZone(pc);
        b.shoots = inputInteger(pc, "shoot (0/-1)");
        b.frameSpan = proposedFrameSpan(editor);
        consolePrint(pc, "I think this number of frames");
        nextPrintZone(pc);
        consolePrint(pc, displayNumber(static_cast<long long>(b.frameSpan)) + " ");
        consoleNewLine(pc);
        b.frameSpan = inputInteger(pc, "please verify this or retype number");
        b.leftX = inputInteger(pc, "left x bound");
        // Left and up are held only to a lowest value, right and down only to a highest one.
        if (b.leftX < -32) continue;
        b.upY = inputInteger(pc, "up y bound");
        if (b.upY < -32) continue;
        b.rightX = inputInteger(pc, "right x bound");
        if (b.rightX > 320) continue;
        b.downY = inputInteger(pc, "down y bound");
        if (b.downY > 200) continue;
        b.badType = inputInteger(pc, "badtype 0=norm;1=cash,2=block");
        if (b.badType < 0 || b.badType > 2) continue;
        b.delay = inputInteger(pc, "bad delay");
        if (b.delay < 0) continue;
        b.speed = inputInteger(pc, "Bad traslate speed");
        if (b.speed < 0 || b.speed > 200) continue;
        b.inUse = -1;
        return;
    }
}

}  // namespace editor
