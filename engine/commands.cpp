/*
 * Asks the quit question, whose answer line doubles as the entry for typed phrases. askQuit
 * upper-cases the answer, ends the program if it begins with Y and otherwise passes it to
 * applyTypedCommand, which flips option flags in Game.
 */
#include "engine/commands.h"

#include <cctype>

#include "engine/game.h"
#include "engine/try_out.h"
#include "platform/console.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/music.h"

namespace engine {

namespace {

std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// On is stored as -1, and any non-zero flag goes off.
int16_t toggled(int16_t flag) { return flag == 0 ? -1 : 0; }

}  // namespace

void applyTypedCommand(Game& game, const std::string& text) {
    if (text == "GRAB A MOP!") {
        game.refillEnergy = toggled(game.refillEnergy);
    } else if (text == "WE ARE CLOVES") {
        game.allKillable = toggled(game.allKillable);
    } else if (text == "MY COAT IS PURPLE!") {
        game.musicSix = toggled(game.musicSix);
        // The two music options exclude each other, so toggling one clears the other.
        game.musicFive = 0;
    } else if (text == "GIVE ME MORE PIE") {
        game.musicSix = 0;
        game.musicFive = toggled(game.musicFive);
    } else if (text == "RED FOX RAN") {
        game.showDebugLine = toggled(game.showDebugLine);
    }
}

void askQuit(Game& game) {
    Pc& pc = game.pc;
    // The game's key handling is taken away while inputLine reads, and put back before the answer
    // is judged.
    removeKeyboard(pc);
    locate(pc, 10, 5);
    setTextColour(pc, 105);
    consolePrint(pc, "Are sure you want to quit (Y/N)");
    const std::string answer = upperCase(inputLine(pc, ""));
    installKeyboard(pc);
    if (!answer.empty() && answer[0] == 'Y') {
        stopMusic(pc, game.music);
        kitClose(pc);
        if (game.trying) endTryOut(game, TRY_ENDED_BY_QUIT);
        endProgram(pc, 0);
    }
    applyTypedCommand(game, answer);
}

}  // namespace engine
