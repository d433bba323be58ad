// vesparo-observation: how exact and how fast the program's HJD and BJD are, against astropy.
//
//   vesparo-observation REFERENCES            the accuracy and speed tables
//   vesparo-observation REFERENCES --instructions N   under callgrind (bench/observation-bench.sh)
//
// REFERENCES is written by bench/observation-references.py (Debian's astropy, offline): fixed-seed
// (instant, star) pairs, HJD over 1900-2100 and BJD over 1972 to the leap-second table's expiry,
// with astropy's HJD (UTC) and BJD (TDB) as two-part Julian dates, getdate's HJD, and astropy's
// vectorised time per element. Compared:
//  - ComputeObservationTimes' HJD (UTC) and BJD (TDB) against astropy's, on both sets; the
//    program's dates are taken at full precision, day and fraction apart, as ObservationTimes'
//    corrections and TDB - UTC give them (not rounded to the nine printed decimals);
//  - getdate's HJD (wcstools, 9 decimals) against astropy's, as a peer;
//  - TdbMinusTt against ERFA's eraDtdb (geocentric: u = v = 0) over 1900-2100 and 1800-2200;
//  - EarthPositionsAt against ERFA's eraEpv00 (astropy's builtin ephemeris) over 1900-2100;
//  - the time per call: what HJD needs (TT, TDB, the Earth's heliocentric position, the dot
//    product) and ComputeObservationTimes whole (JD, HJD and BJD), best of 5 passes over the
//    pairs, beside astropy's time per element.
// A benchmark, not a test: it judges nothing but prints met or MISSED beside the targets (1 ms
// and 10 microseconds; ten times astropy's speed); the exit code only says it ran.
#include <erfa.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "obstime/EarthPosition.h"
#include "obstime/ObservationTimes.h"
#include "obstime/TdbMinusTt.h"
#include "obstime/TimeScales.h"

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr double kMjdZero = 2400000.5;
constexpr double kAuKm = 149597870.7;
constexpr double kAuLightSeconds = 149597870700.0 / 299792458.0;
constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

struct Pair {
    std::string set;
    int32_t year, month, day, hour, minute;
    double second, ra, dec;
    double hjd1, hjd2, bjd1, bjd2;  // astropy's, two parts
    double getdateHjd;              // nan where not computed
    DayAndSeconds utc;
};

struct Largest {
    double value = 0.0;  // the largest absolute difference
    double sumSquares = 0.0;
    long count = 0;
    std::string where;
    void Add(double difference, const std::string& at) {
        sumSquares += difference * difference;
        ++count;
        if (std::fabs(difference) > std::fabs(value)) {
            value = difference;
            where = at;
        }
    }
    double Rms() const { return count ? std::sqrt(sumSquares / count) : 0.0; }
};

std::string Where(const Pair& p) {
    char text[128];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%06.3f RA %.4f deg Dec %+.4f deg", p.year,
                  p.month, p.day, p.hour, p.minute, p.second, p.ra * kRadiansToDegrees,
                  p.dec * kRadiansToDegrees);
    return text;
}

bool ReadPairs(const char* path, std::vector<Pair>* pairs, double* astropyHjd, double* astropyBjd) {
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        if (line[0] == '#') {
            const char* h = std::strstr(line, "hjd ");
            const char* b = std::strstr(line, "bjd ");
            if (h) *astropyHjd = std::atof(h + 4);
            if (b) *astropyBjd = std::atof(b + 4);
            continue;
        }
        Pair p;
        char set[8], peer[64];
        if (std::sscanf(line, "%7s %d %d %d %d %d %lf %lf %lf %lf %lf %lf %lf %63s", set, &p.year, &p.month,
                        &p.day, &p.hour, &p.minute, &p.second, &p.ra, &p.dec, &p.hjd1, &p.hjd2, &p.bjd1,
                        &p.bjd2, peer) != 14)
            continue;
        p.set = set;
        p.getdateHjd = std::strtod(peer, nullptr);
        if (!UtcFromCalendar(p.year, p.month, p.day, p.hour, p.minute, p.second, &p.utc)) continue;
        pairs->push_back(p);
    }
    std::fclose(f);
    return true;
}

// The program's HJD and BJD minus astropy's, in milliseconds, at full precision.
void Differences(const Pair& p, const ObservationTimes& t, double* hjdMs, double* bjdMs) {
    const double whole = double(p.utc.mjd) + kMjdZero;
    // The correction moves the UTC date as the program moves it: SI seconds added through TAI, so
    // that on a day ending with a leap second they count in its 86,401 s.
    const DayAndSeconds heliocentric = AddElapsedSeconds(p.utc, t.heliocentricCorrectionSeconds);
    const double hjdFraction =
        double(heliocentric.mjd - p.utc.mjd) + heliocentric.seconds / UtcDayLength(heliocentric.mjd);
    const double bjdFraction =
        (p.utc.seconds + t.tdbMinusUtcSeconds + t.barycentricCorrectionSeconds) / kSecondsPerDay;
    *hjdMs = ((whole - p.hjd1) + (hjdFraction - p.hjd2)) * kMsPerDay;
    *bjdMs = ((whole - p.bjd1) + (bjdFraction - p.bjd2)) * kMsPerDay;
}

// What an HJD needs, and nothing more: TT and TDB of the instant, the Earth's heliocentric
// position there, its projection on the star's direction.
double HeliocentricCorrection(DayAndSeconds utc, double ra, double dec) {
    const DayAndSeconds tt = TtFromTai(TaiFromUtc(utc));
    const DayAndSeconds tdb{tt.mjd, tt.seconds + TdbMinusTt(tt)};
    PositionAu earth;
    EarthPositionsAt(tdb, &earth, nullptr);
    const double c = std::cos(dec);
    return (earth.x * c * std::cos(ra) + earth.y * c * std::sin(ra) + earth.z * std::sin(dec)) *
           kAuLightSeconds;
}

template <typename Call>
double BestSecondsPerCall(const std::vector<Pair>& pairs, Call call) {
    double best = 1e30;
    for (int pass = 0; pass < 5; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        for (const Pair& p : pairs) call(p);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::fmin(best, elapsed.count() / double(pairs.size()));
    }
    return best;
}

volatile double g_sink;

int CountInstructions(const std::vector<Pair>& pairs, long calls) {
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "vesparo-observation --instructions: run me under valgrind --tool=callgrind\n");
        return 1;
    }
    const size_t n = pairs.size() < 256 ? pairs.size() : 256;
    auto batch = [&](const char* name, auto call) {
        for (size_t i = 0; i < n; ++i) call(pairs[i]);  // not counted: symbols resolved, caches filled
        CALLGRIND_ZERO_STATS;
        for (long k = 0; k < calls; ++k) call(pairs[size_t(k) % n]);
        CALLGRIND_DUMP_STATS_AT(name);
    };
    batch("Loop/empty", [](const Pair& p) { g_sink = p.ra; });
    batch("HJD/Vesparo", [](const Pair& p) { g_sink = HeliocentricCorrection(p.utc, p.ra, p.dec); });
    batch("ComputeObservationTimes/Vesparo", [](const Pair& p) {
        ObservationTimes t;
        ComputeObservationTimes(p.utc, p.ra, p.dec, &t);
        g_sink = t.barycentricJulianDateTdb;
    });
    batch("eraEpv00/ERFA", [](const Pair& p) {
        double pvh[2][3], pvb[2][3];
        eraEpv00(p.hjd1, p.hjd2, pvh, pvb);
        g_sink = pvb[0][0];
    });
    return 0;
}

void PrintRow(const char* what, const char* years, const Largest& l, double targetMs) {
    std::printf("| %s | %s | %ld | %.4f ms | %.4f ms | %s |", what, years, l.count, l.value, l.Rms(),
                l.where.c_str());
    if (targetMs > 0)
        std::printf(" <= %g ms: %s", targetMs, std::fabs(l.value) <= targetMs ? "met" : "MISSED");
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vesparo-observation REFERENCES [--instructions N]\n");
        return 2;
    }
    std::vector<Pair> pairs;
    double astropyHjd = 0, astropyBjd = 0;
    if (!ReadPairs(argv[1], &pairs, &astropyHjd, &astropyBjd) || pairs.empty()) {
        std::fprintf(stderr, "vesparo-observation: cannot read %s\n", argv[1]);
        return 1;
    }
    if (argc == 4 && std::strcmp(argv[2], "--instructions") == 0)
        return CountInstructions(pairs, std::atol(argv[3]));

    Largest hjdOnHjd, bjdOnHjd, hjdOnBjd, bjdOnBjd, getdate;
    long refused = 0;
    for (const Pair& p : pairs) {
        ObservationTimes t;
        if (!ComputeObservationTimes(p.utc, p.ra, p.dec, &t)) {
            ++refused;
            continue;
        }
        double hjdMs, bjdMs;
        Differences(p, t, &hjdMs, &bjdMs);
        const bool hjdSet = p.set == "hjd";
        (hjdSet ? hjdOnHjd : hjdOnBjd).Add(hjdMs, Where(p));
        (hjdSet ? bjdOnHjd : bjdOnBjd).Add(bjdMs, Where(p));
        if (hjdSet && std::isfinite(p.getdateHjd))
            getdate.Add(((p.getdateHjd - p.hjd1) - p.hjd2) * kMsPerDay, Where(p));
    }
    std::printf("Pairs read: %zu (%ld refused by ComputeObservationTimes)\n\n", pairs.size(), refused);
    std::printf(
        "| Against astropy (light_travel_time, builtin ephemeris, geocentric) | Years | Pairs | Largest "
        "difference | RMS | Where |\n|---|---|---|---|---|---|\n");
    PrintRow("Vesparo HJD (UTC)", "1900-2100", hjdOnHjd, 1.0);
    PrintRow("Vesparo BJD (TDB)", "1972-expiry", bjdOnBjd, 1.0);
    PrintRow("Vesparo HJD (UTC)", "1972-expiry", hjdOnBjd, 1.0);
    PrintRow("Vesparo BJD (TDB)", "1900-2100", bjdOnHjd, 0.0);
    PrintRow("getdate HJD (wcstools, 9 decimals)", "1900-2100", getdate, 0.0);

    // TDB - TT against eraDtdb, geocentric, on an even grid of TT instants.
    std::printf(
        "\n| TdbMinusTt - eraDtdb (u = v = 0) | Instants | Largest difference | Where (TT) "
        "|\n|---|---|---|---|\n");
    const struct {
        const char* years;
        int32_t firstMjd, lastMjd;
    } spans[] = {{"1900-2100", 15020, 88069}, {"1800-2200", -21504, 124593}};
    for (const auto& span : spans) {
        const long steps = 1000000;
        double largest = 0, at = 0;
        for (long i = 0; i <= steps; ++i) {
            const double mjd = span.firstMjd + (span.lastMjd - span.firstMjd) * double(i) / steps;
            const DayAndSeconds tt{int32_t(std::floor(mjd)), (mjd - std::floor(mjd)) * kSecondsPerDay};
            const double d = TdbMinusTt(tt) - eraDtdb(kMjdZero, mjd, 0.0, 0.0, 0.0, 0.0);
            if (std::fabs(d) > std::fabs(largest)) largest = d, at = mjd;
        }
        int iy, im, id;
        double fd;
        eraJd2cal(kMjdZero, at, &iy, &im, &id, &fd);
        std::printf("| %s | %ld | %.3f microseconds | %04d-%02d-%02d | <= 10 microseconds: %s\n", span.years,
                    steps + 1, largest * 1e6, iy, im, id, std::fabs(largest) <= 10e-6 ? "met" : "MISSED");
    }

    // The Earth's positions against eraEpv00 (TDB), 1900-2100, every 0.73 day.
    {
        const long steps = 100000;
        double helio = 0, bary = 0;
        for (long i = 0; i <= steps; ++i) {
            const double mjd = 15020 + (88069 - 15020) * double(i) / steps;
            const DayAndSeconds tdb{int32_t(std::floor(mjd)), (mjd - std::floor(mjd)) * kSecondsPerDay};
            PositionAu h, b;
            EarthPositionsAt(tdb, &h, &b);
            double pvh[2][3], pvb[2][3];
            eraEpv00(kMjdZero, mjd, pvh, pvb);
            helio =
                std::fmax(helio, std::hypot(std::hypot(h.x - pvh[0][0], h.y - pvh[0][1]), h.z - pvh[0][2]));
            bary = std::fmax(bary, std::hypot(std::hypot(b.x - pvb[0][0], b.y - pvb[0][1]), b.z - pvb[0][2]));
        }
        std::printf(
            "\nEarthPositionsAt - eraEpv00, 1900-2100 (%ld instants): heliocentric within %.1f km (%.3f ms "
            "of "
            "light), barycentric within %.1f km (%.3f ms)\n",
            steps + 1, helio * kAuKm, helio * kAuLightSeconds * 1e3, bary * kAuKm,
            bary * kAuLightSeconds * 1e3);
    }

    // Speed.
    const double hjdCall =
        BestSecondsPerCall(pairs, [](const Pair& p) { g_sink = HeliocentricCorrection(p.utc, p.ra, p.dec); });
    const double allCall = BestSecondsPerCall(pairs, [](const Pair& p) {
        ObservationTimes t;
        ComputeObservationTimes(p.utc, p.ra, p.dec, &t);
        g_sink = t.barycentricJulianDateTdb;
    });
    const double epvCall = BestSecondsPerCall(pairs, [](const Pair& p) {
        double pvh[2][3], pvb[2][3];
        eraEpv00(p.hjd1, p.hjd2, pvh, pvb);
        g_sink = pvb[0][0];
    });
    std::printf(
        "\n| Time per call (best of 5 passes over %zu pairs) | Vesparo | astropy per element (vectorised) | "
        "astropy / Vesparo |\n|---|---|---|---|\n",
        pairs.size());
    std::printf("| HJD (UTC) | %.2f us | %.1f us | %.0f, target >= 10: %s |\n", hjdCall * 1e6,
                astropyHjd * 1e6, astropyHjd / hjdCall, astropyHjd / hjdCall >= 10 ? "met" : "MISSED");
    std::printf(
        "| BJD (TDB), with JD and HJD (ComputeObservationTimes) | %.2f us | %.1f us | %.0f, target >= 10: %s "
        "|\n",
        allCall * 1e6, astropyBjd * 1e6, astropyBjd / allCall, astropyBjd / allCall >= 10 ? "met" : "MISSED");
    std::printf("| eraEpv00 alone (ERFA, astropy's builtin ephemeris, C) | %.2f us | | |\n", epvCall * 1e6);
    return 0;
}
