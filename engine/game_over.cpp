/*
 * Shows the game-over text, asks for a name, writes it with the cash and starts another program in
 * place of the game.
 */
#include "engine/game_over.h"

#include "engine/game.h"
#include "engine/try_out.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/high_scores.h"
#include "shared/music.h"

namespace engine {

void gameOver(Game& game) {
    Pc& pc = game.pc;
    // Drawn on the work layer, so it stays unseen until that layer is copied over the game-over
    // text.
    print(pc, WORK_LAYER, 50, 96, "What is Your name ??", 121);
    print(pc, SCREEN_LAYER, 50, 96, "G  A  M  E     O  V  E  R", 121);
    pauseSeconds(pc, 5);
    if (game.trying) endTryOutAtGameOver(game);
    locate(pc, 13, 25);
    removeKeyboard(pc);
    clearLayer(pc, SCREEN_LAYER, 0);
    copyLayer(pc, WORK_LAYER, SCREEN_LAYER);
    const std::string name = inputLine(pc, "");
    // A debt of -250 is recorded as 250. INT32_MIN has no positive counterpart, so it becomes
    // INT32_MAX.
    if (game.cash < 0) game.cash = game.cash == INT32_MIN ? INT32_MAX : -game.cash;
    // Written whole once the name is known, so an interrupted entry keeps the last result.
    skipOnFailure(game, [&] { writeGameResult(gameFolder(game.pc), name.substr(0, 25), game.cash); });
    if (game.soundOn) removeSound(pc);
    if (game.musicOn) stopMusic(pc, game.music);
    kitClose(pc);
    replaceProgram(pc, "QVintro.Exe", "");
    endProgram(pc, 0);
}

}  // namespace engine
