// The kit's drawing alone, in every way of drawing this machine has: one image laid over a
// layer by width (a tall sprite, wholly inside and half clipped) and one line of text,
// plain and with its shadow, each as bytes per second, so a change to put or print shows
// here before it shows in a whole frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/pixel_rows.h"

namespace {

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

PcPtr makePc(const RowDrawing* drawing) {
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    char name[] = "platform_kit_bench";
    char* argv[] = {name, nullptr};
    PcPtr pc = createPc(PROGRAM_ENGINE, 1, argv);
    kitInit(*pc, 1, 0);
    pc->kit.rows = drawing;
    return pc;
}

// A w x 80 image, one pixel in five transparent.
std::vector<uint16_t> sprite(int w) {
    std::vector<uint16_t> words{static_cast<uint16_t>(w * 8), 80};
    for (int i = 0; i < w * 80; i += 2) words.push_back(static_cast<uint16_t>(i % 5 ? 0x2A2A : 0x002A));
    return words;
}

void putSprite(benchmark::State& state, const RowDrawing* drawing, int width, bool halfOut) {
    PcPtr pc = makePc(drawing);
    const std::vector<uint16_t> image = sprite(width);
    const int x = halfOut ? 320 - width / 2 : 100;
    for (auto _ : state) {
        put(*pc, WORK_LAYER, x, 60, image);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * 80 / (halfOut ? 2 : 1));
}

void printLine(benchmark::State& state, const RowDrawing* drawing, bool cut, bool shadowed) {
    PcPtr pc = makePc(drawing);
    const std::string text(30, 'W');
    const int x = cut ? -4 : 40;  // the first glyph cut by the left edge
    for (auto _ : state) {
        if (shadowed) printShadowed(*pc, WORK_LAYER, x, 96, x + 1, 97, text, 15, 248);
        else print(*pc, WORK_LAYER, x, 96, text, 15);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 30 * 64 * (shadowed ? 2 : 1));
}

}  // namespace

int main(int argc, char** argv) {
    for (const RowDrawing* d : rowDrawingsOfThisMachine()) {
        const std::string way = std::string("/") + d->name;
        for (auto [width, halfOut] : {std::pair{7, false}, {26, false}, {26, true}, {40, false}, {103, false}}) {
            const std::string name = "BM_PutSprite/" + std::to_string(width) + (halfOut ? "/half_out" : "") + way;
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { putSprite(s, d, width, halfOut); });
        }
        for (auto [cut, shadowed] : {std::pair{false, false}, {true, false}, {false, true}}) {
            const std::string name =
                std::string("BM_PrintLine") + (cut ? "/cut" : "") + (shadowed ? "/shadowed" : "") + way;
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { printLine(s, d, cut, shadowed); });
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
