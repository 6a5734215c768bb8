// The kit's drawing alone: one image laid over a layer by width (a tall sprite, wholly
// inside and half clipped) and one line of text, each as bytes per second, so a change
// to put or print shows here before it shows in a whole frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/pc.h"

namespace {

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

PcPtr makePc() {
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "platform_kit_bench";
    char* argv[] = {name, nullptr};
    PcPtr pc = createPc(PROGRAM_ENGINE, 1, argv);
    kitInit(*pc, 1, 0);
    return pc;
}

// A w x 80 image, one pixel in five transparent.
std::vector<uint16_t> sprite(int w) {
    std::vector<uint16_t> words{static_cast<uint16_t>(w * 8), 80};
    for (int i = 0; i < w * 80; i += 2) words.push_back(static_cast<uint16_t>(i % 5 ? 0x2A2A : 0x002A));
    return words;
}

void BM_PutSprite(benchmark::State& state) {
    PcPtr pc = makePc();
    const int width = static_cast<int>(state.range(0));
    const std::vector<uint16_t> image = sprite(width);
    const int x = state.range(1) ? 320 - width / 2 : 100;  // 1: half of it past the right edge
    for (auto _ : state) {
        put(*pc, WORK_LAYER, x, 60, image);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * 80 / (state.range(1) ? 2 : 1));
}
BENCHMARK(BM_PutSprite)->Args({7, 0})->Args({26, 0})->Args({26, 1})->Args({103, 0});

void BM_PrintLine(benchmark::State& state) {
    PcPtr pc = makePc();
    const std::string text(30, 'W');
    const int x = state.range(0) ? -4 : 40;  // 1: the first glyph cut by the left edge
    for (auto _ : state) {
        print(*pc, WORK_LAYER, x, 96, text, 15);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 30 * 64);
}
BENCHMARK(BM_PrintLine)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
