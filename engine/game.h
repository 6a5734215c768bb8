#pragma once
// The game's whole state: one struct, passed first to every operation of the engine.
// The game's names live in the namespace engine, as each program's do in its own.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/error.h"
#include "platform/table.h"
#include "shared/images.h"
#include "shared/level_file.h"
#include "shared/limits.h"
#include "shared/music.h"
#include "shared/room_file.h"
#include "shared/try_file.h"

struct Pc;

namespace engine {

// Object states. Collected items show the sparkle frames 2..8 while they vanish.
inline constexpr int16_t STATE_PRESENT = -1;
inline constexpr int16_t STATE_GONE = 0;
inline constexpr int16_t STATE_FALLING = 2;
inline constexpr int16_t STATE_LAST_SPARKLE = 8;

enum StepDirection : int16_t { DIR_UP = 1, DIR_DOWN = 2, DIR_LEFT = 3, DIR_RIGHT = 4, DIR_FALL = 5 };

inline constexpr int EDGE_LEFT = 1;
inline constexpr int EDGE_RIGHT = 2;
inline constexpr int EDGE_UP = 3;
inline constexpr int EDGE_DOWN = 4;

inline constexpr int SOUND_HURT = 1;
inline constexpr int SOUND_ENERGY = 2;
inline constexpr int SOUND_CASH = 3;
inline constexpr int SOUND_SHOT = 4;

inline constexpr int SHOT_SLOTS = 7;

inline constexpr int16_t REFILL_ENERGY = 318;
inline constexpr int16_t MAX_ENERGY = 320;

// Map flags by (column, row), both 0..10; only 1..mapWidth x 1..mapHeight ever hold a room.
using MapGrid = Table<Table<int16_t, MAP_SIZE>, MAP_SIZE>;

struct Block {
    int16_t x = 0, y = 0, kind = 0;
};
struct Coin {
    int16_t x = 0, y = 0, kind = 0, value = 0, state = 0;
};
struct EnergyItem {
    int16_t x = 0, y = 0, kind = 0, value = 0, state = 0;
};
struct BackItem {
    int16_t x = 0, y = 0, kind = 0;
};
struct Baddie {
    // The 15 numbers of the room file, in file order.
    int16_t startX = 0, startY = 0, moveType = 0, value = 0, killable = 0, shoots = 0;
    int16_t firstFrame = 0, frameSpan = 0, leftX = 0, upY = 0, rightX = 0, downY = 0;
    int16_t badType = 0, delay = 0, speed = 0;
    // Play state.
    int16_t x = 0, y = 0, state = 0, dir = 0, frame = 0;
    int16_t delayCount = 0;  // survives room loads: it belongs to the list position
};
struct EdgeOpenings {
    Table<EdgeOpening, MAX_OPENINGS> openings;
    int16_t count = 0;
};

struct RoomContent {
    SlotTable blockImages = makeSlotTable(SLOT_WORDS_TILE, LAST_TILE_SLOT);
    SlotTable coinImages = makeSlotTable(SLOT_WORDS_SMALL, LAST_TILE_SLOT);
    SlotTable energyImages = makeSlotTable(SLOT_WORDS_TILE, LAST_TILE_SLOT);
    SlotTable backImages = makeSlotTable(SLOT_WORDS_BACK, LAST_TILE_SLOT);
    SlotTable baddieImages = makeSlotTable(SLOT_WORDS_SPRITE, LAST_BADDIE_SLOT);

    Table<Block, MAX_BLOCKS> blocks;
    int16_t blockCount = 0;
    Table<Coin, MAX_COINS> coins;
    int16_t coinCount = 0;
    Table<EnergyItem, MAX_ENERGY_ITEMS> energyItems;
    int16_t energyCount = 0;
    Table<BackItem, MAX_BACK_ITEMS> backItems;
    int16_t backCount = 0;
    Table<Baddie, MAX_BADDIES> baddies;
    int16_t baddieCount = 0;
    Table<EdgeOpenings, 4> edgeOpenings;  // EDGE_LEFT..EDGE_DOWN
};

struct Player {
    int16_t x = 0, y = 0;
    int16_t prevX = 0, prevY = 0;
    int16_t frame = 1;
    int16_t facingRight = 0;
    int16_t leftStep = 1;
    int16_t rightStep = 4;  // the first step right wraps it to 0
};

struct Shot {
    int16_t x = 0, y = 0;
    int16_t active = 0;
    int16_t rightward = 0;
    int16_t frame = 1;
};

struct Game {
    explicit Game(Pc& pc) : pc(pc) {}
    // Unhooks the trace and the music repeat, which point back at the game.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Pc& pc;
    MusicState music;
    FailurePolicy policy = FailurePolicy::STOP;  // SKIP once the settings are read

    // Settings.
    int32_t timerValue = 0;
    int16_t soundOn = 0;
    int16_t musicOn = 0;

    // Kit statuses: kept, never looked at.
    int16_t kitStatus = 0;
    int16_t soundStatus = 0;
    Table<int16_t, 4> soundSlotStatus;

    // Level.
    std::string levelFileName;
    LevelInfo level;
    MapGrid roomMap;
    MapGrid visited;
    int16_t roomX = 0, roomY = 0;
    int16_t previousRoomX = 0, previousRoomY = 0;
    std::string roomFileName;

    // Fixed image tables.
    SlotTable playerImages = makeSlotTable(SLOT_WORDS_SPRITE, PLAYER_FRAMES);
    SlotTable shotImages = makeSlotTable(SLOT_WORDS_SMALL, SHOT_FRAMES);
    SlotTable sparkleImages = makeSlotTable(SLOT_WORDS_SMALL, SPARKLE_FRAMES);

    // Current room.
    RoomContent room;
    std::string backdropName;
    std::string musicName;
    std::string previousMusicName;
    int16_t musicPeriod = 0;

    // The player.
    Player player;
    int16_t energy = 0;
    int32_t cash = 0;
    int16_t firstStepPending = 0;

    // Shots.
    Table<Shot, SHOT_SLOTS> shots;
    int16_t fireCooldown = 0;
    int16_t fireCooldownCount = 0;

    // One sparkle counter shared by all coins, one by all energy items.
    int16_t coinSparkleCount = 0;
    int16_t energySparkleCount = 0;

    // Typed phrases.
    int16_t refillEnergy = 0;
    int16_t allKillable = 0;
    int16_t musicSix = 0;
    int16_t musicFive = 0;
    int16_t showDebugLine = 0;

    // A room tried from the editor: it stands at its map position for the whole game,
    // and the game hands back to the editor when it ends.
    bool trying = false;
    TryOut tryOut;

    // The pacing count is stored here so the optimiser must run it.
    volatile int32_t pacingCounter = 0;
};

// Thrown by a step that crossed into another room (after the new room is loaded): it
// abandons the rest of the pass and unwinds to runMainLoop.
struct RoomSwitched {};

// Runs one operation under the game's failure policy.
template <class F>
bool skipOnFailure(Game& game, F&& operation) {
    return attempt(game.policy, std::forward<F>(operation));
}

// The failures a count beyond the table meets, one for each index past it.
template <class T, int N>
void failBeyondTable(Game& game, Table<T, N>& table, int count) {
    for (int i = N + 1; i <= count; ++i) skipOnFailure(game, [&] { table.at(i); });
}

// The loop "for i = 1..count: skipOnFailure(operation(i))" over a table, for an operation
// that does nothing to an item `due` does not pick: the scan runs without the failure
// frame and the checked index per item, and an index beyond the table still fails, item
// by item, as it would have.
template <class T, int N, class Due, class Operation>
void forEachDue(Game& game, Table<T, N>& table, int count, Due&& due, Operation&& operation) {
    const int inTable = count < N ? count : N;
    for (int i = 1; i <= inTable; ++i)
        if (due(table.items[static_cast<size_t>(i)])) skipOnFailure(game, [&] { operation(i); });
    failBeyondTable(game, table, count);
}

}  // namespace engine
