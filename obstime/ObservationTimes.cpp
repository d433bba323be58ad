#include "obstime/ObservationTimes.h"

#include "astro/AngleUnits.h"
#include "astro/NumberText.h"
#include "obstime/EarthPosition.h"
#include "obstime/TdbMinusTt.h"

#include <cmath>
#include <cstdint>

namespace {

// Light time for one astronomical unit: the AU (IAU 2012, exact) over c (exact), in seconds.
constexpr double kAuMeters = 149597870700.0;
constexpr double kSpeedOfLightMetersPerSecond = 299792458.0;
constexpr double kAuLightSeconds = kAuMeters / kSpeedOfLightMetersPerSecond;
constexpr double kHalfDay = 0.5;

// A Julian date kept as a whole number of days and a fraction, the sum of small terms being done
// on the fraction alone: mjd + 2400000 and 0.5 + seconds / dayLength + correction / 86400.
struct SplitDate {
    int32_t whole;
    double fraction;
};

SplitDate SplitOf(int32_t mjd, double seconds, double dayLength, double correctionSeconds) {
    return SplitDate{mjd + kModifiedJulianDayZeroWhole,
                     kHalfDay + seconds / dayLength + correctionSeconds / kSecondsPerDay};
}

double JoinedOf(SplitDate d) { return double(d.whole) + d.fraction; }

// Rounds to 1e-9 day and carries into the whole days: the fraction ends in [0, 1e9).
JulianDateParts PartsOf(SplitDate d) {
    int64_t billionths = RoundToInt64(d.fraction * kBillionthsPerDay);
    int64_t whole = d.whole;
    // The fraction is within a day or two of [0, 1): carry whole days either way.
    while (billionths >= kBillionthsPerDay) {
        billionths -= kBillionthsPerDay;
        ++whole;
    }
    while (billionths < 0) {
        billionths += kBillionthsPerDay;
        --whole;
    }
    return JulianDateParts{int32_t(whole), int32_t(billionths)};
}

}  // namespace

bool ComputeObservationTimes(DayAndSeconds utc, double rightAscension, double declination,
                             ObservationTimes* times) {
    if (utc.mjd < kObservationTimesFirstMjd || utc.mjd > kObservationTimesLastMjd) return false;
    if (!std::isfinite(rightAscension) || !std::isfinite(declination)) return false;
    if (declination < -kPi / 2 || declination > kPi / 2) return false;
    const double dayLength = UtcDayLength(utc.mjd);
    if (!(utc.seconds >= 0.0 && utc.seconds < dayLength)) return false;

    // The instant in TT, then in TDB.
    bool pastExpiry = false;
    const double taiMinusUtc = TaiMinusUtc(utc, &pastExpiry);
    const DayAndSeconds tt = TtFromTai(TaiFromUtc(utc));
    const double tdbMinusTt = TdbMinusTt(tt);
    const DayAndSeconds tdb{tt.mjd, tt.seconds + tdbMinusTt};  // seconds may leave [0, 86400) by 2 ms

    // The Earth at the instant's TDB, and the star's direction on the same (ICRS) axes.
    PositionAu heliocentric, barycentric;
    EarthPositionsAt(tdb, &heliocentric, &barycentric);
    const double cosDeclination = std::cos(declination);
    const double n[3] = {cosDeclination * std::cos(rightAscension), cosDeclination * std::sin(rightAscension),
                         std::sin(declination)};
    // The light reaches the Earth (r . n) / c before it reaches the Sun or the barycentre when the
    // Earth lies towards the star: the date there is later by that much.
    const double heliocentricCorrection =
        (heliocentric.x * n[0] + heliocentric.y * n[1] + heliocentric.z * n[2]) * kAuLightSeconds;
    const double barycentricCorrection =
        (barycentric.x * n[0] + barycentric.y * n[1] + barycentric.z * n[2]) * kAuLightSeconds;

    const SplitDate jdUtc = SplitOf(utc.mjd, utc.seconds, dayLength, 0.0);
    // The correction is a span of SI seconds: added through TAI, as a UTC date moves, so that on a
    // day that ends with a leap second (86,401 s long) it is counted in that day's own length.
    const DayAndSeconds heliocentricUtc = AddElapsedSeconds(utc, heliocentricCorrection);
    const SplitDate hjdUtc =
        SplitOf(heliocentricUtc.mjd, heliocentricUtc.seconds, UtcDayLength(heliocentricUtc.mjd), 0.0);
    const SplitDate jdTdb = SplitOf(tdb.mjd, tdb.seconds, kSecondsPerDay, 0.0);
    const SplitDate bjdTdb = SplitOf(tdb.mjd, tdb.seconds, kSecondsPerDay, barycentricCorrection);

    times->julianDateUtc = JoinedOf(jdUtc);
    times->heliocentricJulianDateUtc = JoinedOf(hjdUtc);
    times->julianDateTdb = JoinedOf(jdTdb);
    times->barycentricJulianDateTdb = JoinedOf(bjdTdb);
    times->julianDateUtcParts = PartsOf(jdUtc);
    times->heliocentricJulianDateUtcParts = PartsOf(hjdUtc);
    times->julianDateTdbParts = PartsOf(jdTdb);
    times->barycentricJulianDateTdbParts = PartsOf(bjdTdb);
    times->heliocentricCorrectionSeconds = heliocentricCorrection;
    times->barycentricCorrectionSeconds = barycentricCorrection;
    times->tdbMinusUtcSeconds = taiMinusUtc + kTtMinusTaiSeconds + tdbMinusTt;
    times->pastLeapSecondTableExpiry = pastExpiry;
    return true;
}
