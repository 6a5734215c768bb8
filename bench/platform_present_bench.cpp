// Presenting a frame: headless, and on the real face at a 960 x 720 window (palette
// expansion, upload, scaling and the present itself), each beside the plain memory work
// it is measured against: one 64000-byte copy, and that plus one 320 x 200 x 4 write.
// The real face runs under whatever SDL video driver is set (dummy by default here; use
// xvfb-run with SDL_VIDEODRIVER=x11 for a real X server).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "platform/pc_internal.h"
#include "platform/sdl/sdl_face.h"

namespace {

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

// Unpaced unless asked, to measure the work alone.
PcPtr makePc(const char* video, const char* fps = "1000000") {
    setenv("BRANNOCH_VIDEO", video, 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    setenv("BRANNOCH_FPS", fps, 1);
    setenv("SDL_VIDEODRIVER", getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "dummy", 1);
    unsetenv("BRANNOCH_MAX_FRAMES");
    unsetenv("BRANNOCH_SHOT_AT");
    char name[] = "platform_present_bench";
    char* argv[] = {name, nullptr};
    PcPtr pc = createPc(PROGRAM_ENGINE, 1, argv);
    kitInit(*pc, 1, 0);
    for (int i = 0; i < 64000; ++i) layerPixels(*pc, WORK_LAYER)[i] = static_cast<uint8_t>(i * 7);
    return pc;
}

void copyOnly(benchmark::State& state) {
    std::vector<uint8_t> from(64000, 3), to(64000);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copyOnly);

void copyAndWriteRgba(benchmark::State& state) {
    std::vector<uint8_t> from(64000, 3), to(64000);
    std::vector<uint32_t> rgba(64000);
    uint32_t v = 0;
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        for (uint32_t& p : rgba) p = v;
        ++v;
        benchmark::DoNotOptimize(to.data());
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copyAndWriteRgba);

void headlessPresent(benchmark::State& state) {
    PcPtr pc = makePc("headless");
    for (auto _ : state) copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
}
BENCHMARK(headlessPresent);

void paletteExpansion(benchmark::State& state) {
    PcPtr pc = makePc("headless");
    std::vector<uint32_t> rgba(64000);
    for (auto _ : state) {
        expandScreen(*pc, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(paletteExpansion);

void windowUpload(benchmark::State& state) {
    PcPtr pc = makePc("sdl");
    for (auto _ : state) {
        std::memcpy(screenPixels(*pc), layerPixels(*pc, WORK_LAYER), 64000);
        uploadScreenToWindow(*pc);
    }
}
BENCHMARK(windowUpload)->Unit(benchmark::kMicrosecond);

// Every frame differs from the one before, so none is skipped as unchanged.
void windowPresent(benchmark::State& state) {
    PcPtr pc = makePc("sdl");
    uint8_t n = 0;
    for (auto _ : state) {
        layerPixels(*pc, WORK_LAYER)[0] = ++n;
        copyLayer(*pc, WORK_LAYER, SCREEN_LAYER);
    }
}
BENCHMARK(windowPresent)->Unit(benchmark::kMicrosecond);

// One second of frames paced at 70 a second, each one different: the process's CPU
// time against the wall clock is the share of a core the window costs.
void windowPacedSecond(benchmark::State& state) {
    PcPtr paced = makePc("sdl", "70");
    uint8_t n = 0;
    for (auto _ : state)
        for (int frame = 0; frame < 70; ++frame) {
            layerPixels(*paced, WORK_LAYER)[frame] = ++n;
            copyLayer(*paced, WORK_LAYER, SCREEN_LAYER);
        }
}
BENCHMARK(windowPacedSecond)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
