// vesparo-obstime-accuracy: how exact the observation-time readers are.
//
//   vesparo-obstime-accuracy MIDDLES_FILE [COUNT] [SEED]    (defaults 100000 and 20261217)
//
// Three rows, each with its largest difference and where it occurs:
//  - mid-exposure sums: UtcFromCalendar of each start of MIDDLES_FILE (written by
//    bench/obstime_exact_middles.py in exact rational arithmetic), AddElapsedSeconds of half the
//    exposure, against the exact middle;
//  - TAI - UTC: TaiMinusUtc against ERFA's eraDat at 0h and 12h of every day from 1960 January 1
//    to the leap-second table's expiry, and TaiFromUtc against eraDtf2d + eraUtctai at COUNT
//    instants drawn over the same years;
//  - precession: PrecessToJ2000 against ERFA's IAU 1976 matrix (eraPmat76 of the equinox's
//    epoch, transposed, applied with eraTrxp) at COUNT places over the whole sky and equinoxes
//    1900 to 2100, as the angle between the two directions.
// A benchmark, not a test: it judges nothing, and the exit code only says it ran.
#include <erfa.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "obstime/LeapSecondTable.h"
#include "obstime/Precession.h"
#include "obstime/TimeScales.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMilliarcsecondsPerRadian = 180.0 / kPi * 3600.0 * 1000.0;

struct Worst {
    double value = 0.0;
    char where[160] = "";
};

void Note(Worst* worst, double value, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Note(Worst* worst, double value, const char* format, ...) {
    if (!(std::fabs(value) > std::fabs(worst->value)) && !std::isnan(value)) return;
    worst->value = value;
    va_list args;
    va_start(args, format);
    std::vsnprintf(worst->where, sizeof worst->where, format, args);
    va_end(args);
}

// Mid-exposure sums against the exact middles.
void MiddleRow(const char* path) {
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) {
        std::printf("mid-exposure: cannot read %s\n", path);
        return;
    }
    Worst worst;
    long lines = 0;
    int y, mo, d, h, mi;
    char second[40], exposure[40], expected[60];
    long expectedMjd;
    while (std::fscanf(f, "%d %d %d %d %d %39s %39s %ld %59s", &y, &mo, &d, &h, &mi, second, exposure,
                       &expectedMjd, expected) == 9) {
        DayAndSeconds start{};
        if (!UtcFromCalendar(y, mo, d, h, mi, std::strtod(second, nullptr), &start)) {
            std::printf("mid-exposure: start refused: %d-%02d-%02d %02d:%02d:%s\n", y, mo, d, h, mi, second);
            continue;
        }
        const DayAndSeconds middle = AddElapsedSeconds(start, std::strtod(exposure, nullptr) / 2.0);
        // The expected seconds split at the point: whole seconds exact, the fraction to 1e-17 s.
        char* point = std::strchr(expected, '.');
        const double whole = double(std::strtol(expected, nullptr, 10));
        const double fraction = point != nullptr ? std::strtod(point, nullptr) : 0.0;
        const double error = (double(middle.mjd) - double(expectedMjd)) * UtcDayLength(middle.mjd) +
                             ((middle.seconds - whole) - fraction);
        Note(&worst, error, "%d-%02d-%02d %02d:%02d:%s + %s s / 2", y, mo, d, h, mi, second, exposure);
        ++lines;
    }
    std::fclose(f);
    std::printf("| Mid-exposure sums (AddElapsedSeconds) vs exact rationals | %ld | %.3g s | %s |\n", lines,
                worst.value, worst.where);
}

void TaiMinusUtcRow(long count, unsigned seed) {
    DayAndSeconds first{};
    UtcFromCalendar(1960, 1, 1, 0, 0, 0.0, &first);
    Worst daily;
    long days = 0;
    for (int32_t mjd = first.mjd; mjd < kLeapSecondTableExpiryMjd; ++mjd) {
        int32_t y, mo, d, h, mi;
        double s;
        CalendarFromUtc(DayAndSeconds{mjd, 0.0}, &y, &mo, &d, &h, &mi, &s);
        for (double fraction : {0.0, 0.5}) {
            double reference = 0.0;
            eraDat(y, mo, d, fraction, &reference);
            const double ours = TaiMinusUtc(DayAndSeconds{mjd, fraction * kSecondsPerDay}, nullptr);
            Note(&daily, ours - reference, "%d-%02d-%02d %s", y, mo, d, fraction == 0.0 ? "0h" : "12h");
        }
        ++days;
    }
    std::printf(
        "| TAI - UTC (TaiMinusUtc) vs eraDat, 0h and 12h of each day 1960 to %s | %ld days | %.3g s | %s |\n",
        kLeapSecondTableExpiryText, days, daily.value, daily.where);

    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int32_t> dayOf(first.mjd, kLeapSecondTableExpiryMjd - 1);
    Worst instants;
    for (long i = 0; i < count; ++i) {
        const int32_t mjd = dayOf(random);
        const double seconds = std::uniform_real_distribution<double>(0.0, UtcDayLength(mjd))(random);
        const DayAndSeconds utc{mjd, seconds};
        int32_t y, mo, d, h, mi;
        double s;
        CalendarFromUtc(utc, &y, &mo, &d, &h, &mi, &s);
        double u1 = 0, u2 = 0, a1 = 0, a2 = 0;
        eraDtf2d("UTC", y, mo, d, h, mi, s, &u1, &u2);
        eraUtctai(u1, u2, &a1, &a2);
        const DayAndSeconds tai = TaiFromUtc(utc);
        // ERFA's TAI as a day and seconds: its two parts, with the day's 0h taken out of the first.
        const double reference = ((a1 - kModifiedJulianDayZero - double(tai.mjd)) + a2) * kSecondsPerDay;
        Note(&instants, tai.seconds - reference, "%d-%02d-%02d %02d:%02d:%09.6f", y, mo, d, h, mi, s);
    }
    std::printf("| TaiFromUtc vs eraDtf2d + eraUtctai, 1960 to %s | %ld instants | %.3g s | %s |\n",
                kLeapSecondTableExpiryText, count, instants.value, instants.where);
}

void PrecessionRow(long count, unsigned seed) {
    std::mt19937_64 random(seed + 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Worst worst;
    for (long i = 0; i < count; ++i) {
        const double ra = 360.0 * unit(random);
        const double dec = std::asin(2.0 * unit(random) - 1.0) * 180.0 / kPi;  // even over the sphere
        const double equinox = 1900.0 + 200.0 * unit(random);
        double ra2000 = 0, dec2000 = 0;
        PrecessToJ2000(ra, dec, equinox, &ra2000, &dec2000);
        // ERFA: the matrix from J2000 to the equinox's epoch, applied transposed.
        double p[3][3], from[3], to[3], ours[3];
        const double epoch = 2451545.0 + (equinox - 2000.0) * 365.25;
        eraPmat76(epoch, 0.0, p);
        eraS2c(ra * kPi / 180.0, dec * kPi / 180.0, from);
        eraTrxp(p, from, to);
        eraS2c(ra2000 * kPi / 180.0, dec2000 * kPi / 180.0, ours);
        const double angle = eraSepp(ours, to) * kMilliarcsecondsPerRadian;
        Note(&worst, angle, "RA %.4f Dec %+.4f equinox %.3f", ra, dec, equinox);
    }
    std::printf(
        "| PrecessToJ2000 vs ERFA IAU 1976 (eraPmat76), equinoxes 1900-2100 | %ld places | %.3g mas | %s |\n",
        count, worst.value, worst.where);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MIDDLES_FILE [COUNT] [SEED]\n", argv[0]);
        return 2;
    }
    const long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 100000;
    const unsigned seed = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 20261217u;
    std::printf("| Row | Cases | Largest difference | Where |\n|---|---|---|---|\n");
    MiddleRow(argv[1]);
    TaiMinusUtcRow(count, seed);
    PrecessionRow(count, seed);
    return 0;
}
