#pragma once
// The figures of scripts/bench.sh's table. A benchmark program names its figures and runs
// through figureMain: the console shows the runs as usual (only the aggregates when run
// with repetitions), and at the end one line per figure,
//   figure <TAB> name <TAB> measured <TAB> baseline <TAB> ratio <TAB> goal
// which the script gathers from every program into its table. Times are medians over the
// repetitions with their range; a ratio is taken repetition by repetition, so with
// interleaved repetitions the measured code and its baseline share the machine's moods.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace figures {

enum class Clock { CPU, WALL };

struct Figure {
    Figure(std::string name, std::string measured, std::string baseline, std::string goal, Clock clock = Clock::CPU,
           std::string less = {})
        : name(std::move(name)), measured(std::move(measured)), baseline(std::move(baseline)), goal(std::move(goal)),
          clock(clock), less(std::move(less)) {}
    std::string name;
    std::string measured;  // the benchmark's name as it reports it, or "name:counter" for a counter of seconds
    std::string baseline;  // the benchmark to divide by; empty for a time alone
    std::string goal;      // as printed
    Clock clock;
    std::string less;  // a benchmark whose time, repetition by repetition, is taken off the measured one
};

struct Spread {
    double median = 0, low = 0, high = 0;
    bool empty = true;
};

inline Spread spreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    s.empty = false;
    return s;
}

inline std::string timeText(double seconds) {
    const char* unit = "s";
    double scale = 1;
    if (seconds < 1e-6) unit = "ns", scale = 1e9;
    else if (seconds < 1e-3) unit = "us", scale = 1e6;
    else if (seconds < 1) unit = "ms", scale = 1e3;
    char text[32];
    std::snprintf(text, sizeof text, seconds * scale < 100 ? "%.3g" : "%.0f", seconds * scale);
    return std::string(text) + " " + unit;
}

inline std::string spreadText(const Spread& s, bool asTime) {
    if (s.empty) return "-";
    auto one = [&](double v) {
        if (asTime) return timeText(v);
        char text[32];
        std::snprintf(text, sizeof text, "%.2fx", v);
        return std::string(text);
    };
    return one(s.median) + " (" + one(s.low) + " - " + one(s.high) + ")";
}

// Keeps every repetition's time by benchmark name and shows the runs on the console.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                shown.push_back(run);
                continue;
            }
            if (run.error_occurred) continue;
            const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            Times& t = times_[run.benchmark_name()];
            t.cpu.push_back(run.GetAdjustedCPUTime() / perSecond);
            t.wall.push_back(run.GetAdjustedRealTime() / perSecond);
            // A counter of seconds, named "benchmark:counter", serves either clock.
            for (const auto& [counter, value] : run.counters) {
                Times& c = times_[run.benchmark_name() + ":" + counter];
                c.cpu.push_back(value);
                c.wall.push_back(value);
            }
            if (run.repetitions <= 1) shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void printFigures(const std::vector<Figure>& figures) const {
        for (const Figure& f : figures) {
            const std::vector<double> measured = adjusted(f);
            if (measured.empty()) continue;  // filtered out, or failed
            std::string baselineText = "-", ratioText = "-";
            if (!f.baseline.empty()) {
                const std::vector<double>* baseline = timesOf(f.baseline, f.clock);
                if (!baseline || baseline->empty()) continue;
                std::vector<double> ratios;
                for (size_t i = 0; i < std::min(measured.size(), baseline->size()); ++i)
                    ratios.push_back(measured[i] / (*baseline)[i]);
                baselineText = spreadText(spreadOf(*baseline), true);
                ratioText = spreadText(spreadOf(ratios), false);
            }
            std::cout << "figure\t" << f.name << '\t' << spreadText(spreadOf(measured), true) << '\t' << baselineText
                      << '\t' << ratioText << '\t' << f.goal << '\n';
        }
        std::cout.flush();
    }

private:
    struct Times {
        std::vector<double> cpu, wall;
    };
    std::map<std::string, Times> times_;

    const std::vector<double>* timesOf(const std::string& name, Clock clock) const {
        auto found = times_.find(name);
        if (found == times_.end()) return nullptr;
        return clock == Clock::CPU ? &found->second.cpu : &found->second.wall;
    }

    std::vector<double> adjusted(const Figure& f) const {
        const std::vector<double>* measured = timesOf(f.measured, f.clock);
        if (!measured) return {};
        std::vector<double> values = *measured;
        if (f.less.empty()) return values;
        const std::vector<double>* less = timesOf(f.less, f.clock);
        if (!less) return {};
        values.resize(std::min(values.size(), less->size()));
        for (size_t i = 0; i < values.size(); ++i) values[i] -= (*less)[i];
        return values;
    }
};

// The main of a benchmark program with figures.
inline int figureMain(int argc, char** argv, const std::vector<Figure>& figures) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printFigures(figures);
    return 0;
}

}  // namespace figures
