// One title frame (200 stars, 10 actors, 6 text blocks of 10 lines, the ticker) beside
// memcpy of the same bytes: the two layer copies plus the pixels drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "intro/intro.h"
#include "intro/script.h"
#include "intro/stars.h"
#include "intro/ticker.h"
#include "intro/title_loop.h"
#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"

using namespace intro;

namespace {

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

constexpr int ACTOR_SIZE = 32;
constexpr int LINE_CHARS = 30;

PcPtr makePc() {
    setenv("BRANNOCH_VIDEO", "headless", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    setenv("BRANNOCH_SEED", "3", 1);
    char name[] = "QVintro";
    char* argv[] = {name, nullptr};
    return createPc(PROGRAM_INTRO, 1, argv);
}

void fillIntro(Intro& intro, int textBlocks) {
    intro.policy = FailurePolicy::SKIP;
    makeStars(intro);
    intro.frameImages = makeSlotTable(SLOT_WORDS_SPRITE, 4);
    for (int slot = 1; slot <= 4; ++slot) {
        uint16_t* w = intro.frameImages.words.data() + slot * SLOT_WORDS_SPRITE;
        w[0] = ACTOR_SIZE * 8, w[1] = ACTOR_SIZE;
        for (int i = 0; i < ACTOR_SIZE * ACTOR_SIZE / 2; ++i) w[2 + i] = static_cast<uint16_t>(i % 3 ? 0x5A5A : 0);
    }
    intro.actorCount = 10;
    for (int i = 1; i <= 10; ++i) {
        IntroActor& a = intro.actors.at(i);
        a.moveType = static_cast<float>(1 + (i - 1) % 8);
        a.x = a.startX = static_cast<float>(20 * i), a.y = a.startY = static_cast<float>(10 * i);
        a.firstFrame = a.frame = 1, a.frameSpan = 3, a.delay = 3, a.speed = 2;
        a.leftX = 0, a.upY = 0, a.rightX = 288, a.downY = 168;
        a.dir = a.moveType == 7 ? 1 : a.moveType == 8 ? 2 : a.moveType;
    }
    intro.textCount = textBlocks;
    intro.maxLines = 10;
    for (int i = 1; i <= textBlocks; ++i) {
        IntroText& t = intro.texts.at(i);
        t.textStyle = static_cast<float>(i % 2 ? 1 : 3);
        t.boxX1 = 0, t.boxX2 = 319, t.boxY1 = static_cast<float>(i % 2 ? 12 : 30), t.boxY2 = 199;
        t.colourLow = 100, t.colourHigh = 140, t.scrollLimit = 700, t.lineCount = 10;
        for (int j = 1; j <= 10; ++j) introLine(intro, i, j) = std::string(LINE_CHARS, 'A' + j);
    }
    intro.highScoreText = buildHighScoreText({{}, {"ANN", 50000}, {"BOB", 30000}, {"CID", 1000}});
}

void BM_TitleFrame(benchmark::State& state) {
    PcPtr pc = makePc();
    kitInit(*pc, 2, 0);
    setGraphicsMode(*pc);
    auto intro = std::make_unique<Intro>(*pc);
    fillIntro(*intro, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        runTitleFrame(*intro);
        benchmark::DoNotOptimize(screenPixels(*pc)[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * SCREEN_BYTES);
}
// The brief's frame has 6 blocks; 0 shows what the rest of the frame costs.
BENCHMARK(BM_TitleFrame)->Arg(6)->Arg(0);

// The bytes a frame writes: two whole layers, 200 stars, 10 actors and two draws of
// every line of text plus the ticker's (pixels of 8 x 8 glyphs).
void BM_MemcpySameBytes(benchmark::State& state) {
    const size_t blocks = static_cast<size_t>(state.range(0));
    const size_t drawn = 200 + 10 * ACTOR_SIZE * ACTOR_SIZE + 2 * blocks * 10 * LINE_CHARS * 64 + 2 * 40 * 64;
    std::vector<uint8_t> a(SCREEN_BYTES, 1), b(SCREEN_BYTES), c(SCREEN_BYTES), src(drawn, 2), dst(drawn);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), SCREEN_BYTES);
        std::memcpy(dst.data(), src.data(), drawn);
        std::memcpy(c.data(), b.data(), SCREEN_BYTES);
        benchmark::DoNotOptimize(c.data());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * SCREEN_BYTES);
}
BENCHMARK(BM_MemcpySameBytes)->Arg(6)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
