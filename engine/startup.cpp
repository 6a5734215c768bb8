#include "engine/startup.h"

#include "engine/baddies.h"
#include "engine/drawing.h"
#include "engine/game.h"
#include "engine/level_loading.h"
#include "engine/pickups.h"
#include "engine/player.h"
#include "engine/room_loading.h"
#include "engine/shots.h"
#include "engine/trace.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "shared/images.h"
#include "shared/palettes.h"
#include "shared/settings.h"

namespace {

// Between batches of the delay the timer event gets its turn.
constexpr int PACING_BATCH = 4096;

void resetFixedTables(Game& game) {
    clearSlotTable(game.playerImages);
    clearSlotTable(game.shotImages);
    clearSlotTable(game.sparkleImages);
}

}  // namespace

int pacingCount(int32_t timerValue) {
    const auto times4 = static_cast<uint32_t>(static_cast<int64_t>(timerValue) * 4);
    return static_cast<int16_t>(static_cast<uint16_t>(times4 & 0xFFFFu));
}

void runPacingDelay(Game& game) {
    const int count = pacingCount(game.timerValue);
    for (int i = 1; i <= count; ++i) {
        game.pacingCounter = i;
        if (i % PACING_BATCH == 0) serviceEvents(game.pc);
    }
}

void startEngine(Game& game) {
    startTrace(game);
    game.music.musicLoaded = 0;
    game.music.musicInterrupt = 129;
    game.kitStatus = kitInit(game.pc, 3, 4);
    setGraphicsMode(game.pc);
    game.soundStatus = installSound(game.pc, 1, -1, -1, -1);
    const char* soundFiles[] = {"bad.wav", "energy.wav", "cash.wav", "bang.wav"};
    for (int slot = 1; slot <= 4; ++slot)
        game.soundSlotStatus.at(slot) = loadSound(game.pc, slot, soundFiles[slot - 1]);
    setTextColour(game.pc, 255);
    loadGamePalette(game.pc, "newpal.dat", PaletteNumbers::INTEGERS);
    game.timerValue = readTimerValue(gameFolder(game.pc));
    const EngineConfig config = readEngineConfig(gameFolder(game.pc));
    game.soundOn = config.soundOn;
    game.musicOn = config.musicOn;

    game.policy = FailurePolicy::SKIP;
    game.player.frame = 1;
    game.player.facingRight = 0;
    game.player.leftStep = 1;
    game.player.rightStep = 4;
    resetFixedTables(game);
    game.levelFileName = readLevelFileName(game);
    loadLevel(game, game.levelFileName);
    loadRoom(game);
    installKeyboard(game.pc);
    runMainLoop(game);
}

void runPass(Game& game) {
    runPacingDelay(game);
    if (game.refillEnergy) game.energy = REFILL_ENERGY;
    skipOnFailure(game, [&] { countFireCooldown(game); });
    skipOnFailure(game, [&] { advanceSparkles(game); });
    skipOnFailure(game, [&] { drawFrame(game); });
    skipOnFailure(game, [&] { dropFallingBaddies(game); });
    skipOnFailure(game, [&] { moveBaddies(game); });
    if (anyShotActive(game)) skipOnFailure(game, [&] { updateShots(game); });
    skipOnFailure(game, [&] { applyGravity(game); });
    skipOnFailure(game, [&] { handleKeys(game); });
    skipOnFailure(game, [&] { checkTouches(game); });
}

void runMainLoop(Game& game) {
    for (;;) {
        try {
            runPass(game);
        } catch (const RoomSwitched&) {
            installKeyboard(game.pc);
        }
    }
}
