// vesparo-bench: Vesparo's arithmetic and text rules timed beside the libraries astronomers
// already use, on the same inputs, with the ratios printed after Google Benchmark's table.
//
// Each operation is a group of benchmarks "<operation>/Vesparo" and "<operation>/<peer>"; one call
// of the benchmark loop converts one input of the shared set (BenchInputs.h), taken in turn.
// Usual Google Benchmark flags apply (--benchmark_filter, --benchmark_repetitions,
// --benchmark_out=FILE --benchmark_out_format=json). The table is coloured on a terminal only.
//
// vesparo-bench --instructions N, run under valgrind's callgrind (bench/instructions.sh), makes
// N calls of every side of every operation instead, each batch between a reset and a dump of
// callgrind's counts named "<operation>/<side>", and a batch of empty loop turns "Loop/empty":
// instruction counts per call, which do not depend on the machine's load as times do.
#include "astro/CalendarText.h"
#include "astro/JulianDay.h"
#include "astro/SiderealTime.h"
#include "bench/BenchInputs.h"
#include "bench/PeerConversions.h"
#include "bench/RatioReporter.h"
#include "report/ReportLine.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr size_t kInputMask = kBenchInputCount - 1;
static_assert((kBenchInputCount & kInputMask) == 0, "the input count must be a power of two");

// Text operations write into a buffer of the size Vesparo's caller gives; the peers get the same.
using TextOperation = std::function<void(size_t input, char* out, size_t size)>;

// --- Vesparo's side ------------------------------------------------------------------------

double VesparoJulianDay(const CalendarInstant& t, double* decimalDay) {
    return CalendarToJulianDay(t.day, t.month, t.year, t.hour, t.minute, t.second, decimalDay);
}

void VesparoTooltip(const CalendarInstant& t, char* out, size_t size) {
    double decimalDay = 0;
    const double julianDay = VesparoJulianDay(t, &decimalDay);
    FormatTrayTooltip(julianDay, decimalDay, out, size);
}

void VesparoDateStampAndLine(const ReportInput& r, char* out, size_t size) {
    char stamp[kDateStampSize];
    FormatDateStamp(r.yearText, r.monthText, r.decimalDayLabel, r.julianDayLabel, stamp, sizeof stamp);
    FormatReportLine(r.object, stamp, r.magnitude, r.filterCode, r.observer, out, size);
}

void LibcDateStampAndLine(const ReportInput& r, char* out, size_t size) {
    char stamp[kDateStampSize];
    LibcDateStamp(r.yearText, r.monthText, r.decimalDayLabel, r.julianDayLabel, stamp, sizeof stamp);
    LibcReportLine(r.object, stamp, r.magnitude, r.filterCode, r.observer, out, size);
}

// --- one group per operation -----------------------------------------------------------------

struct TextSide {
    std::string name;  // "Vesparo" or the peer's name
    TextOperation run;
    double targetRatio;  // Vesparo's target against this peer; 0 for none
};

struct TextGroup {
    std::string operation;
    size_t bufferSize;
    std::vector<TextSide> sides;  // Vesparo first
};

std::vector<TextGroup> TextGroups() {
    const BenchInputs& in = GetBenchInputs();
    auto instant = [&in](size_t i) -> const CalendarInstant& { return in.instants[i]; };
    auto sidereal = [&in](size_t i) -> const SiderealInput& { return in.sidereal[i]; };
    return {
        {"TrayTooltip",
         kTrayTooltipSize,
         {{"Vesparo", [=](size_t i, char* o, size_t n) { VesparoTooltip(instant(i), o, n); }, 0},
          {"eraCal2jd+snprintf", [=](size_t i, char* o, size_t n) { ErfaTooltip(instant(i), o, n); }, 0.5},
          {"eraJd2cal+snprintf",
           [=](size_t i, char* o, size_t n) { ErfaTooltipFromJulianDay(sidereal(i).julianDay, o, n); }, 0.5},
          {"ln_get_julian_day+snprintf", [=](size_t i, char* o, size_t n) { NovaTooltip(instant(i), o, n); },
           0}}},
        {"JulianDayToCalendarText",
         kCalendarTextSize,
         {{"Vesparo",
           [&in](size_t i, char* o, size_t n) { JulianDayToCalendarText(in.julianDayTexts[i], o, n); }, 0},
          {"eraJd2cal+snprintf",
           [&in](size_t i, char* o, size_t n) { ErfaCalendarText(in.julianDayTexts[i], o, n); }, 0.5},
          {"ln_get_date+snprintf",
           [&in](size_t i, char* o, size_t n) { NovaCalendarText(in.julianDayTexts[i], o, n); }, 0}}},
        {"FractionDigitsToHms",
         kHmsTextSize,
         {{"Vesparo", [&in](size_t i, char* o, size_t n) { FractionDigitsToHms(in.fractionDigits[i], o, n); },
           0},
          {"strtod+snprintf",
           [&in](size_t i, char* o, size_t n) { LibcFractionDigitsToHms(in.fractionDigits[i], o, n); }, 0},
          {"eraD2tf+snprintf",
           [&in](size_t i, char* o, size_t n) { ErfaFractionDigitsToHms(in.fractionDigits[i], o, n); }, 0},
          {"ln_deg_to_hms+snprintf",
           [&in](size_t i, char* o, size_t n) { NovaFractionDigitsToHms(in.fractionDigits[i], o, n); }, 0}}},
        {"LocalSiderealTimeText",
         kSiderealTimeTextSize,
         {{"Vesparo",
           [=](size_t i, char* o, size_t n) {
               LocalSiderealTimeText(sidereal(i).julianDay, sidereal(i).decimalDay, sidereal(i).longitude, o,
                                     n);
           },
           0},
          {"eraGmst82+snprintf",
           [=](size_t i, char* o, size_t n) {
               ErfaSiderealTimeText(sidereal(i).julianDay, sidereal(i).decimalDay, sidereal(i).longitude, o,
                                    n);
           },
           0},
          {"ln_get_mean_sidereal_time+snprintf",
           [=](size_t i, char* o, size_t n) {
               NovaSiderealTimeText(sidereal(i).julianDay, sidereal(i).decimalDay, sidereal(i).longitude, o,
                                    n);
           },
           0}}},
        {"DateStampAndReportLine",
         kReportLineSize,
         {{"Vesparo", [&in](size_t i, char* o, size_t n) { VesparoDateStampAndLine(in.reports[i], o, n); },
           0},
          {"strtod+snprintf",
           [&in](size_t i, char* o, size_t n) { LibcDateStampAndLine(in.reports[i], o, n); }, 0}}},
    };
}

// How many inputs give byte for byte the same text on both sides, as "n/N".
std::string SameTextCount(const TextGroup& group, const TextSide& peer) {
    std::vector<char> ours(group.bufferSize), theirs(group.bufferSize);
    size_t same = 0;
    for (size_t i = 0; i < kBenchInputCount; ++i) {
        group.sides[0].run(i, ours.data(), ours.size());
        peer.run(i, theirs.data(), theirs.size());
        same += std::strcmp(ours.data(), theirs.data()) == 0;
    }
    return std::to_string(same) + "/" + std::to_string(kBenchInputCount);
}

void RegisterTextGroup(const TextGroup& group, std::vector<BenchComparison>* comparisons) {
    for (const TextSide& side : group.sides) {
        const TextOperation run = side.run;
        const size_t size = group.bufferSize;
        auto* registered = benchmark::RegisterBenchmark((group.operation + "/" + side.name).c_str(),
                                                        [run, size](benchmark::State& state) {
                                                            std::vector<char> out(size);
                                                            size_t i = 0;
                                                            for (auto _ : state) {
                                                                run(i, out.data(), out.size());
                                                                benchmark::DoNotOptimize(out.data());
                                                                benchmark::ClobberMemory();
                                                                i = (i + 1) & kInputMask;
                                                            }
                                                        });
        RegisterMinimumStatistic(registered);
        if (&side != &group.sides[0])
            comparisons->push_back(
                {group.operation, side.name, side.targetRatio, SameTextCount(group, side)});
    }
}

using NumberOperation = double (*)(const CalendarInstant&, double*);
struct NumberSide {
    const char* name;
    NumberOperation run;
    double targetRatio;
};
const NumberSide kJulianDaySides[] = {{"Vesparo", VesparoJulianDay, 0},
                                      {"eraCal2jd", ErfaCalendarToJulianDay, 1.0},
                                      {"ln_get_julian_day", NovaCalendarToJulianDay, 0}};

// CalendarToJulianDay gives numbers, not text: the check counts identical Julian days and
// decimal days.
void RegisterJulianDayGroup(std::vector<BenchComparison>* comparisons) {
    const BenchInputs& in = GetBenchInputs();
    for (const NumberSide& side : kJulianDaySides) {
        const NumberOperation run = side.run;
        auto* registered = benchmark::RegisterBenchmark(
            (std::string("CalendarToJulianDay/") + side.name).c_str(), [run, &in](benchmark::State& state) {
                size_t i = 0;
                for (auto _ : state) {
                    double decimalDay;
                    benchmark::DoNotOptimize(run(in.instants[i], &decimalDay));
                    benchmark::DoNotOptimize(decimalDay);
                    i = (i + 1) & kInputMask;
                }
            });
        RegisterMinimumStatistic(registered);
        if (side.run == VesparoJulianDay) continue;
        size_t same = 0;
        for (size_t i = 0; i < kBenchInputCount; ++i) {
            double oursDay = 0, theirsDay = 0;
            same += VesparoJulianDay(in.instants[i], &oursDay) == side.run(in.instants[i], &theirsDay) &&
                    oursDay == theirsDay;
        }
        comparisons->push_back({"CalendarToJulianDay", side.name, side.targetRatio,
                                std::to_string(same) + "/" + std::to_string(kBenchInputCount)});
    }
}

// One batch of `calls` calls under callgrind: counts reset before, dumped after under `name`. A
// first turn through the inputs, not counted, resolves the libraries' symbols and fills caches.
template <typename Call>
void CountBatch(const std::string& name, long calls, Call call) {
    for (size_t i = 0; i < kBenchInputCount; ++i) call(i);
    CALLGRIND_ZERO_STATS;
    size_t i = 0;
    for (long n = 0; n < calls; ++n) {
        call(i);
        i = (i + 1) & kInputMask;
    }
    CALLGRIND_DUMP_STATS_AT(name.c_str());
}

int CountInstructions(long calls) {
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "vesparo-bench --instructions: run me under valgrind --tool=callgrind\n");
        return 1;
    }
    const BenchInputs& in = GetBenchInputs();
    volatile size_t sink = 0;
    CountBatch("Loop/empty", calls, [&](size_t i) { sink = i; });
    for (const NumberSide& side : kJulianDaySides) {
        CountBatch(std::string("CalendarToJulianDay/") + side.name, calls, [&](size_t i) {
            double decimalDay;
            double julianDay = side.run(in.instants[i], &decimalDay);
            benchmark::DoNotOptimize(julianDay);
            benchmark::DoNotOptimize(decimalDay);
        });
    }
    for (const TextGroup& group : TextGroups()) {
        std::vector<char> out(group.bufferSize);
        for (const TextSide& side : group.sides) {
            CountBatch(group.operation + "/" + side.name, calls, [&](size_t i) {
                side.run(i, out.data(), out.size());
                benchmark::DoNotOptimize(out.data());
            });
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--instructions") == 0)
        return CountInstructions(std::atol(argv[2]));
    std::vector<BenchComparison> comparisons;
    RegisterJulianDayGroup(&comparisons);
    for (const TextGroup& group : TextGroups()) RegisterTextGroup(group, &comparisons);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Google Benchmark's --benchmark_color only reaches the reporter it makes itself.
    RatioReporter reporter(std::move(comparisons), isatty(fileno(stdout)) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
