// One title frame (200 stars, 10 actors, 6 text blocks of 10 lines, the ticker) beside
// memcpy of the bytes its drawing really writes, as the kit counts them: the two layer
// copies, the stars, and the actors and text lines as far as they lie inside the clip box.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "intro/intro.h"
#include "intro/script.h"
#include "intro/stars.h"
#include "intro/ticker.h"
#include "intro/title_loop.h"
#include "platform/display.h"
#include "platform/kit.h"
#include "platform/pc.h"
#include "drawn_rows.h"
#include "figures.h"

using namespace intro;

namespace {

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

constexpr int ACTOR_SIZE = 32;
constexpr int LINE_CHARS = 30;  // 240 pixels, most of a line's width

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

struct Title {
    PcPtr pc = makePc();
    std::unique_ptr<Intro> intro;
    explicit Title(int textBlocks) {
        kitInit(*pc, 2, 0);
        setGraphicsMode(*pc);
        intro = std::make_unique<Intro>(*pc);
        fillIntro(*intro, textBlocks);
    }
};

// The bytes a frame's drawing writes, on average over whole cycles of the scrolling (the
// lines move in and out of their boxes), from the first frame as the benchmark starts.
size_t meanFrameBytes(int textBlocks) {
    constexpr int FRAMES = 4 * 701;  // four cycles of a scroll limit of 700
    Title title(textBlocks);
    const uint64_t before = kitBytesDrawn(*title.pc);
    for (int i = 0; i < FRAMES; ++i) runTitleFrame(*title.intro);
    return static_cast<size_t>((kitBytesDrawn(*title.pc) - before) / FRAMES);
}

// The rows the frames' drawing covers, frame by frame over whole cycles, for the floor below.
using FrameRows = drawn_rows::Steps;

FrameRows cycleRows(int textBlocks) {
    constexpr int FRAMES = 4 * 701;
    Title title(textBlocks);
    FrameRows f;
    logDrawnRows(*title.pc, &f.rows);
    for (int i = 0; i < FRAMES; ++i) {
        f.starts.push_back(f.rows.size());
        runTitleFrame(*title.intro);
    }
    f.starts.push_back(f.rows.size());
    logDrawnRows(*title.pc, nullptr);
    f.bytes = drawn_rows::bytesOf(f.rows) / FRAMES;
    return f;
}


void BM_TitleFrame(benchmark::State& state) {
    Title title(static_cast<int>(state.range(0)));
    const uint64_t before = kitBytesDrawn(*title.pc);
    for (auto _ : state) {
        runTitleFrame(*title.intro);
        benchmark::DoNotOptimize(screenPixels(*title.pc)[0]);
    }
    const auto drawn = static_cast<double>(kitBytesDrawn(*title.pc) - before);
    state.counters["drawn_bytes"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(drawn));
}
// The frame of 6 blocks is the figure; 0 shows what the rest of the frame costs.
BENCHMARK(BM_TitleFrame)->Arg(6)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
    for (int blocks : {6, 0}) {
        const size_t bytes = meanFrameBytes(blocks);
        benchmark::RegisterBenchmark(("BM_MemcpyOfFrameBytes/" + std::to_string(blocks)).c_str(),
                                     [bytes](benchmark::State& s) { drawn_rows::memcpyOf(s, bytes); });
    }
    const FrameRows rows = cycleRows(6);
    benchmark::RegisterBenchmark("BM_FloorOfFrameRows/6", [&rows](benchmark::State& s) { drawn_rows::floorOfSteps(s, rows, 3); });
    benchmark::RegisterBenchmark("BM_MemcpyOfFloorBytes/6", [&rows](benchmark::State& s) { drawn_rows::memcpyOf(s, rows.bytes); });
    return figures::figureMain(argc, argv,
                               {
                                   {"title frame, 6 text blocks", "BM_TitleFrame/6", "BM_MemcpyOfFrameBytes/6", "<= 2x"},
                                   {"title frame: its rows copied plainly (the floor)", "BM_FloorOfFrameRows/6",
                                    "BM_MemcpyOfFloorBytes/6", "-"},
                                   {"title frame, no text blocks", "BM_TitleFrame/0", "BM_MemcpyOfFrameBytes/0", "-"},
                               });
}
