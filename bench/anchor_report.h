// Measuring an operation against its anchor in the same run at two sizes. Counters per size: the
// operation's and the anchor's seconds and their ratio; then how the operation grew from the small to
// the large size, and goals_met: 1 when every ratio is within the goal and the growth at most 11 times.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

inline double Seconds(const std::function<void()>& work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The median of timings taken elsewhere (at least one).
inline double MedianOf(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// The median of runs timings of work: a single timing of sub-millisecond work is mostly noise.
inline double MedianSeconds(int runs, const std::function<void()>& work) {
    std::vector<double> times(static_cast<std::size_t>(runs));
    for (double& time : times) time = Seconds(work);
    return MedianOf(std::move(times));
}

// The calling thread's CPU time taken by work. On a loaded machine a wall-clock timing shorter than a
// time slice mostly runs undisturbed while one of tens of milliseconds takes in the other processes'
// turns, so wall-clock growth between a small and a large size measures the load.
inline double CpuSeconds(const std::function<void()>& work) {
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    };
    const double started = now();
    work();
    return now() - started;
}

// The median of runs timings of work in the calling thread's CPU time.
inline double MedianCpuSeconds(int runs, const std::function<void()>& work) {
    std::vector<double> times(static_cast<std::size_t>(runs));
    for (double& time : times) time = CpuSeconds(work);
    return MedianOf(std::move(times));
}

// The thread's CPU time of one run of work right after an untimed run of the same work: the timed run
// meets the heap and the caches as its own work leaves them, not as the work before it (the other size,
// the anchor, the setup) left them: freed blocks still to merge, fresh pages, caches full of other data.
inline double SettledCpuSeconds(const std::function<void()>& work) {
    work();
    return CpuSeconds(work);
}

// The median of the rounds' own growths, large[i] / small[i], both timed in round i: a machine that
// changes speed for seconds at a time gives medians per size from different speeds, not one round.
inline double MedianGrowth(const std::vector<double>& small, const std::vector<double>& large) {
    std::vector<double> growths;
    for (std::size_t i = 0; i < small.size() && i < large.size(); ++i) growths.push_back(large[i] / small[i]);
    return MedianOf(std::move(growths));
}

// A number in decimal digits, for the names and texts of generated inputs.
inline std::u16string DecimalText(std::int64_t value) {
    std::u16string text;
    for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

struct AnchorMeasure {
    double operation = 0, anchor = 0;
};

// Sets the counters from the measures at both sizes and the growth between them; the goal is the
// largest ratio allowed.
inline void SetAnchorCounters(benchmark::State& state, double goal, const std::int64_t (&sizes)[2],
                              const AnchorMeasure (&at)[2], double growth) {
    bool met = true;
    for (int k = 0; k < 2; ++k) {
        const std::string size = std::to_string(sizes[k]);
        const double ratio = at[k].operation / at[k].anchor;
        state.counters["op_s_" + size] = at[k].operation;
        state.counters["anchor_s_" + size] = at[k].anchor;
        state.counters["ratio_" + size] = ratio;
        met = met && ratio <= goal;
    }
    state.counters["growth"] = growth;
    state.counters["goals_met"] = met && growth <= 11 ? 1 : 0;
}

// Runs measure at both sizes (small first) and sets the counters; the goal is the largest ratio allowed.
inline void ReportAgainstAnchor(benchmark::State& state, double goal, const std::int64_t (&sizes)[2],
                                const std::function<AnchorMeasure(std::int64_t)>& measure) {
    AnchorMeasure at[2];
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) at[k] = measure(sizes[k]);
    SetAnchorCounters(state, goal, sizes, at, at[1].operation / at[0].operation);
}

// The same from the medians of runs timings per size, the sizes timed in turn (small, large, small, ...)
// so that a slower stretch of a loaded machine falls on both alike; the growth is MedianGrowth of the
// operation's timings. timeOnce(k) gives one timing of the operation and of its anchor at sizes[k]. A
// timing must not pay for what the other size freed: time with SettledCpuSeconds unless the work leaves
// the allocator as it found it.
inline void ReportInterleavedAgainstAnchor(benchmark::State& state, double goal, const std::int64_t (&sizes)[2],
                                           int runs, const std::function<AnchorMeasure(int)>& timeOnce) {
    AnchorMeasure at[2];
    double growth = 0;
    for (auto _ : state) {
        std::vector<double> operation[2], anchor[2];
        for (int run = 0; run < runs; ++run)
            for (int k = 0; k < 2; ++k) {
                const AnchorMeasure once = timeOnce(k);
                operation[k].push_back(once.operation);
                anchor[k].push_back(once.anchor);
            }
        growth = MedianGrowth(operation[0], operation[1]);
        for (int k = 0; k < 2; ++k)
            at[k] = {MedianOf(std::move(operation[k])), MedianOf(std::move(anchor[k]))};
    }
    SetAnchorCounters(state, goal, sizes, at, growth);
}

// ReportInterleavedAgainstAnchor with each timing settled: operation(k) and anchor(k) run the work at
// sizes[k], and each timed run follows an untimed run of the same work (SettledCpuSeconds).
inline void ReportSettledAgainstAnchor(benchmark::State& state, double goal, const std::int64_t (&sizes)[2],
                                       int rounds, const std::function<void(int)>& operation,
                                       const std::function<void(int)>& anchor) {
    ReportInterleavedAgainstAnchor(state, goal, sizes, rounds, [&](int k) {
        return AnchorMeasure{SettledCpuSeconds([&] { operation(k); }), SettledCpuSeconds([&] { anchor(k); })};
    });
}
