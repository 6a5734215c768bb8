// One pass of the editor's placing loop over a full room (the room composed and shown),
// beside memcpy of the bytes it really writes: the two whole pictures and every sprite's
// rectangle as far as it lies on the picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "editor/blitters.h"
#include "editor/canvas.h"
#include "editor/catalogue.h"
#include "editor/editor.h"
#include "platform/display.h"
#include "platform/pc.h"
#include "drawn_rows.h"
#include "figures.h"

using namespace editor;

namespace {

// Builds a sprite: a four-byte header, width in bits and then height, low byte first, followed by
// one byte a pixel. A width of 40 gives 320, stored as 0x40, 0x01. Byte 3 stays zero, so the
// height must fit in one byte, and `words` must hold 4 + width * height bytes.
std::vector<uint8_t> image(int width, int height, int words) {
    std::vector<uint8_t> bytes(static_cast<size_t>(words) * 2, 0);
    bytes[0] = static_cast<uint8_t>((width * 8) & 0xFF);
    bytes[1] = static_cast<uint8_t>((width * 8) >> 8);
    bytes[2] = static_cast<uint8_t>(height);
    // Every third pixel is 0 and the others 17, so both zero and nonzero pixels occur in a row.
    for (int i = 0; i < width * height; ++i) bytes[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(i % 3 ? 17 : 0);
    return bytes;
}

// Puts one image in each catalogue list and fills every slot of every table with it. Slots and
// images count from 1, so element 0 is left alone.
void fillRoom(Editor& e) {
    e.choice.blocks.count = 1;
    e.choice.blocks.images.at(1) = image(20, 20, 405);
    e.choice.backItems.count = 1;
    e.choice.backItems.images.at(1) = image(40, 40, 1605);
    e.choice.energyItems.count = 1;
    e.choice.energyItems.images.at(1) = image(20, 20, 405);
    e.choice.coins.count = 1;
    e.choice.coins.images.at(1) = image(10, 10, 105);
    e.baddieFrameCount = 1;
    e.baddieFrames = image(32, 32, 1029);
    EditorRoom& r = e.room;
    for (int i = 1; i <= BLOCK_SLOTS; ++i) r.blocks.at(i) = {-1, int16_t(i * 13 % 300), int16_t(i * 7 % 190), 1};
    for (int i = 1; i <= BACK_SLOTS; ++i) r.backItems.at(i) = {-1, int16_t(i * 15), int16_t(i * 9), 1};
    for (int i = 1; i <= ENERGY_SLOTS; ++i) r.energyItems.at(i) = {-1, int16_t(i * 6), int16_t(i * 3), 1, 0};
    for (int i = 1; i <= COIN_SLOTS; ++i) r.coins.at(i) = {-1, int16_t(i * 3), int16_t(i * 2 % 195), 1, 0};
    for (int i = 1; i <= BADDIE_SLOTS; ++i) {
        Baddie& b = r.baddies.at(i);
        b.inUse = -1;
        // The first baddies hang over the top left corner: slot 1 starts at (-10, -12), so the
        // clipping is exercised too.
        b.startX = int16_t(i * 6 - 16);
        b.startY = int16_t(i * 4 - 16);
    }
    for (size_t i = 0; i < e.backdropPicture.size(); ++i) e.backdropPicture[i] = static_cast<uint8_t>(i);
}

// Sums what the objects in use cover, each clipped at its own place. Overlapping sprites count in
// full each time, since each is drawn.
template <class T, int N>
long long tableBytes(const Editor& e, const Table<T, N>& table, ObjectKind kind) {
    long long bytes = 0;
    for (int i = 1; i <= N; ++i)
        if (table.at(i).inUse) bytes += spriteCoverage(pictureOf(e, kind, table.at(i).kind), table.at(i).x, table.at(i).y);
    return bytes;
}

// What a pass writes: the backdrop copied onto the work picture, the sprites of every
// object in use, and the work picture copied to the screen.
size_t passBytes(const Editor& e) {
    long long bytes = 2LL * PICTURE_BYTES + tableBytes(e, e.room.blocks, ObjectKind::BLOCK) +
                      tableBytes(e, e.room.backItems, ObjectKind::BACK) +
                      tableBytes(e, e.room.energyItems, ObjectKind::ENERGY) +
                      tableBytes(e, e.room.coins, ObjectKind::COIN);
    // Baddies are counted apart from the tables: their picture comes from a frame and their place
    // from startX and startY.
    for (int i = 1; i <= BADDIE_SLOTS; ++i) {
        const Baddie& b = e.room.baddies.at(i);
        if (b.inUse) bytes += spriteCoverage(baddieFrame(e, b.firstFrame), b.startX, b.startY);
    }
    return static_cast<size_t>(bytes);
}

// The rows a pass writes, as the floor below copies them: the backdrop onto the work
// picture (layer 1), each sprite's rectangle on the picture (its bytes are all there in
// this room), and the work picture onto the screen (layer 0).
std::vector<DrawnRows> passRows(const Editor& e) {
    // A single row as long as the picture, which copyRows moves with one memcpy.
    std::vector<DrawnRows> rows{{1, 0, PICTURE_BYTES, 1}};
    auto add = [&](std::span<const uint8_t> image, int x, int y) {
        if (image.size() < 4) return;
        // The header's width is in bits, hence the division by 8.
        const int w = (image[0] | image[1] << 8) / 8, h = image[2] | image[3] << 8;
        // Right and bottom are exclusive. Block 1, 20 x 20 at (13, 7), gives offset 7 * 320 + 13 =
        // 2253 and 20 rows of 20 bytes; baddie 1, 32 x 32 at (-10, -12), keeps 20 rows of 22 bytes
        // from offset 0.
        const int left = std::max(x, 0), top = std::max(y, 0), right = std::min(x + w, 320), bottom = std::min(y + h, 200);
        // A sprite wholly off the picture adds no entry, so no zero or negative count reaches the
        // copying.
        if (left < right && top < bottom) rows.push_back({1, top * 320 + left, right - left, bottom - top});
    };
    auto addTable = [&](const auto& table, ObjectKind kind) {
        for (int i = 1; i <= table.SIZE; ++i)
            if (table.at(i).inUse) add(pictureOf(e, kind, table.at(i).kind), table.at(i).x, table.at(i).y);
    };
    addTable(e.room.blocks, ObjectKind::BLOCK);
    addTable(e.room.backItems, ObjectKind::BACK);
    addTable(e.room.energyItems, ObjectKind::ENERGY);
    addTable(e.room.coins, ObjectKind::COIN);
    for (int i = 1; i <= BADDIE_SLOTS; ++i) {
        const Baddie& b = e.room.baddies.at(i);
        if (b.inUse) add(baddieFrame(e, b.firstFrame), b.startX, b.startY);
    }
    rows.push_back({0, 0, PICTURE_BYTES, 1});
    return rows;
}

void BM_FloorOfPassRows(benchmark::State& state, const std::vector<DrawnRows>& rows) {
    // Two layers, because passRows names only 0 and 1; they are allocated before the timed loop.
    drawn_rows::Layers layers(2);
    for (auto _ : state) {
        drawn_rows::copyRows(layers, rows.data(), rows.data() + rows.size());
        benchmark::ClobberMemory();
    }
    state.counters["drawn_bytes"] = static_cast<double>(drawn_rows::bytesOf(rows));
}

void BM_PlacingLoopPass(benchmark::State& state) {
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "editor_pass_bench";
    char* argv[] = {name, nullptr};
    auto pc = createPc(PROGRAM_ROOM, 1, argv);
    // This benchmark also shows the picture, so it sets the graphics mode; BM_ComposeRoomOnly does
    // without.
    setGraphicsMode(*pc);
    // Declared after `pc`, which it is built on, so it is destroyed first.
    auto e = std::make_unique<Editor>(*pc);
    fillRoom(*e);
    for (auto _ : state) {
        composeRoom(*e);
        showWorkPicture(*e);
        benchmark::DoNotOptimize(screenPixels(*pc));
    }
    state.counters["drawn_bytes"] = static_cast<double>(passBytes(*e));
}
BENCHMARK(BM_PlacingLoopPass);

// Composing without showing: set against BM_PlacingLoopPass, it tells how much of a pass the
// showing takes. It has no line among the figures.
void BM_ComposeRoomOnly(benchmark::State& state) {
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    ::setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "editor_pass_bench";
    char* argv[] = {name, nullptr};
    auto pc = createPc(PROGRAM_ROOM, 1, argv);
    auto e = std::make_unique<Editor>(*pc);
    fillRoom(*e);
    for (auto _ : state) {
        composeRoom(*e);
        benchmark::DoNotOptimize(e->workPicture.data());
    }
}
BENCHMARK(BM_ComposeRoomOnly);

}  // namespace

// Builds a room only to work out the byte count and the rows, then runs the benchmarks, which set
// up rooms of their own.
int main(int argc, char** argv) {
    ::setenv("BRANNOCH_VIDEO", "headless", 1);
    char name[] = "editor_pass_bench";
    char* pcArgv[] = {name, nullptr};
    auto pc = createPc(PROGRAM_ROOM, 1, pcArgv);
    auto e = std::make_unique<Editor>(*pc);
    fillRoom(*e);
    const size_t bytes = passBytes(*e);
    benchmark::RegisterBenchmark("BM_MemcpyOfPassBytes", [bytes](benchmark::State& s) { drawn_rows::memcpyOf(s, bytes); });
    const std::vector<DrawnRows> rows = passRows(*e);
    // The count from spriteCoverage and the one from the clipped rectangles are reached
    // separately; if they differ, the floor would copy other amounts than the memcpy baseline, so
    // nothing is run.
    if (drawn_rows::bytesOf(rows) != bytes) {
        std::fprintf(stderr, "the floor's rows are not the pass's bytes\n");
        return 1;
    }
    // `rows` is captured by reference, which holds because it lives in main until figureMain has
    // run everything.
    benchmark::RegisterBenchmark("BM_FloorOfPassRows", [&rows](benchmark::State& s) { BM_FloorOfPassRows(s, rows); });
    // The editor goes before the Pc it was built on, and both before any timing starts.
    e.reset();
    pc.reset();
    // The names here must match the registered ones exactly, or the figure's line is left out. The
    // goal is only printed: missing it does not change the exit code.
    return figures::figureMain(
        argc, argv,
        {{"editor compose and show, full room", "BM_PlacingLoopPass", "BM_MemcpyOfPassBytes", "<= 2x"},
         {"editor pass: its rows copied plainly (the floor)", "BM_FloorOfPassRows", "BM_MemcpyOfPassBytes", "-"}});
}
