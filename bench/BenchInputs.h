// The inputs every benchmark runs over, the same for Vesparo and for its peers.
//
// A fixed, varied set (built from a fixed seed, so every run and every machine sees the same
// values): instants from 1600 to 2100 with a time of day, Julian days typed with five decimals
// as the dialog shows them, day-fraction digits of one to eight characters, longitudes East and
// West, and the dialog texts a report is built from. Benchmarks walk through the set in turn, so
// that no single value's branch pattern or digit count decides the timing.
#pragma once

#include "bench/PeerConversions.h"

#include <cstddef>

// Number of inputs of each kind; a power of two so that the benchmarks can wrap with a mask.
constexpr size_t kBenchInputCount = 64;

struct SiderealInput {
    double julianDay;
    double decimalDay;
    double longitude;  // degrees, West positive
};

struct ReportInput {
    char yearText[8];
    char monthText[8];
    char decimalDayLabel[48];
    char julianDayLabel[48];
    char object[48];
    char magnitude[10];
    const char* filterCode;
    char observer[48];
};

struct BenchInputs {
    CalendarInstant instants[kBenchInputCount];
    char julianDayTexts[kBenchInputCount][48];
    char fractionDigits[kBenchInputCount][9];
    SiderealInput sidereal[kBenchInputCount];
    ReportInput reports[kBenchInputCount];
};

// The one input set, built on first use.
const BenchInputs& GetBenchInputs();
