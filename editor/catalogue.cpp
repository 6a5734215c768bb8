/*
 * Offers the pictures and baddies listed in files.lib, records the user's choice and turns it into
 * bytes ready for drawing. The catalogue's lists feed chooseGraphics, which adds only names and
 * frame counts to editor.choice; loadChosenGraphics must run afterwards to read the pixels, and
 * the span functions then hand them to the drawing code. Entries, pictures and frames are all
 * numbered from 1. Baddies take a separate route throughout: their frames lie end to end in one
 * shared buffer, while other kinds keep one byte vector per picture.
 */
#include "editor/catalogue.h"

#include <algorithm>

#include "editor/blitters.h"
#include "editor/canvas.h"
#include "editor/title_lines.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/int16.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "platform/speaker.h"
#include "shared/record_file.h"

namespace editor {
namespace {

// The limits for one kind: how many words are read of an image for browsing and for the room, and
// how many entries may be chosen.
struct KindRules {
    int previewWords;
    int loadedWords;
    int most;
    bool previewWithPoint;  // coins and energy items open the name with a "." added
};

KindRules rulesFor(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::BLOCK: return {BLOCK_PREVIEW_WORDS, SLOT_WORDS_TILE, MAX_BLOCK_IMAGES, false};
        case ObjectKind::BACK: return {BACK_PREVIEW_WORDS, SLOT_WORDS_BACK, MAX_BACK_IMAGES, false};
        case ObjectKind::COIN: return {COIN_PREVIEW_WORDS, SLOT_WORDS_SMALL, MAX_COIN_IMAGES, true};
        case ObjectKind::ENERGY: return {ENERGY_PREVIEW_WORDS, SLOT_WORDS_TILE, MAX_ENERGY_IMAGES, true};
        case ObjectKind::BADDIE: return {BADDIE_PREVIEW_WORDS, SLOT_WORDS_SPRITE, MAX_BADDIE_KINDS, false};
    }
    return {0, 0, 0, false};
}

const CatalogueList& catalogueList(const Catalogue& catalogue, ObjectKind kind) {
    switch (kind) {
        case ObjectKind::BLOCK: return catalogue.blockNames;
        case ObjectKind::BACK: return catalogue.backNames;
        case ObjectKind::COIN: return catalogue.coinNames;
        case ObjectKind::ENERGY: return catalogue.energyNames;
        case ObjectKind::BADDIE: break;
    }
    return catalogue.baddieNames;
}

// The name is joined on directly, so the catalogue's directories must carry their own trailing
// separator.
std::string fileOf(const Editor& editor, ObjectKind kind, const std::string& name) {
    const Catalogue& c = editor.catalogue;
    return (kind == ObjectKind::BADDIE ? c.spriteDir : c.tileDir) + name;
}

// The preview goes onto the cleared screen by exclusive-or, clipped to the screen.
void showPreview(Editor& editor, const std::vector<uint8_t>& image) {
    // The clearing is needed for the exclusive-or: over zeros it gives the image's own bytes, over
    // an earlier preview it would mix the two.
    clearScreenText(editor.pc);
    uint8_t* screen = screenPixels(editor.pc);
    if (image.size() >= 4) {
        // The header gives the width in bits, while each pixel takes a byte: a first word of 128
        // means 16 pixels.
        const int width = (image[0] | (image[1] << 8)) / 8;
        const int height = image[2] | (image[3] << 8);
        const size_t pixels = image.size() - 4;
        for (int r = 0; r < height && 10 + r < SCREEN_HEIGHT; ++r)
            for (int c = 0; c < width && 10 + c < SCREEN_WIDTH; ++c) {
                const size_t i = static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c);
                // This leaves only the current row, but the index grows from row to row, so later
                // rows stop at their first column too.
                if (i >= pixels) break;
                screen[(10 + r) * SCREEN_WIDTH + 10 + c] ^= image[4 + i];
            }
    }
    presentScreen(editor.pc);
}

}  // namespace

std::vector<uint8_t> wordsToBytes(const std::vector<int16_t>& words) {
    std::vector<uint8_t> bytes;
    bytes.reserve(words.size() * 2);
    for (int16_t w : words) {
        // Made unsigned first so that the shift brings in zeros: -2 becomes 0xFFFE and is stored
        // as FE, FF.
        const auto u = static_cast<uint16_t>(w);
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

Catalogue readCatalogue(Editor& editor) {
    Catalogue catalogue;
    RecordFile file = openRecordFile(gameFolder(editor.pc), "files.lib", RecordMode::READ);
    for (int record = 1; record <= CATALOGUE_RECORDS; ++record) {
        if (readCatalogueRecord(file, catalogue) != CatalogueRecord::PATH) continue;
        // The position is set again for each path record, so a later one prints over the earlier
        // instead of below it.
        locate(editor.pc, 20, 1);
        consolePrint(editor.pc, catalogue.tileDir + catalogue.spriteDir + catalogue.backdropDir + catalogue.musicDir);
    }
    closeRecordFile(file);
    return catalogue;
}

const ChosenPictures& chosenPictures(const Editor& editor, ObjectKind kind) {
    switch (kind) {
        case ObjectKind::BLOCK: return editor.choice.blocks;
        case ObjectKind::BACK: return editor.choice.backItems;
        case ObjectKind::COIN: return editor.choice.coins;
        case ObjectKind::ENERGY: break;
        case ObjectKind::BADDIE: fail(ERR_ILLEGAL_CALL);  // baddies have kinds, not pictures
    }
    return editor.choice.energyItems;
}

ChosenPictures& chosenPictures(Editor& editor, ObjectKind kind) {
    // The cast to const picks the other overload; without it this function would call itself
    // without end. Casting const away again is allowed because the editor passed in is not const.
    return const_cast<ChosenPictures&>(chosenPictures(static_cast<const Editor&>(editor), kind));
}

std::span<const uint8_t> pictureOf(const Editor& editor, ObjectKind kind, int index) {
    const ChosenPictures& chosen = chosenPictures(editor, kind);
    // An index outside the choice gives an empty span, which putSprite takes as nothing to draw. A
    // span points into editor.choice, so it must not be kept across loadChosenGraphics, which
    // replaces the images.
    if (index < 1 || index > chosen.count) return {};
    return chosen.images.at(index);
}

std::span<const uint8_t> baddieFrame(const Editor& editor, int frame) {
    if (frame < 1 || frame > editor.baddieFrameCount) return {};
    // Frames are loaded with the same word count each, two bytes a word, so a frame's place is a
    // multiplication: frame 3 starts after two slots.
    const size_t frameBytes = SLOT_WORDS_SPRITE * 2;
    return std::span<const uint8_t>(editor.baddieFrames).subspan(static_cast<size_t>(frame - 1) * frameBytes,
                                                                 frameBytes);
}

void chooseGraphics(Editor& editor, ObjectKind kind) {
    const KindRules rules = rulesFor(kind);
    const CatalogueList& list = catalogueList(editor.catalogue, kind);
    // One element more than the list, so that entry numbers index it directly; element 0 is not
    // used. All previews are read here, before the loop, and browsing then opens no files.
    std::vector<std::vector<uint8_t>> previews(static_cast<size_t>(list.count) + 1);
    std::vector<int16_t> frameCounts(static_cast<size_t>(list.count) + 1, 0);
    for (int e = 1; e <= list.count; ++e) {
        std::string name = fileOf(editor, kind, list.names.at(e));
        if (rules.previewWithPoint) name += ".";
        RecordFile file = openRecordFile(gameFolder(editor.pc), name, RecordMode::READ);
        if (kind == ObjectKind::BADDIE) {
            // A baddie file starts with its frame count and a second integer; both must be read
            // before the image words that follow them.
            frameCounts[static_cast<size_t>(e)] = readInteger(file);
            readInteger(file);
        }
        previews[static_cast<size_t>(e)] = wordsToBytes(readTextImageWords(file, rules.previewWords));
        closeRecordFile(file);
    }

    int current = 1;
    setTitleLine(editor.pc, choosingTitle(editor, kind, current));
    for (;;) {
        const std::string key = inkey(editor.pc);
        if (key.empty()) continue;
        const char digit = arrowAsDigit(key);  // the Left and Right arrows browse as 4 and 6
        if ((digit == '4' || digit == '6') && list.count > 0) {
            if (digit == '4') current = current <= 1 ? list.count : current - 1;
            else current = current >= list.count ? 1 : current + 1;
            showPreview(editor, previews[static_cast<size_t>(current)]);
            setTitleLine(editor.pc, choosingTitle(editor, kind, current));
        } else if (key == " ") {
            playTune(editor.pc, "mfa");
            // Baddies have their own counter, as chosenPictures fails for that kind.
            const int chosen = kind == ObjectKind::BADDIE ? editor.choice.baddieKindCount
                                                          : chosenPictures(editor, kind).count;
            // Once the limit is reached, Space ends the browser instead of taking another entry.
            // Below it, Space adds the current entry each time, even one taken before.
            if (chosen >= rules.most) return;
            if (list.count < 1) continue;  // nothing in the catalogue to choose
            const std::string& name = list.names.at(current);
            if (kind == ObjectKind::BADDIE) {
                const int16_t frames = frameCounts[static_cast<size_t>(current)];
                // A kind without frames would share its first frame with the next kind,
                // and the room file's list of kinds would not read back.
                if (frames < 1) {
                    setTitleLine(editor.pc, choosingTitle(editor, kind, current, name + " has no frames, not taken"));
                    continue;
                }
                GraphicsChoice& g = editor.choice;
                g.baddieKindCount += 1;
                // The frame count here comes from the browsing pass; firstFrame stays 0 until
                // loadChosenGraphics numbers the frames.
                g.baddieKinds.at(g.baddieKindCount) = {name, frames, 0};
                g.totalFrames += frames;
            } else {
                ChosenPictures& pictures = chosenPictures(editor, kind);
                pictures.count += 1;
                pictures.names.at(pictures.count) = name;
            }
            if (kind == ObjectKind::BACK) playTune(editor.pc, "mbt255l64o4d");
            setTitleLine(editor.pc, choosingTitle(editor, kind, current, "took " + name));
        } else if (key == "\r") {
            return;
        }
    }
}

void loadChosenGraphics(Editor& editor) {
    for (ObjectKind kind : {ObjectKind::BLOCK, ObjectKind::COIN, ObjectKind::BACK, ObjectKind::ENERGY}) {
        ChosenPictures& pictures = chosenPictures(editor, kind);
        for (int i = 1; i <= pictures.count; ++i)
            pictures.images.at(i) = wordsToBytes(
                readTextImageWords(gameFolder(editor.pc), fileOf(editor, kind, pictures.names.at(i)), rulesFor(kind).loadedWords));
    }
    // Emptied first, so that a second call rebuilds the buffer instead of adding to the frames of
    // an earlier choice.
    editor.baddieFrames.clear();
    editor.baddieFrameCount = 0;
    int16_t firstFrame = 1;
    GraphicsChoice& g = editor.choice;
    for (int k = 1; k <= g.baddieKindCount; ++k) {
        BaddieKind& kind = g.baddieKinds.at(k);
        RecordFile file = openRecordFile(gameFolder(editor.pc), fileOf(editor, ObjectKind::BADDIE, kind.name), RecordMode::READ);
        // The count in the file replaces the one noted when the kind was chosen, so it agrees with
        // the frames read below.
        kind.frameCount = readInteger(file);
        readInteger(file);
        kind.firstFrame = firstFrame;
        // Frame by frame, so a count the file does not hold ends at its end, not in memory.
        for (int f = 1; f <= kind.frameCount; ++f) {
            std::vector<uint8_t> frame = wordsToBytes(readTextImageWords(file, SLOT_WORDS_SPRITE));
            editor.baddieFrames.insert(editor.baddieFrames.end(), frame.begin(), frame.end());
            // Raised only after the frame's bytes are in, so the bound that baddieFrame checks
            // does not run ahead of the buffer if a read fails midway.
            editor.baddieFrameCount += 1;
        }
        closeRecordFile(file);
        // Kinds with 3 and 4 frames start at 1 and 4, and the next at 8. A negative count loads no
        // frames above, so it must not move the start back either.
        firstFrame = add16(firstFrame, std::max<int16_t>(kind.frameCount, 0));
    }
}

}  // namespace editor
