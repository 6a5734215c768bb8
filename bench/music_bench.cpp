// The cost of the music in the mix: one minute of a four-part General MIDI song
// rendered at 44.1 kHz stereo. CPU share of one core = real time per iteration / 60 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_state.h"

namespace {

void put32be(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void delta(std::string& track, int ticks) {
    std::string bytes(1, static_cast<char>(ticks & 0x7F));
    for (ticks >>= 7; ticks > 0; ticks >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (ticks & 0x7F)));
    track += bytes;
}

void event(std::string& track, int ticks, int status, int a, int b) {
    delta(track, ticks);
    track.push_back(static_cast<char>(status));
    track.push_back(static_cast<char>(a));
    track.push_back(static_cast<char>(b));
}

// 120 beats at 120 per minute: a melody, a bass, three-note string chords and drums.
std::string benchSong() {
    std::string track;
    const int programs[][2] = {{0xC0, 0}, {0xC1, 33}, {0xC2, 48}};
    for (const auto& p : programs) {
        delta(track, 0);
        track.push_back(static_cast<char>(p[0]));
        track.push_back(static_cast<char>(p[1]));
    }
    const int scale[] = {60, 62, 64, 65, 67, 69, 71, 72};
    const int roots[] = {48, 53, 55, 48};
    for (int beat = 0; beat < 120; ++beat) {
        int melody = scale[(beat * 3) % 8];
        int root = roots[(beat / 4) % 4];
        event(track, 0, 0x90, melody, 90);
        event(track, 0, 0x91, root - 12, 100);
        if (beat % 4 == 0) {
            for (int step : {0, 4, 7}) event(track, 0, 0x92, root + 12 + step, 60);
        }
        event(track, 0, 0x99, beat % 2 == 0 ? 36 : 38, 100);
        event(track, 0, 0x99, 42, 70);
        event(track, 96, 0x80, melody, 64);
        event(track, 0, 0x81, root - 12, 64);
        if (beat % 4 == 3) {
            for (int step : {0, 4, 7}) event(track, 0, 0x82, root + 12 + step, 64);
        }
    }
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string file = "MThd";
    put32be(file, 6);
    file += std::string("\x00\x00\x00\x01\x00\x60", 6);
    file += "MTrk";
    put32be(file, static_cast<uint32_t>(track.size()));
    return file + track;
}

void renderOneMinuteOfMusic(benchmark::State& state) {
    AudioPtr audio = createAudio("", true);
    loadSong(*audio->music, "bench", benchSong());
    // The faces pull about 1024 frames at a time.
    constexpr int FRAMES = 1024;
    std::vector<int16_t> buffer(FRAMES * 2);
    double seconds = 0;
    for (auto _ : state) {
        startSong(*audio->music);
        auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < 60 * AUDIO_RATE; done += FRAMES) renderAudio(*audio, buffer.data(), FRAMES);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["core_share_percent"] = seconds / static_cast<double>(state.iterations()) / 60.0 * 100.0;
}
BENCHMARK(renderOneMinuteOfMusic)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
