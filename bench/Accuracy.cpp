// vesparo-accuracy: how exact Vesparo's conversions are, over a million instants.
//
//   vesparo-accuracy [COUNT] [SEED]      (defaults 1000000 and 20261217)
//
// Instants are drawn evenly, to the second, between -4712 January 1 at 0h UT (Julian calendar)
// and 3000 December 31 at 23:59:59 UT (Gregorian calendar), from a fixed seed, so every run gives
// the same figures. Each is turned into a calendar date with an independent day count (integer
// arithmetic: the proleptic Julian calendar before 1582 October 15, the Gregorian calendar from
// then on, as Vesparo reads dates), whose exact Julian day is the reference. Compared:
//  - CalendarToJulianDay against the exact day count, before and after the reform, and against
//    ERFA's eraCal2jd where both use the Gregorian calendar (from the reform on);
//  - JulianDayToCalendarText (its first line, the date and time of day) of the Julian day written
//    with %.17g, against the exact instant and against ERFA's eraJd2cal (Gregorian, from the
//    reform on): dates that differ, and the largest difference of the instants they name;
//  - the sidereal time at longitude 0 (LocalSiderealTimeText) against ERFA's eraGmst82;
//  - round trips date -> JJ -> date: with JJ written at full precision (%.17g), the text must
//    give back the very date and time; with the dialog's five decimals, the largest error.
// Prints one table; a benchmark, not a test: it judges nothing, and the exit code only says it
// ran.
#include <erfa.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "astro/CalendarText.h"
#include "astro/JulianDay.h"
#include "astro/SiderealTime.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Day number (the Julian day at noon) of the first Gregorian day, 1582 October 15.
constexpr int64_t kReformDayNumber = 2299161;
// Day numbers of the ends of the range: -4712 January 1 (Julian) and 3000 December 31
// (Gregorian).
constexpr int64_t kFirstDayNumber = 0;
constexpr int64_t kLastDayNumber = 2817151;
constexpr double kMsPerDay = 86400000.0;

struct Date {
    int64_t year, month, day;
};

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Day number of a date, in the Gregorian or the Julian calendar (March-based year count).
int64_t DayNumber(const Date& d, bool gregorian) {
    const int64_t a = (14 - d.month) / 12;
    const int64_t y = d.year + 4800 - a;
    const int64_t m = d.month + 12 * a - 3;
    int64_t n = d.day + (153 * m + 2) / 5 + 365 * y + FloorDiv(y, 4);
    return gregorian ? n - FloorDiv(y, 100) + FloorDiv(y, 400) - 32045 : n - 32083;
}

// The date of a day number: Gregorian from the reform on, Julian before.
Date DateOfDayNumber(int64_t n) {
    int64_t b, c;
    if (n >= kReformDayNumber) {
        const int64_t a = n + 32044;
        b = FloorDiv(4 * a + 3, 146097);
        c = a - FloorDiv(146097 * b, 4);
    } else {
        b = 0;
        c = n + 32082;
    }
    const int64_t d = FloorDiv(4 * c + 3, 1461);
    const int64_t e = c - FloorDiv(1461 * d, 4);
    const int64_t m = FloorDiv(5 * e + 2, 153);
    return Date{100 * b + d - 4800 + m / 10, m + 3 - 12 * (m / 10), e - (153 * m + 2) / 5 + 1};
}

// Day number of a date read as Vesparo reads it (Julian before the reform, Gregorian after).
int64_t VesparoDayNumber(const Date& d) {
    const int64_t gregorian = DayNumber(d, true);
    return gregorian >= kReformDayNumber ? gregorian : DayNumber(d, false);
}

// Exact Julian day of day number n at `second` seconds after 0h, in long double (64-bit
// mantissa: the division's error is some 1e-19 of the value, far below a double's step).
long double ExactJulianDay(int64_t n, int64_t second) {
    return static_cast<long double>(n * kSecondsPerDay - kSecondsPerDay / 2 + second) /
           static_cast<long double>(kSecondsPerDay);
}

// A fixed generator (splitmix64): the same numbers on every platform and library.
uint64_t g_state = 0;
uint64_t Next() {
    uint64_t z = (g_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The first line of JulianDayToCalendarText, read back: its instant in seconds from day number 0
// at 0h (with the milliseconds the text shows), and its text; false when it does not read.
struct CalendarLine {
    Date date;
    int hour, minute;
    double second;
    long double instantSeconds;
};
bool ReadCalendarLine(const char* text, CalendarLine* line) {
    long long day, month, year;
    if (std::sscanf(text, "%lld/%lld/%lld \xE0 %dh%dmn%lfs", &day, &month, &year, &line->hour, &line->minute,
                    &line->second) != 6)
        return false;
    line->date = Date{year, month, day};
    line->instantSeconds = static_cast<long double>(VesparoDayNumber(line->date)) * kSecondsPerDay -
                           kSecondsPerDay / 2 + line->hour * 3600.0L + line->minute * 60.0L + line->second;
    return true;
}

// Largest absolute difference, with the instant where it was seen.
struct Largest {
    double value = 0;
    double where = 0;  // Julian day
    long count = 0;
    void Add(double difference, double julianDay) {
        ++count;
        if (std::fabs(difference) > std::fabs(value)) {
            value = difference;
            where = julianDay;
        }
    }
};

void PrintRow(const char* what, const Largest& l, double unitsPerDay, const char* unit) {
    std::printf("%-62s %9ld  %12.3e days = %10.4f %s  (at JJ %.5f)\n", what, l.count,
                std::fabs(l.value) / unitsPerDay, std::fabs(l.value), unit, l.where);
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    g_state = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261217;
    const int64_t rangeSeconds = (kLastDayNumber - kFirstDayNumber + 1) * kSecondsPerDay;

    Largest toExactGregorian, toExactJulian, toErfa, erfaToExact;  // ms
    Largest textToExact, textToErfa;                               // ms
    long textDatesDifferFromErfa = 0, unreadableTexts = 0;
    Largest siderealAll, sidereal1900To2100;  // ms of sidereal time
    Largest roundTripFull, roundTripFive;     // seconds
    long roundTripFullTextsDiffer = 0;

    for (long i = 0; i < count; ++i) {
        // An instant: seconds from -4712 January 1, 0h UT.
        const int64_t s = static_cast<int64_t>(Next() % static_cast<uint64_t>(rangeSeconds));
        const int64_t dayNumber = kFirstDayNumber + s / kSecondsPerDay;
        const int64_t secondOfDay = s % kSecondsPerDay;
        const Date date = DateOfDayNumber(dayNumber);
        const int hour = static_cast<int>(secondOfDay / 3600),
                  minute = static_cast<int>(secondOfDay / 60 % 60),
                  second = static_cast<int>(secondOfDay % 60);
        const bool gregorian = dayNumber >= kReformDayNumber;
        const long double exact = ExactJulianDay(dayNumber, secondOfDay);
        const double exactAsDouble = static_cast<double>(exact);

        // Calendar date to Julian day.
        double decimalDay = 0;
        const double ours =
            CalendarToJulianDay(static_cast<int32_t>(date.day), static_cast<int32_t>(date.month),
                                static_cast<int32_t>(date.year), hour, minute, second, &decimalDay);
        (gregorian ? toExactGregorian : toExactJulian)
            .Add(static_cast<double>((ours - exact) * kMsPerDay), exactAsDouble);
        if (gregorian) {
            double djm0 = 0, djm = 0;
            if (eraCal2jd(static_cast<int>(date.year), static_cast<int>(date.month),
                          static_cast<int>(date.day), &djm0, &djm) == 0) {
                const double theirs = djm0 + djm + static_cast<double>(secondOfDay) / kSecondsPerDay;
                toErfa.Add((ours - theirs) * kMsPerDay, exactAsDouble);
                erfaToExact.Add(static_cast<double>((theirs - exact) * kMsPerDay), exactAsDouble);
            }
        }

        // Julian day (the nearest double, at full precision) to calendar text.
        char typed[64], text[kCalendarTextSize];
        std::snprintf(typed, sizeof typed, "%.17g", exactAsDouble);
        JulianDayToCalendarText(typed, text, sizeof text);
        CalendarLine line;
        if (!ReadCalendarLine(text, &line)) {
            ++unreadableTexts;
            continue;
        }
        const long double exactSeconds = static_cast<long double>(dayNumber) * kSecondsPerDay -
                                         kSecondsPerDay / 2 + static_cast<long double>(secondOfDay);
        textToExact.Add(static_cast<double>((line.instantSeconds - exactSeconds) * 1000), exactAsDouble);
        if (gregorian) {
            int year = 0, month = 0, day = 0;
            double fraction = 0;
            if (eraJd2cal(exactAsDouble, 0.0, &year, &month, &day, &fraction) == 0) {
                if (year != line.date.year || month != line.date.month || day != line.date.day)
                    ++textDatesDifferFromErfa;
                const long double erfaSeconds =
                    static_cast<long double>(DayNumber(Date{year, month, day}, true)) * kSecondsPerDay -
                    kSecondsPerDay / 2 + static_cast<long double>(fraction) * kSecondsPerDay;
                textToErfa.Add(static_cast<double>((line.instantSeconds - erfaSeconds) * 1000),
                               exactAsDouble);
            }
        }
        // Round trip at full precision: the very same text back.
        char expected[96];
        std::snprintf(expected, sizeof expected, "%lld/%lld/%lld \xE0 %dh%dmn%d.000s TU",
                      static_cast<long long>(date.day), static_cast<long long>(date.month),
                      static_cast<long long>(date.year), hour, minute, second);
        CalendarLine back;
        std::snprintf(typed, sizeof typed, "%.17g", ours);
        JulianDayToCalendarText(typed, text, sizeof text);
        if (std::strncmp(text, expected, std::strlen(expected)) != 0 || text[std::strlen(expected)] != '\n')
            ++roundTripFullTextsDiffer;
        if (ReadCalendarLine(text, &back))
            roundTripFull.Add(static_cast<double>(back.instantSeconds - exactSeconds), exactAsDouble);
        // Round trip through the dialog's five decimals.
        std::snprintf(typed, sizeof typed, "%.5f", ours);
        JulianDayToCalendarText(typed, text, sizeof text);
        if (ReadCalendarLine(text, &back))
            roundTripFive.Add(static_cast<double>(back.instantSeconds - exactSeconds), exactAsDouble);

        // Sidereal time at Greenwich against ERFA's 1982 model (UT1 taken as UT).
        char sidereal[kSiderealTimeTextSize];
        LocalSiderealTimeText(ours, decimalDay, 0.0, sidereal, sizeof sidereal);
        int sh = 0, sm = 0;
        double ss = 0;
        if (std::sscanf(sidereal, "%dh%dmn%lfs", &sh, &sm, &ss) == 3) {
            const double oursSeconds = sh * 3600.0 + sm * 60.0 + ss;
            const double erfaSeconds = eraGmst82(ours, 0.0) / (2 * M_PI) * kSecondsPerDay;
            double difference = std::fmod(oursSeconds - erfaSeconds, 86400.0);
            if (difference > 43200) difference -= 86400;
            if (difference < -43200) difference += 86400;
            siderealAll.Add(difference * 1000, exactAsDouble);
            if (date.year >= 1900 && date.year < 2100)
                sidereal1900To2100.Add(difference * 1000, exactAsDouble);
        }
    }

    std::printf(
        "Accuracy over %ld instants drawn evenly, to the second, from -4712-01-01 0h to 3000-12-31 "
        "23:59:59 UT (seed %s)\n",
        count, argc > 2 ? argv[2] : "20261217");
    std::printf("%-62s %9s  %s\n", "comparison", "instants", "largest difference");
    PrintRow("CalendarToJulianDay - exact count, Julian calendar (< 1582-10-15)", toExactJulian, kMsPerDay,
             "ms");
    PrintRow("CalendarToJulianDay - exact count, Gregorian calendar", toExactGregorian, kMsPerDay, "ms");
    PrintRow("CalendarToJulianDay - eraCal2jd (Gregorian)", toErfa, kMsPerDay, "ms");
    PrintRow("eraCal2jd - exact count (Gregorian), for reference", erfaToExact, kMsPerDay, "ms");
    PrintRow("JulianDayToCalendarText(%.17g) - exact instant", textToExact, kMsPerDay, "ms");
    PrintRow("JulianDayToCalendarText(%.17g) - eraJd2cal (Gregorian)", textToErfa, kMsPerDay, "ms");
    std::printf("%-62s %9ld\n", "  of which the date differs from eraJd2cal's", textDatesDifferFromErfa);
    PrintRow("sidereal time at Greenwich - eraGmst82, all instants", siderealAll, kMsPerDay, "ms");
    PrintRow("sidereal time at Greenwich - eraGmst82, years 1900 to 2099", sidereal1900To2100, kMsPerDay,
             "ms");
    PrintRow("round trip date -> JJ (%.17g) -> date", roundTripFull, 86400.0, "s ");
    std::printf("%-62s %9ld\n", "  of which the text differs from the date typed", roundTripFullTextsDiffer);
    PrintRow("round trip date -> JJ (%.5f, the dialog's) -> date", roundTripFive, 86400.0, "s ");
    std::printf("unreadable calendar texts: %ld\n", unreadableTexts);
    return 0;
}
