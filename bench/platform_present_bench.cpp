// Presenting a frame in the real window face, on SDL's dummy driver (or whatever
// SDL_VIDEODRIVER names; xvfb-run with SDL_VIDEODRIVER=x11 for a real X server), at
// 960 x 720 and at full HD, with the frames the real programs show: the game's and the
// title screen's, recorded from the demo game after their first 3 seconds and shown again
// in order, forwards and back, so each present meets the change from one real frame to
// the next. Beside them: a frame with one pixel changed, an unchanged one, and a new
// palette every frame (everything drawn again).
//
// Each is measured against the memory work the goal is put in: one 64000-byte copy plus
// one 320 x 200 write of 32-bit pixels; and against a baseline that moves the bytes the
// present itself does: the 64000-byte copy (the present reads the screen and its kept
// copy) plus a write of as many bytes as the present wrote into the window.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/startup.h"
#include "intro/intro.h"
#include "intro/startup.h"
#include "platform/display.h"
#include "platform/face.h"
#include "platform/pc.h"
#include "platform/sdl/sdl_face.h"
#include "figures.h"

namespace {

namespace fs = std::filesystem;
using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

constexpr int SETTLE_FRAMES = 210;  // the first 3 seconds
constexpr int RECORDED_FRAMES = 280;

struct Frame {
    std::vector<uint8_t> pixels;
    Palette palette;
};

// A face that keeps every view it is shown.
struct Recording : FaceState {
    std::vector<Frame> frames;
};

void recordView(Pc& pc, const ScreenView& view) {
    if (view.textMode || frameCount(pc) <= SETTLE_FRAMES) return;
    auto& frames = faceStateAs<Recording>(pc).frames;
    frames.push_back({std::vector<uint8_t>(view.pixels, view.pixels + SCREEN_BYTES), *view.palette});
}

Face recordingFace() {
    Face face = headlessFace();
    face.name = "recording";
    face.open = [](Pc& pc) {
        faceState(pc) = std::make_unique<Recording>();
        return FaceOpening{};
    };
    face.close = [](Pc&) {};
    face.present = recordView;
    return face;
}

// The frames a program of the demo game shows, run in a copy of the game's folder.
std::vector<Frame> recordProgram(const char* program) {
    const fs::path game = BRANNOCH_GAME_DIR;
    const fs::path copy = fs::temp_directory_path() / ("present_bench_" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::copy(game, copy, fs::copy_options::recursive);
    const fs::path back = fs::current_path();
    fs::current_path(copy);
    setenv("BRANNOCH_AUDIO", "none", 1);
    setenv("BRANNOCH_SEED", "13", 1);
    setenv("BRANNOCH_MAX_FRAMES", std::to_string(SETTLE_FRAMES + RECORDED_FRAMES).c_str(), 1);
    char name[] = "present_bench";
    char* argv[] = {name, nullptr};
    static const Face face = recordingFace();
    auto pc = createPcOnFace(face, program, 1, argv);
    runProgram(*pc, [&] {
        if (std::string(program) == PROGRAM_ENGINE) {
            engine::Game game{*pc};
            engine::startEngine(game);
        } else {
            intro::Intro state{*pc};
            intro::startIntro(state);
        }
    });
    std::vector<Frame> frames = std::move(faceStateAs<Recording>(*pc).frames);
    pc.reset();
    unsetenv("BRANNOCH_MAX_FRAMES");
    fs::current_path(back);
    fs::remove_all(copy);
    return frames;
}

enum class Fixture { GAME, TITLE, ONE_PIXEL, UNCHANGED, NEW_PALETTE };

struct Fixtures {
    std::vector<Frame> game = recordProgram(PROGRAM_ENGINE);
    std::vector<Frame> title = recordProgram(PROGRAM_INTRO);
};

const Fixtures& fixtures() {
    static const Fixtures recorded;
    return recorded;
}

// The window face at a size, unpaced.
PcPtr windowPc(int width, int height) {
    setenv("BRANNOCH_VIDEO", "sdl", 1);
    setenv("BRANNOCH_AUDIO", "none", 1);
    setenv("SDL_VIDEODRIVER", getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "dummy", 1);
    unsetenv("BRANNOCH_MAX_FRAMES");
    char name[] = "present_bench";
    char* argv[] = {name, nullptr};
    PcPtr pc = createPc(PROGRAM_ENGINE, 1, argv);
    resizeWindow(*pc, width, height);
    return pc;
}

// The sequence a fixture presents, as frames and palettes to cycle through.
struct Sequence {
    std::vector<const Frame*> frames;
    std::vector<Frame> own;
};

Sequence sequenceOf(Fixture fixture) {
    Sequence s;
    auto pingPong = [&](const std::vector<Frame>& frames) {
        for (const Frame& f : frames) s.frames.push_back(&f);
        for (size_t i = frames.size() - 1; i-- > 1;) s.frames.push_back(&frames[i]);
    };
    const Frame& first = fixtures().game.front();
    switch (fixture) {
        case Fixture::GAME: pingPong(fixtures().game); break;
        case Fixture::TITLE: pingPong(fixtures().title); break;
        case Fixture::ONE_PIXEL:
            s.own = {first, first};
            s.own[1].pixels[SCREEN_BYTES / 2] ^= 1;
            break;
        case Fixture::UNCHANGED: s.own = {first}; break;
        case Fixture::NEW_PALETTE:
            s.own = {first, first};
            s.own[1].palette[0].r ^= 1;
            break;
    }
    for (const Frame& f : s.own) s.frames.push_back(&f);
    return s;
}

ScreenView viewOf(const Frame& frame) {
    ScreenView view;
    view.pixels = frame.pixels.data();
    view.palette = &frame.palette;
    return view;
}

// The bytes one present of the fixture writes into the window, found by presenting the
// whole sequence once.
double bytesWrittenPerPresent(Fixture fixture, int width, int height) {
    PcPtr pc = windowPc(width, height);
    Sequence s = sequenceOf(fixture);
    const Face& face = *windowFace();
    face.present(*pc, viewOf(*s.frames.back()));
    const uint64_t before = windowPixelsWritten(*pc);
    for (const Frame* f : s.frames) face.present(*pc, viewOf(*f));
    return 4.0 * static_cast<double>(windowPixelsWritten(*pc) - before) / static_cast<double>(s.frames.size());
}

// Each present shows the screen as the program left it: the next frame is copied into
// it first, as the program's last drawing does, so it is in the cache as it would be.
// That copy is timed apart (framesOnly) and taken off.
void windowPresent(benchmark::State& state, Fixture fixture, int width, int height) {
    if (!windowFace()) {
        state.SkipWithError("no window face in this build");
        return;
    }
    PcPtr pc = windowPc(width, height);
    Sequence s = sequenceOf(fixture);
    const Face& face = *windowFace();
    std::vector<uint8_t> screen = s.frames.back()->pixels;
    ScreenView view = viewOf(*s.frames.back());
    view.pixels = screen.data();
    face.present(*pc, view);
    const uint64_t before = windowPixelsWritten(*pc);
    size_t next = 0;
    for (auto _ : state) {
        const Frame& frame = *s.frames[next];
        std::memcpy(screen.data(), frame.pixels.data(), SCREEN_BYTES);
        view.palette = &frame.palette;
        face.present(*pc, view);
        if (++next == s.frames.size()) next = 0;
    }
    state.counters["window_bytes"] = benchmark::Counter(
        4.0 * static_cast<double>(windowPixelsWritten(*pc) - before), benchmark::Counter::kAvgIterations);
}

void framesOnly(benchmark::State& state, Fixture fixture) {
    Sequence s = sequenceOf(fixture);
    std::vector<uint8_t> screen(SCREEN_BYTES);
    size_t next = 0;
    for (auto _ : state) {
        std::memcpy(screen.data(), s.frames[next]->pixels.data(), SCREEN_BYTES);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
        if (++next == s.frames.size()) next = 0;
    }
}

// The goal's unit: one 64000-byte copy and one 320 x 200 write of 32-bit pixels.
void copyAndWriteRgba(benchmark::State& state) {
    std::vector<uint8_t> from(SCREEN_BYTES, 3), to(SCREEN_BYTES);
    std::vector<uint32_t> rgba(SCREEN_BYTES);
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

// The present's own bytes: the 64000-byte copy, and a write of as many bytes as the
// present wrote, into a window-sized picture, going on through it from present to present.
void copyAndWriteWindowBytes(benchmark::State& state, Fixture fixture, int width, int height) {
    const size_t written = static_cast<size_t>(bytesWrittenPerPresent(fixture, width, height)) / 4;
    std::vector<uint8_t> from(SCREEN_BYTES, 3), to(SCREEN_BYTES);
    std::vector<uint32_t> window(static_cast<size_t>(width) * static_cast<size_t>(height));
    size_t at = 0;
    uint32_t v = 0;
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        for (size_t left = written; left > 0;) {
            if (at == window.size()) at = 0;
            const size_t n = std::min(left, window.size() - at);
            std::fill_n(window.data() + at, n, v);
            at += n;
            left -= n;
        }
        ++v;
        benchmark::DoNotOptimize(to.data());
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.counters["window_bytes"] = static_cast<double>(written) * 4;
}

struct Size {
    const char* name;
    int width, height;
};
constexpr Size SIZES[] = {{"960x720", 960, 720}, {"1920x1080", 1920, 1080}};

struct Named {
    const char* name;
    Fixture fixture;
};
constexpr Named FIXTURES[] = {{"game", Fixture::GAME},
                              {"title", Fixture::TITLE},
                              {"onePixel", Fixture::ONE_PIXEL},
                              {"unchanged", Fixture::UNCHANGED},
                              {"newPalette", Fixture::NEW_PALETTE}};

void registerAll() {
    for (const Named& f : FIXTURES)
        benchmark::RegisterBenchmark((std::string("framesOnly/") + f.name).c_str(), framesOnly, f.fixture)
            ->Unit(benchmark::kMicrosecond);
    for (const Size& size : SIZES)
        for (const Named& f : FIXTURES) {
            const std::string suffix = std::string("/") + f.name + "/" + size.name;
            benchmark::RegisterBenchmark(("windowPresent" + suffix).c_str(), windowPresent, f.fixture, size.width,
                                         size.height)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("copyAndWriteWindowBytes" + suffix).c_str(), copyAndWriteWindowBytes,
                                         f.fixture, size.width, size.height)
                ->Unit(benchmark::kMicrosecond);
        }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    using figures::Figure;
    std::vector<Figure> rows;
    // Against the goal's unit at 960 x 720, and against the bytes the present itself moves.
    for (const Size& size : SIZES)
        for (const Named& f : FIXTURES) {
            const std::string suffix = std::string("/") + f.name + "/" + size.name;
            const bool goal = size.width == 960 && f.fixture != Fixture::NEW_PALETTE;
            rows.push_back({std::string("window present ") + size.name + ", " + f.name + ", vs copy + RGBA write",
                            "windowPresent" + suffix, "copyAndWriteRgba", goal ? "<= 4x" : "-", figures::Clock::CPU,
                            std::string("framesOnly/") + f.name});
        }
    for (const Size& size : SIZES)
        for (const char* f : {"title", "newPalette"}) {
            const std::string suffix = std::string("/") + f + "/" + size.name;
            rows.push_back({std::string("window present ") + size.name + ", " + f + ", vs its own bytes",
                            "windowPresent" + suffix, "copyAndWriteWindowBytes" + suffix, "-", figures::Clock::CPU,
                            std::string("framesOnly/") + f});
        }
    return figures::figureMain(argc, argv, rows);
}
