// RatioReporter: Google Benchmark's console table, followed by the ratios we are judged by.
//
// Each comparison names a group ("JulianDayToCalendarText") and a peer ("eraJd2cal+snprintf");
// the benchmarks "<group>/Vesparo" and "<group>/<peer>" are compared by CPU time per call. With
// repetitions, the times are the best repetition's (the "min" statistic that
// RegisterMinimumStatistic adds: the run least disturbed by the rest of a shared machine) and
// the ratio of the medians is shown beside it. The summary prints, per comparison, both times,
// the ratio Vesparo / peer, the target ratio when there is one with "met" or "MISSED", and how
// many of the inputs gave the very same text on both sides (a comparison of unlike work would be
// worthless). The run's exit code does not depend on the targets: benchmarks judge nothing.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

struct BenchComparison {
    std::string group;
    std::string peer;
    double targetRatio;    // 0 when there is no target
    std::string sameText;  // "61/64", or empty when the outputs are not texts to compare
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // colour: whether the table is coloured (a terminal) or plain (a file or a pipe).
    RatioReporter(std::vector<BenchComparison> comparisons, bool colour);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    // CPU time per call of one benchmark (ns): best and median repetition.
    struct Timing {
        double best = 0;
        double median = 0;
        bool fromAggregates = false;
    };

    std::vector<BenchComparison> m_comparisons;
    std::map<std::string, Timing> m_timings;
};

// Adds the "min" statistic over repetitions to a benchmark, which RatioReporter prefers.
void RegisterMinimumStatistic(benchmark::internal::Benchmark* benchmark);
