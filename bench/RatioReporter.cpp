#include "bench/RatioReporter.h"

#include <cstdio>
#include <ostream>
#include <utility>

namespace {

double ToNanoseconds(double time, benchmark::TimeUnit unit)
{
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

} // namespace

RatioReporter::RatioReporter(std::vector<BenchComparison> comparisons, bool colour)
    : benchmark::ConsoleReporter(colour ? OO_Defaults : OO_Tabular)
    , m_comparisons(std::move(comparisons))
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        const std::string name = run.run_name.str();
        const double nanoseconds = ToNanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") {
                m_nanosecondsPerCall[name] = nanoseconds;
                m_hasMedian[name] = true;
            }
        } else if (!m_hasMedian[name]) {
            m_nanosecondsPerCall[name] = nanoseconds;
        }
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    // The table goes to Google Benchmark's own stream, so that both keep their order in a pipe.
    std::ostream& out = GetOutputStream();
    char line[256];
    out << "\nVesparo against its peers (CPU time per call; ratio = Vesparo / peer, lower is better)\n";
    std::snprintf(line, sizeof line, "%-26s %-34s %10s %10s %7s %8s %-7s %s\n", "operation", "peer", "Vesparo ns",
                  "peer ns", "ratio", "target", "", "same text");
    out << line;
    for (const BenchComparison& comparison : m_comparisons) {
        const auto ours = m_nanosecondsPerCall.find(comparison.group + "/Vesparo");
        const auto theirs = m_nanosecondsPerCall.find(comparison.group + "/" + comparison.peer);
        if (ours == m_nanosecondsPerCall.end() || theirs == m_nanosecondsPerCall.end())
            continue; // filtered out of this run
        const double ratio = ours->second / theirs->second;
        char target[16] = "";
        const char* verdict = "";
        if (comparison.targetRatio > 0) {
            std::snprintf(target, sizeof target, "<= %.2f", comparison.targetRatio);
            verdict = ratio <= comparison.targetRatio ? "met" : "MISSED";
        }
        std::snprintf(line, sizeof line, "%-26s %-34s %10.1f %10.1f %7.3f %8s %-7s %s\n", comparison.group.c_str(),
                      comparison.peer.c_str(), ours->second, theirs->second, ratio, target, verdict,
                      comparison.sameText.c_str());
        out << line;
    }
    out.flush();
}
