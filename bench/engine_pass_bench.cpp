// One pass of the main loop in the fullest room the tables allow, beside memcpy of the
// bytes the pass's drawing really writes (as the kit counts them, clipped); and one room
// change between two such rooms in a game folder with its "temp\" folder (room file,
// images, the state file written and read back, background), its file syncs timed apart.
#include <benchmark/benchmark.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/drawing.h"
#include "engine/game.h"
#include "engine/room_loading.h"
#include "engine/room_state.h"
#include "engine/main_loop.h"
#include "engine/status_line.h"
#include "platform/display.h"
#include "platform/dos_kept_files.h"
#include "platform/dos_path.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "drawn_rows.h"
#include "figures.h"

namespace {

// Seconds spent in fsync (wall and this thread's CPU), taken from every sync the program
// makes: the atomic rewrite of a state file syncs the file and its folder.
struct SyncTime {
    double wall = 0, cpu = 0;
};
SyncTime syncTime;

double secondsOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

// Stands in for the C library's fsync in this program, timing each call.
extern "C" int fsync(int fd) {
    const double wall = secondsOf(CLOCK_MONOTONIC), cpu = secondsOf(CLOCK_THREAD_CPUTIME_ID);
    const int result = static_cast<int>(::syscall(SYS_fsync, fd));
    syncTime.cpu += secondsOf(CLOCK_THREAD_CPUTIME_ID) - cpu;
    syncTime.wall += secondsOf(CLOCK_MONOTONIC) - wall;
    return result;
}

using namespace engine;

namespace {

namespace fs = std::filesystem;
using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

// Largest images of each slot size: 2 + w * h / 2 words fill the slot.
struct Size {
    int w, h;
};
constexpr Size TILE = {26, 31};     // 806 pixels, 405 words
constexpr Size SMALL = {103, 2};    // 206 pixels, 105 words
constexpr Size SPRITE = {26, 79};   // 2054 pixels, 1029 words
constexpr Size BACK = {14, 229};    // 3206 pixels, 1605 words

PcPtr makePc() {
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "engine";
    char* argv[] = {name, nullptr};
    PcPtr pc = createPc(PROGRAM_ENGINE, 1, argv);
    kitInit(*pc, 3, 4);
    return pc;
}

std::vector<uint16_t> image(Size s, int colour) {
    std::vector<uint16_t> words{static_cast<uint16_t>(s.w * 8), static_cast<uint16_t>(s.h)};
    for (int i = 0; i < s.w * s.h; i += 2) words.push_back(static_cast<uint16_t>(i % 5 ? colour * 257 : 0));
    return words;
}

void fill(SlotTable& table, int slot, Size s, int colour) {
    std::vector<uint16_t> w = image(s, colour);
    std::copy(w.begin(), w.end(), table.words.begin() + slot * table.slotWords);
}

void fillFullRoom(Game& game) {
    RoomContent& room = game.room;
    for (int slot = 1; slot <= LAST_TILE_SLOT; ++slot) {
        fill(room.blockImages, slot, TILE, 40 + slot);
        fill(room.energyImages, slot, TILE, 60 + slot);
        fill(room.coinImages, slot, SMALL, 80 + slot);
        fill(room.backImages, slot, BACK, 100 + slot);
    }
    for (int slot = 1; slot <= LAST_BADDIE_SLOT; ++slot) fill(room.baddieImages, slot, SPRITE, 120 + slot);
    for (int slot = 1; slot <= PLAYER_FRAMES; ++slot) fill(game.playerImages, slot, SPRITE, 150 + slot);
    for (int slot = 1; slot <= SHOT_FRAMES; ++slot) fill(game.shotImages, slot, SMALL, 170 + slot);
    room.blockCount = MAX_BLOCKS;
    for (int i = 1; i <= MAX_BLOCKS; ++i)
        room.blocks.at(i) = {static_cast<int16_t>(i * 37 % 290), static_cast<int16_t>(120 + i % 5), 1};
    room.coinCount = MAX_COINS;
    for (int i = 1; i <= MAX_COINS; ++i)
        room.coins.at(i) = {static_cast<int16_t>(i * 13 % 300), static_cast<int16_t>(20 + i % 60), 1, 1, STATE_PRESENT};
    room.energyCount = MAX_ENERGY_ITEMS;
    for (int i = 1; i <= MAX_ENERGY_ITEMS; ++i)
        room.energyItems.at(i) = {static_cast<int16_t>(i * 29 % 290), static_cast<int16_t>(90 + i % 20), 1, 1,
                                  STATE_PRESENT};
    room.backCount = MAX_BACK_ITEMS;
    room.baddieCount = MAX_BADDIES;
    for (int i = 1; i <= MAX_BADDIES; ++i) {
        Baddie b{};
        b.startX = b.x = static_cast<int16_t>(i * 41 % 280);
        b.startY = b.y = static_cast<int16_t>(20 + i % 80);
        b.moveType = static_cast<int16_t>(1 + i % 8);
        b.dir = b.moveType == 7 ? 1 : b.moveType == 8 ? 2 : b.moveType;
        b.firstFrame = 1;
        b.frameSpan = 19;
        b.frame = 1;
        b.leftX = 0, b.upY = 10, b.rightX = 290, b.downY = 110;
        b.delay = 3;
        b.speed = 2;
        b.state = STATE_PRESENT;
        room.baddies.at(i) = b;
    }
    // The player far from everything so the room stays full, and the energy kept up.
    game.player.x = 150;
    game.player.y = 167;
    game.refillEnergy = -1;
    game.policy = FailurePolicy::SKIP;
}

void launchShots(Game& game) {
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot)
        game.shots.at(slot) = {.x = static_cast<int16_t>(40 * slot), .y = 5, .active = -1, .rightward = 1, .frame = 1};
}

// The bytes a pass's drawing writes, on average: the baddies and shots move, so the
// clipping changes from pass to pass. Taken over many passes from a fresh room, as the
// benchmark below starts from one.
size_t meanPassBytes() {
    constexpr int PASSES = 4000;
    PcPtr pc = makePc();
    auto game = std::make_unique<Game>(*pc);
    fillFullRoom(*game);
    const uint64_t before = kitBytesDrawn(*pc);
    for (int i = 0; i < PASSES; ++i) {
        launchShots(*game);
        runPass(*game);
    }
    return static_cast<size_t>((kitBytesDrawn(*pc) - before) / PASSES);
}

// The rows the drawing of the first passes covers, pass by pass, for the floor below.
using PassRows = drawn_rows::Steps;

PassRows firstPassRows() {
    constexpr int PASSES = 16;
    PcPtr pc = makePc();
    auto game = std::make_unique<Game>(*pc);
    fillFullRoom(*game);
    PassRows p;
    logDrawnRows(*pc, &p.rows);
    for (int i = 0; i < PASSES; ++i) {
        p.starts.push_back(p.rows.size());
        launchShots(*game);
        runPass(*game);
    }
    p.starts.push_back(p.rows.size());
    logDrawnRows(*pc, nullptr);
    p.bytes = drawn_rows::bytesOf(p.rows) / PASSES;
    return p;
}


void BM_FullestRoomPass(benchmark::State& state) {
    PcPtr pc = makePc();
    auto game = std::make_unique<Game>(*pc);
    fillFullRoom(*game);
    const uint64_t before = kitBytesDrawn(*pc);
    for (auto _ : state) {
        launchShots(*game);
        runPass(*game);
    }
    const auto drawn = static_cast<double>(kitBytesDrawn(*pc) - before);
    state.counters["drawn_bytes"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(drawn));
}
BENCHMARK(BM_FullestRoomPass);

// Times one part of the drawing over the frame as one pass has left the fullest room.
template <class Part>
void drawOverOnePass(benchmark::State& state, Part part) {
    PcPtr pc = makePc();
    auto game = std::make_unique<Game>(*pc);
    fillFullRoom(*game);
    launchShots(*game);
    runPass(*game);
    const uint64_t before = kitBytesDrawn(*pc);
    for (auto _ : state) part(*game);
    const auto drawn = static_cast<double>(kitBytesDrawn(*pc) - before);
    state.counters["drawn_bytes"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}

// The pass's drawing alone, of the room as one pass has left it (the pass's own logic is
// the difference between the two; its drawing writes within 1 % of the bytes it writes in
// the moving room, as drawn_bytes shows).
void BM_FullestRoomDraw(benchmark::State& state) {
    drawOverOnePass(state, [](Game& g) { drawFrame(g); });
}
BENCHMARK(BM_FullestRoomDraw);

// The status line alone (texts, energy bar, border), drawn over the frame as one pass has
// left it: the part of the drawing that is not images or whole layers.
void BM_FullestRoomStatusLine(benchmark::State& state) {
    drawOverOnePass(state, [](Game& g) { drawStatusLine(g); });
}
BENCHMARK(BM_FullestRoomStatusLine);

// Image files padded to their whole slots, as the editor's largest images are.
std::string imageFile(Size s, int slotWords, int frames) {
    std::string data;
    for (int f = 0; f < frames; ++f) {
        std::vector<uint16_t> w = image(s, 30 + f);
        w.resize(static_cast<size_t>(slotWords), 0);
        for (uint16_t word : w) data += static_cast<char>(word & 0xFF), data += static_cast<char>(word >> 8);
    }
    std::string header(7, '\0');
    header[0] = static_cast<char>(0xFD);
    header[5] = static_cast<char>(data.size() & 0xFF);
    header[6] = static_cast<char>(data.size() >> 8);
    return header + data;
}

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string fullRoomFile() {
    std::string t;
    auto list = [&](const char* tag, const char* prefix, int images) {
        t += std::string(tag) + "\r\n" + std::to_string(images) + "\r\n";
        for (int i = 1; i <= images; ++i) t += std::string(prefix) + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    };
    list("[blocks]", "b", 10);
    t += std::to_string(MAX_BLOCKS) + "\r\n";
    for (int i = 1; i <= MAX_BLOCKS; ++i) t += std::to_string(i * 37 % 290) + "," + std::to_string(120 + i % 5) + ",1\r\n";
    list("[coins]", "c", 10);
    t += std::to_string(MAX_COINS) + "\r\n";
    for (int i = 1; i <= MAX_COINS; ++i) t += std::to_string(i * 13 % 300) + "," + std::to_string(20 + i % 60) + ",1,5\r\n";
    list("[energy]", "e", 10);
    t += std::to_string(MAX_ENERGY_ITEMS) + "\r\n";
    for (int i = 1; i <= MAX_ENERGY_ITEMS; ++i) t += std::to_string(i * 29 % 290) + ",95,1,5\r\n";
    list("[back]", "k", 10);
    t += std::to_string(MAX_BACK_ITEMS) + "\r\n";
    for (int i = 1; i <= MAX_BACK_ITEMS; ++i) t += std::to_string(i * 15) + ",10,1\r\n";
    t += "[bad]\r\n1\r\nbad,1\r\n" + std::to_string(MAX_BADDIES) + "\r\n";
    for (int i = 1; i <= MAX_BADDIES; ++i)
        t += std::to_string(i * 41 % 280) + ",40,4,5,-1,0,1,19,0,10,290,110,0,3,2\r\n";
    t += "[edges]\r\nleft\r\n1\r\n0,199\r\nright\r\n1\r\n0,199\r\nup\r\n0\r\ndown\r\n0\r\n";
    t += "[backround]\r\nsky\r\n";
    return t;
}

// A game folder of two full rooms, their images and backdrop, and the "temp\" folder the
// intro leaves with its hand-over file, where the game keeps the rooms' states. Made once
// and left to settle, as a shipped game's files have: the game keeps what it reads only
// of files settled a while (dos_kept_files.h), so files made a moment ago would show the
// first visit's cost rather than the usual one.
struct GameFiles {
    fs::path dir = fs::temp_directory_path() / ("brannoch-room-bench-" + std::to_string(::getpid()));
    GameFiles();
    ~GameFiles() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

GameFiles::GameFiles() {
    for (int i = 1; i <= 10; ++i) {
        write(dir / "tiles" / ("b" + std::to_string(i)), imageFile(TILE, SLOT_WORDS_TILE, 1));
        write(dir / "tiles" / ("c" + std::to_string(i)), imageFile(SMALL, SLOT_WORDS_SMALL, 1));
        write(dir / "tiles" / ("e" + std::to_string(i)), imageFile(TILE, SLOT_WORDS_TILE, 1));
        write(dir / "tiles" / ("k" + std::to_string(i)), imageFile(BACK, SLOT_WORDS_BACK, 1));
    }
    write(dir / "sprites" / "bad", imageFile(SPRITE, SLOT_WORDS_SPRITE, 20));
    std::string picture(7, '\0');
    picture[0] = static_cast<char>(0xFD), picture[5] = static_cast<char>(64000 & 0xFF), picture[6] = static_cast<char>(64000 >> 8);
    picture += std::string(64000, '\x21');
    write(dir / "backs" / "sky.bin", picture);
    std::string palette;
    for (int i = 0; i < 83; ++i) palette += std::to_string(i % 64) + "\r\n";
    write(dir / "backs" / "sky.pal", palette);
    write(dir / "rooms" / "room0101.dat", fullRoomFile());
    write(dir / "rooms" / "room0201.dat", fullRoomFile());
    write(dir / "temp" / "null.", "\"\"\r\n");
    ::usleep(static_cast<useconds_t>((SETTLED_SECONDS + 0.2) * 1e6));
}

const fs::path& gameFiles() {
    static const GameFiles files;
    return files.dir;
}

// A game in that folder, in its first room.
struct RoomFolder {
    fs::path dir = gameFiles();
    fs::path before = fs::current_path();
    PcPtr pc{nullptr, nullptr};
    std::unique_ptr<Game> game;

    explicit RoomFolder(double clockAhead = 0);
    ~RoomFolder() {
        game.reset();
        pc.reset();
        fs::current_path(before);
    }
};

RoomFolder::RoomFolder(double clockAhead) {
    fs::current_path(dir);  // the game folder; benchmarks run alone
    pc = makePc();
    gameFolder(*pc).kept->clockAhead = clockAhead;
    game = std::make_unique<Game>(*pc);
    game->policy = FailurePolicy::SKIP;
    game->level.mapWidth = 2;
    game->level.mapHeight = 1;
    game->level.tileDir = "tiles\\";
    game->level.spriteDir = "sprites\\";
    game->level.backdropDir = "backs\\";
    game->level.roomDir = "rooms\\";
    game->roomMap.at(1).at(1) = -1;
    game->roomMap.at(2).at(1) = -1;
    game->roomX = 1;
    game->roomY = 1;
    game->roomFileName = "room0101.dat";
    loadRoom(*game);
}

void reportSyncs(benchmark::State& state, const SyncTime& before) {
    using benchmark::Counter;
    state.counters["sync_wall"] = Counter(syncTime.wall - before.wall, Counter::kAvgIterations);
    state.counters["sync_cpu"] = Counter(syncTime.cpu - before.cpu, Counter::kAvgIterations);
}

// Out of one full room into the other and back, each change writing the state of the
// room left and reading the saved state of the room entered (after the first two).
void roomChanges(benchmark::State& state, RoomFolder& folder) {
    Game& game = *folder.game;
    const SyncTime before = syncTime;
    for (auto _ : state) {
        game.previousRoomX = game.roomX;
        game.previousRoomY = game.roomY;
        game.roomX = static_cast<int16_t>(3 - game.roomX);
        switchRoom(game);
    }
    reportSyncs(state, before);
    if (game.room.baddieCount != MAX_BADDIES || game.room.blockCount != MAX_BLOCKS) state.SkipWithError("room not loaded");
    if (!fs::exists(folder.dir / "temp" / "room0101.dat")) state.SkipWithError("no state file written");
    if (state.iterations() > 2 && !game.visited.at(game.roomX).at(game.roomY)) state.SkipWithError("no state read back");
}

void BM_RoomChange(benchmark::State& state) {
    RoomFolder folder;
    roomChanges(state, folder);
}
BENCHMARK(BM_RoomChange)->Unit(benchmark::kMillisecond);

// The same with nothing kept from one visit to the next: the clock set back, every file
// counts as just changed, and every change reads all its files afresh.
void BM_RoomChangeNothingKept(benchmark::State& state) {
    RoomFolder folder(-1e9);
    roomChanges(state, folder);
}
BENCHMARK(BM_RoomChangeNothingKept)->Unit(benchmark::kMillisecond);

// The state file's part of a room change alone.
void BM_RoomStateWrite(benchmark::State& state) {
    RoomFolder folder;
    const SyncTime before = syncTime;
    for (auto _ : state) saveRoomState(*folder.game);
    reportSyncs(state, before);
    if (!fs::exists(folder.dir / "temp" / "room0101.dat")) state.SkipWithError("no state file written");
}
BENCHMARK(BM_RoomStateWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const size_t passBytes = meanPassBytes();
    benchmark::RegisterBenchmark("BM_MemcpyOfPassBytes", [passBytes](benchmark::State& s) { drawn_rows::memcpyOf(s, passBytes); });
    const PassRows rows = firstPassRows();
    benchmark::RegisterBenchmark("BM_FloorOfPassRows", [&rows](benchmark::State& s) { drawn_rows::floorOfSteps(s, rows, 4); });
    benchmark::RegisterBenchmark("BM_MemcpyOfFloorBytes", [&rows](benchmark::State& s) { drawn_rows::memcpyOf(s, rows.bytes); });
    using figures::Clock;
    return figures::figureMain(
        argc, argv,
        {
            {"game pass, fullest room", "BM_FullestRoomPass", "BM_MemcpyOfPassBytes", "<= 2x"},
            {"game pass: its drawing alone", "BM_FullestRoomDraw", "BM_MemcpyOfPassBytes", "-"},
            {"game pass: its status line alone", "BM_FullestRoomStatusLine", "", "-"},
            {"game pass: its rows copied plainly (the floor)", "BM_FloorOfPassRows", "BM_MemcpyOfFloorBytes", "-"},
            {"room change, CPU, state file and its sync included", "BM_RoomChange", "", "-"},
            {"room change, CPU, state file's sync excluded", "BM_RoomChange", "", "<= 0.5 ms", Clock::CPU,
             "BM_RoomChange:sync_cpu"},
            {"room change, CPU, nothing kept from the last visit, sync excluded", "BM_RoomChangeNothingKept", "", "-",
             Clock::CPU, "BM_RoomChangeNothingKept:sync_cpu"},
            {"room change: state file write, CPU, sync excluded", "BM_RoomStateWrite", "", "-", Clock::CPU,
             "BM_RoomStateWrite:sync_cpu"},
            {"room change: state file sync, wall", "BM_RoomChange:sync_wall", "", "measured apart"},
        });
}
