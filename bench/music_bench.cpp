// The music's cost in the mix, and what it does to start-up.
//
// demoMusic: the first 20 seconds of each of the demo game's tunes rendered at 44.1 kHz
// stereo, pulled 1024 frames at a time as the faces do; the share of one core is the
// time taken over the seconds of music. For each soundfont installed of the two Debian
// ships (the default one and the small one) and each interpolation and polyphony, with
// how far the render strays from the best one of the same soundfont (seventh order, 256
// voices): the signal to difference ratio in dB, higher is closer.
//
// soundfontStart: what a play costs the program's thread when the soundfont loads on its
// own thread (as in the window) or is waited for (headless renders), how long until the
// music sounds, and how much memory the loaded soundfont takes.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/audio_state.h"
#include "figures.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int SECONDS_PER_TUNE = 20;
constexpr int FRAMES = 1024;  // what the faces pull at a time

const std::vector<std::string>& demoTunes() {
    static const std::vector<std::string> tunes = [] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(fs::path(BRANNOCH_GAME_DIR) / "music")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            found.push_back(bytes.str());
        }
        return found;
    }();
    return tunes;
}

struct Soundfont {
    const char* name;
    const char* path;
};
constexpr Soundfont SOUNDFONTS[] = {{"FluidR3_GM", "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
                                    {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2"}};

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Every tune's first seconds, one after the other; the processor time spent rendering
// them (the synth renders on the thread that pulls).
double renderTunes(Audio& audio, std::vector<int16_t>* keep) {
    std::vector<int16_t> buffer(FRAMES * 2);
    double seconds = 0;
    for (const std::string& tune : demoTunes()) {
        loadSong(*audio.music, "tune", tune);
        startSong(*audio.music);
        const double start = threadSeconds();
        for (int done = 0; done < SECONDS_PER_TUNE * AUDIO_RATE; done += FRAMES) {
            renderAudio(audio, buffer.data(), FRAMES);
            if (keep) keep->insert(keep->end(), buffer.begin(), buffer.end());
        }
        seconds += threadSeconds() - start;
        benchmark::DoNotOptimize(buffer.data());
    }
    return seconds;
}

AudioPtr audioWith(const char* soundfont, MusicQuality quality) {
    AudioPtr audio = createAudio(soundfont, true);
    setMusicQuality(*audio->music, quality);
    return audio;
}

double signalToDifference(const std::vector<int16_t>& best, const std::vector<int16_t>& other) {
    double signal = 0, difference = 0;
    for (size_t i = 0; i < best.size() && i < other.size(); ++i) {
        signal += static_cast<double>(best[i]) * best[i];
        const double d = static_cast<double>(best[i]) - other[i];
        difference += d * d;
    }
    if (difference == 0) return 999;  // the very same samples
    return 10 * std::log10(signal / difference);
}

void demoMusic(benchmark::State& state, Soundfont soundfont, MusicQuality quality) {
    if (!musicSynthPlays()) {
        state.SkipWithError("built without a MIDI synth");
        return;
    }
    std::vector<int16_t> best, mine;
    renderTunes(*audioWith(soundfont.path, {256, 7}), &best);
    AudioPtr audio = audioWith(soundfont.path, quality);
    renderTunes(*audio, &mine);  // also loads the soundfont before the timing
    // The time of an iteration: processor seconds per second of music.
    const double music = static_cast<double>(SECONDS_PER_TUNE) * static_cast<double>(demoTunes().size());
    double seconds = 0;
    for (auto _ : state) {
        seconds = renderTunes(*audio, nullptr);
        state.SetIterationTime(seconds / music);
    }
    state.counters["core_percent"] = seconds / music * 100;
    state.counters["sdr_db"] = signalToDifference(best, mine);
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

double soundfontMemoryMb = 0;

// One program's start of its music: a load and a play on a fresh synth. The time is the
// program's wait in the load and play calls.
void soundfontStart(benchmark::State& state, bool background) {
    if (!musicSynthPlays()) {
        state.SkipWithError("built without a MIDI synth");
        return;
    }
    std::vector<int16_t> buffer(FRAMES * 2);
    double ready = 0;
    long grown = 0;
    for (auto _ : state) {
        const long before = residentKb();
        const auto start = Clock::now();
        AudioPtr audio = createAudio("", true, background);
        loadSong(*audio->music, "tune", demoTunes().front());
        startSong(*audio->music);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        waitForSoundfont(*audio->music);
        ready = std::chrono::duration<double>(Clock::now() - start).count();
        renderAudio(*audio, buffer.data(), FRAMES);
        grown = residentKb() - before;
    }
    state.counters["ready_s"] = ready;
    state.counters["memory_mb"] = static_cast<double>(grown) / 1024;
    soundfontMemoryMb = static_cast<double>(grown) / 1024;
}
BENCHMARK_CAPTURE(soundfontStart, background, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(soundfontStart, waited, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void registerDemoMusic() {
    const struct {
        const char* name;
        int method;
    } interpolations[] = {{"none", 0}, {"linear", 1}, {"4th", 4}, {"7th", 7}};
    for (const Soundfont& soundfont : SOUNDFONTS) {
        if (!fs::exists(soundfont.path)) continue;
        for (const auto& interpolation : interpolations)
            for (int polyphony : {256, 64}) {
                const std::string name = std::string("demoMusic/") + soundfont.name + "/" + interpolation.name + "/" +
                                         std::to_string(polyphony);
                benchmark::RegisterBenchmark(name.c_str(), demoMusic, soundfont,
                                             MusicQuality{polyphony, interpolation.method})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(2);
            }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerDemoMusic();
    using figures::Clock;
    const std::string prefix = "demoMusic/", suffix = "/iterations:2/manual_time";
    auto music = [&](const char* what, const std::string& config, const char* goal) {
        return figures::Figure{std::string("music a second, demo tunes: ") + what, prefix + config + suffix, "", goal,
                               Clock::WALL};
    };
    const int status = figures::figureMain(
        argc, argv,
        {
            music("FluidR3, linear, 64 voices (the default)", "FluidR3_GM/linear/64", "<= 10 ms (1 % of a core)"),
            music("FluidR3, linear, 256 voices", "FluidR3_GM/linear/256", "-"),
            music("FluidR3, 4th order", "FluidR3_GM/4th/64", "-"),
            music("FluidR3, 7th order", "FluidR3_GM/7th/64", "-"),
            music("TimGM6mb, linear", "TimGM6mb/linear/64", "-"),
            music("TimGM6mb, 4th order", "TimGM6mb/4th/64", "-"),
            {"music start, the program's wait (window)", "soundfontStart/background/iterations:5/manual_time", "",
             "no frame waits", Clock::WALL},
            {"music start, until it sounds (window)", "soundfontStart/background/iterations:5/manual_time:ready_s", "",
             "-", Clock::WALL},
            {"music start, the wait when headless", "soundfontStart/waited/iterations:5/manual_time", "", "-",
             Clock::WALL},
        });
    if (soundfontMemoryMb > 0)
        std::printf("figure\tmemory of the loaded soundfont (FluidR3)\t%.0f MB\t-\t-\treported\n", soundfontMemoryMb);
    return status;
}
