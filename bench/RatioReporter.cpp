/*
 * The console reporter is extended so that it records each benchmark's CPU time per call in
 * nanoseconds as runs arrive, and then prints a comparison table after Google Benchmark's own
 * output. ReportRuns fills m_timings, keyed by run name, and Finalize reads it. When aggregates
 * arrive, their "min" and "median" values take precedence over individual runs. Finalize pairs
 * "<group>/Vesparo" with "<group>/<peer>" for each comparison.
 */
#include "bench/RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

namespace {

double ToNanoseconds(double time, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return time;
        case benchmark::kMicrosecond:
            return time * 1e3;
        case benchmark::kMillisecond:
            return time * 1e6;
        case benchmark::kSecond:
            return time * 1e9;
    }
    return time;
}

double Minimum(const std::vector<double>& values) {
    // An empty vector gives 0, which Finalize treats as no time at all.
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

}  // namespace

void RegisterMinimumStatistic(benchmark::internal::Benchmark* benchmark) {
    benchmark->ComputeStatistics("min", Minimum);
}

RatioReporter::RatioReporter(std::vector<BenchComparison> comparisons, bool colour)
    : benchmark::ConsoleReporter(colour ? OO_Defaults : OO_Tabular), m_comparisons(std::move(comparisons)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // The entry is created with zero times the first time a name is seen.
        Timing& timing = m_timings[run.run_name.str()];
        const double nanoseconds = ToNanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "min") timing.best = nanoseconds;
            else if (run.aggregate_name == "median") timing.median = nanoseconds;
            // Any aggregate, "min" or "median" or another one, sets this flag, which stops later
            // individual runs from overwriting the aggregate values.
            timing.fromAggregates = true;
        } else if (!timing.fromAggregates) {
            // A single run, or repetitions reported one by one: keep the best.
            timing.best = timing.best > 0 ? std::min(timing.best, nanoseconds) : nanoseconds;
            // Without aggregates there is no separate median, so the median ratio equals the best
            // ratio.
            timing.median = timing.best;
        }
    }
}

void RatioReporter::Finalize() {
    // The base Finalize runs first, so the summary is printed after Google Benchmark's own table.
    ConsoleReporter::Finalize();
    // The table goes to Google Benchmark's own stream, so that both keep their order in a pipe.
    std::ostream& out = GetOutputStream();
    char line[256];
    out << "\nVesparo against its peers (CPU time per call, best repetition; ratio = Vesparo / peer, lower "
           "is better;\n"
           "the ratio of the median repetitions beside it)\n";
    // The header uses the same column widths as the rows, so the columns line up.
    std::snprintf(line, sizeof line, "%-26s %-34s %10s %10s %7s %8s %8s %-7s %s\n", "operation", "peer",
                  "Vesparo ns", "peer ns", "ratio", "median", "target", "", "same text");
    out << line;
    for (const BenchComparison& comparison : m_comparisons) {
        const auto ours = m_timings.find(comparison.group + "/Vesparo");
        const auto theirs = m_timings.find(comparison.group + "/" + comparison.peer);
        // A zero peer time would make the ratio divide by zero.
        if (ours == m_timings.end() || theirs == m_timings.end() || theirs->second.best <= 0)
            continue;  // filtered out of this run
        // For example, Vesparo at 50 ns against a peer at 200 ns gives a ratio of 0.25.
        const double ratio = ours->second.best / theirs->second.best;
        const double medianRatio =
            theirs->second.median > 0 ? ours->second.median / theirs->second.median : 0;
        char target[16] = "";
        const char* verdict = "";
        if (comparison.targetRatio > 0) {
            std::snprintf(target, sizeof target, "<= %.2f", comparison.targetRatio);
            // A ratio of 0.25 against a target of 0.50 prints "met". With no target, both columns
            // stay empty.
            verdict = ratio <= comparison.targetRatio ? "met" : "MISSED";
        }
        std::snprintf(line, sizeof line, "%-26s %-34s %10.1f %10.1f %7.3f %8.3f %8s %-7s %s\n",
                      comparison.group.c_str(), comparison.peer.c_str(), ours->second.best,
                      theirs->second.best, ratio, medianRatio, target, verdict, comparison.sameText.c_str());
        out << line;
    }
    // The stream is flushed so that the table appears before the process exits, even when output
    // goes to a pipe.
    out.flush();
}
