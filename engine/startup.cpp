/*
 * Brings the game to its running loop in one fixed sequence: kit and graphics mode, sounds,
 * palette, settings, player defaults, then level, try-out and room. The order matters because
 * later steps use what earlier ones set: startTryOut compares its place with the loaded level's
 * start room and may replace the room and the player's position, so it stands between loadLevel
 * and loadRoom.
 */
#include "engine/startup.h"

#include "engine/game.h"
#include "engine/level_loading.h"
#include "engine/main_loop.h"
#include "engine/room_loading.h"
#include "engine/trace.h"
#include "engine/try_out.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/images.h"
#include "shared/palettes.h"
#include "shared/settings.h"

namespace engine {

namespace {

void resetFixedTables(Game& game) {
    clearSlotTable(game.playerImages);
    clearSlotTable(game.shotImages);
    clearSlotTable(game.sparkleImages);
}

}  // namespace

void startEngine(Game& game) {
    startTrace(game);
    game.music.musicLoaded = 0;
    game.music.musicInterrupt = 129;
    game.kitStatus = kitInit(game.pc, 3, 4);
    setGraphicsMode(game.pc);
    game.soundStatus = installSound(game.pc, 1, -1, -1, -1);
    const char* soundFiles[] = {"bad.wav", "energy.wav", "cash.wav", "bang.wav"};
    // Slots count from 1 and the file list from 0, so slot 1 gets bad.wav and slot 4 bang.wav.
    for (int slot = 1; slot <= 4; ++slot)
        game.soundSlotStatus.at(slot) = loadSound(game.pc, slot, soundFiles[slot - 1]);
    setTextColour(game.pc, 255);
    loadGamePalette(game.pc, "newpal.dat", PaletteNumbers::INTEGERS);
    game.timerValue = readTimerValue(gameFolder(game.pc));
    const EngineConfig config = readEngineConfig(gameFolder(game.pc));
    game.soundOn = config.soundOn;
    game.musicOn = config.musicOn;

    game.policy = skipPolicy(game.pc);
    game.player.frame = 1;
    game.player.facingRight = 0;
    game.player.leftStep = 1;
    game.player.rightStep = 4;
    resetFixedTables(game);
    game.levelFileName = readLevelFileName(game);
    loadLevel(game, game.levelFileName);
    startTryOut(game);
    loadRoom(game);
    installKeyboard(game.pc);
    runMainLoop(game);
}

}  // namespace engine
