#pragma once
// A subject measured against its baseline in the same iterations: each iteration times both, one after the
// other, so that the load of a shared machine falls on both alike. The benchmark's time is the subject's;
// the counters give the baseline's time and the median of the iterations' ratios.

#include "median.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

class TPairedRuns {
public:
    // Runs subject, then baseline, and sets the iteration's time to the subject's (the benchmark uses manual time).
    template <typename Subject, typename Baseline>
    void Run(benchmark::State& state, Subject&& subject, Baseline&& baseline) {
        const double subjectSeconds = Seconds(subject);
        const double baselineSeconds = Seconds(baseline);
        Add(state, subjectSeconds, baselineSeconds);
    }

    // An iteration whose two times were taken by the caller.
    void Add(benchmark::State& state, double subjectSeconds, double baselineSeconds) {
        state.SetIterationTime(subjectSeconds);
        subjectTotal_ += subjectSeconds;
        baselineTotal_ += baselineSeconds;
        ratios_.push_back(subjectSeconds / baselineSeconds);
    }

    // The subject's mean time of one iteration.
    double SubjectSeconds() const { return ratios_.empty() ? 0 : subjectTotal_ / static_cast<double>(ratios_.size()); }

    // The counters: baseline_ms (per iteration) and ratio (subject / baseline, the median over the iterations).
    void Report(benchmark::State& state) {
        if (ratios_.empty()) return;
        state.counters["ratio"] = Median(ratios_);
        state.counters["baseline_ms"] = 1000 * baselineTotal_ / static_cast<double>(ratios_.size());
    }

private:
    template <typename Work>
    static double Seconds(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    double subjectTotal_ = 0;
    double baselineTotal_ = 0;
    std::vector<double> ratios_;
};
