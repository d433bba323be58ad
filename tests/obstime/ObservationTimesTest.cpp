// The Earth's positions, TDB - TT, and JD, HJD and BJD of an instant. References: ERFA through
// python3-erfa 2.0 (eraDtdb with u = v = 0, eraEpv00) and astropy 5.2.1 (Time.light_travel_time,
// builtin ephemeris, geocentric location, IERS downloads off), run with Debian's /usr/bin/python3.
// Tolerances: the largest differences the accuracy benchmark measures over 10^5 pairs
// (bench/ObservationAccuracy.cpp), with some room: 2 microseconds for TDB - TT, 50 km for the
// Earth's positions, 0.15 ms for HJD and BJD.
#include "obstime/EarthPosition.h"
#include "obstime/ObservationTimes.h"
#include "obstime/PeriodicArguments.h"
#include "obstime/TdbMinusTt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAuKm = 149597870.7;
constexpr double kAuLightSeconds = 149597870700.0 / 299792458.0;
constexpr double kTdbTolerance = 2e-6;               // seconds
constexpr double kPositionTolerance = 50.0 / kAuKm;  // AU
constexpr double kDateTolerance = 0.15e-3;           // seconds
constexpr double kSecondsPerDayHere = 86400.0;

DayAndSeconds Midnight(int32_t mjd) { return DayAndSeconds{mjd, 0.0}; }

TEST(TdbMinusTt, MatchesErfaDtdbAtTheGeocentre) {
    const struct {
        int32_t mjd;
        double dtdb;  // eraDtdb(2400000.5, mjd, 0, 0, 0, 0), seconds
    } cases[] = {
        {15020, -1.8460232010485015e-05},  // 1900-01-01
        {35273, 0.00053722970789571239},   // 1955-06-15
        {51544, -0.00011376309889272985},  // 2000-01-01
        {60576, -0.0016033324885332278},   // 2024-09-23, near the yearly minimum
        {73886, 0.0013831556988633971},    // 2061-03-03
        {88433, -0.00012748905404517496},  // 2100-12-31
    };
    for (const auto& c : cases) EXPECT_NEAR(TdbMinusTt(Midnight(c.mjd)), c.dtdb, kTdbTolerance) << c.mjd;
}

TEST(EarthPosition, MatchesErfaEpv00OnIcrsAxes) {
    const struct {
        int32_t mjd;
        PositionAu heliocentric, barycentric;  // eraEpv00 at 0h TDB
    } cases[] = {
        {15464,
         {-0.996258075066, -0.017148348233, -0.007463292507},
         {-0.996715512457, -0.010640222594, -0.004656084003}},
        {33525,
         {0.940134130672, -0.336559256456, -0.145954283911},
         {0.940104800114, -0.335220880797, -0.145440788298}},
        {51544,
         {-0.168524622108, 0.888842945332, 0.385356076983},
         {-0.175663770352, 0.886199311212, 0.384434637229}},
        {61391,
         {0.091401166703, 0.899055715659, 0.389719429995},
         {0.090611146210, 0.894506833207, 0.387839596119}},
        {87884,
         {0.127611800782, -0.925390931654, -0.400956951001},
         {0.136108376876, -0.925764017763, -0.401386629189}},
    };
    for (const auto& c : cases) {
        PositionAu h, b;
        EarthPositionsAt(Midnight(c.mjd), &h, &b);
        const double heliocentricError =
            std::hypot(std::hypot(h.x - c.heliocentric.x, h.y - c.heliocentric.y), h.z - c.heliocentric.z);
        const double barycentricError =
            std::hypot(std::hypot(b.x - c.barycentric.x, b.y - c.barycentric.y), b.z - c.barycentric.z);
        EXPECT_LT(heliocentricError, kPositionTolerance)
            << c.mjd << ": " << heliocentricError * kAuKm << " km";
        EXPECT_LT(barycentricError, kPositionTolerance) << c.mjd << ": " << barycentricError * kAuKm << " km";
    }
}

// Over two centuries: the Earth stays in the ecliptic (a rotation to the equator with the wrong
// sign puts it 0.8 AU out of it), between perihelion and aphelion, and the barycentre stays
// within the Sun's reach of it; only the heliocentric position is computed when only it is asked.
TEST(EarthPosition, StaysInTheEclipticAtTheRightDistance) {
    const double tanObliquity = std::tan(23.4392911 * kPi / 180.0);
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int32_t> day(15020, 88068);
    for (int i = 0; i < 500; ++i) {
        const DayAndSeconds tdb{day(random), 43200.0};
        PositionAu h, b, alone;
        EarthPositionsAt(tdb, &h, &b);
        EarthPositionsAt(tdb, &alone, nullptr);
        const double r = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
        EXPECT_GT(r, 0.9832);
        EXPECT_LT(r, 1.0168);
        // Within a minute of arc of the ecliptic of J2000: the ecliptic itself turns by 47" a century.
        EXPECT_NEAR(h.z, h.y * tanObliquity, 3e-4) << tdb.mjd;
        const double sunOffset = std::hypot(std::hypot(b.x - h.x, b.y - h.y), b.z - h.z);
        EXPECT_LT(sunOffset, 0.0105);  // the Sun's distance from the barycentre, at most ~2.2 solar radii
        EXPECT_GT(sunOffset, 0.0001);
        EXPECT_EQ(alone.x, h.x);
        EXPECT_EQ(alone.y, h.y);
        EXPECT_EQ(alone.z, h.z);
    }
}

TEST(PeriodicArguments, AgreeWithTheLibraryOverTheSeriesArguments) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> argument(-1e5, 1e5);
    for (int i = 0; i < 100000; ++i) {
        const double x = i < 8 ? (i - 4) * kPi / 4 : argument(random);
        double c, s;
        PeriodicCosineAndSine(x, &c, &s);
        EXPECT_NEAR(c, std::cos(x), 1e-12) << x;
        EXPECT_NEAR(s, std::sin(x), 1e-12) << x;
    }
    // Beyond the reduced range, the library's values.
    double c, s;
    PeriodicCosineAndSine(1e7, &c, &s);
    EXPECT_EQ(c, std::cos(1e7));
    EXPECT_EQ(s, std::sin(1e7));
}

struct AstropyCase {
    int32_t year, month, day, hour, minute;
    double second, ra, dec;  // radians, ICRS
    double hjd, jdTdb, bjd;  // astropy's, one double each (resolution 40 microseconds)
    double heliocentricCorrection, barycentricCorrection;  // seconds
};

const AstropyCase kAstropyCases[] = {
    // Algol-like: the orientation value (5h55m10.3s +7d24'25").
    {2000, 2, 21, 21, 36, 0.0, 1.549728748282281, 0.129275568067858, 2451596.4024224631, 2451596.4007428847,
     2451596.4031466297, 209.300816, 207.683546},
    // Before 1972: UTC - TAI as eraDat gives it (none before 1960).
    {1950, 7, 4, 3, 0, 0.0, 4.873562864601150, 0.676901709701945, 2433466.6277764123, 2433466.6253725002,
     2433466.6281441445, 239.882035, 239.470091},
    // The light reaches the Earth after the Sun: a negative correction.
    {1987, 4, 10, 19, 21, 0.0, 0.186481158370377, 0.720282837887626, 2446896.3014552118, 2446896.3068887228,
     2446896.3020867808, -414.269699, -414.887787},
    // Within a leap second: the JD (UTC) of the stretched day.
    {2016, 12, 31, 23, 59, 60.5, 3.141592653589793, -0.523598775598299, 2457754.4997822209,
     2457754.5007949532, 2457754.5005619191, -18.316123, -20.134141},
    // The equinox's direction at the March equinox: the Earth lies opposite, some 500 s of light.
    {2024, 3, 20, 3, 6, 0.0, 0.0, 0.0, 2460389.6234151362, 2460389.6299674259, 2460389.6241722354,
     -496.932250, -500.704458},
    // Near the south celestial pole.
    {2025, 10, 5, 0, 0, 0.0, 5.105088062083413, -1.553343034274953, 2460953.4995563324, 2460953.5008007218,
     2460953.5003692829, -38.332882, -37.276321},
    // Past the leap-second table's expiry.
    {2090, 1, 1, 12, 0, 0.0, 1.767793093908540, -0.291751177018097, 2484418.0043670712, 2484418.0008007400,
     2484418.0051720543, 377.314969, 377.681548},
};

TEST(ObservationTimes, MatchAstropy) {
    for (const AstropyCase& c : kAstropyCases) {
        DayAndSeconds utc;
        ASSERT_TRUE(UtcFromCalendar(c.year, c.month, c.day, c.hour, c.minute, c.second, &utc)) << c.year;
        ObservationTimes t;
        ASSERT_TRUE(ComputeObservationTimes(utc, c.ra, c.dec, &t)) << c.year;
        EXPECT_NEAR(t.heliocentricCorrectionSeconds, c.heliocentricCorrection, kDateTolerance) << c.year;
        EXPECT_NEAR(t.barycentricCorrectionSeconds, c.barycentricCorrection, kDateTolerance) << c.year;
        // The dates, one double each: the tolerance plus astropy's rounding to one.
        const double dateTolerance = (kDateTolerance + 50e-6) / kSecondsPerDayHere;
        EXPECT_NEAR(t.heliocentricJulianDateUtc, c.hjd, dateTolerance) << c.year;
        EXPECT_NEAR(t.julianDateTdb, c.jdTdb, 2e-6 / kSecondsPerDayHere + 1e-9) << c.year;
        EXPECT_NEAR(t.barycentricJulianDateTdb, c.bjd, dateTolerance) << c.year;
        EXPECT_EQ(t.julianDateUtc, UtcJulianDate(utc)) << c.year;
        EXPECT_EQ(t.pastLeapSecondTableExpiry, c.year == 2090) << c.year;
    }
}

TEST(ObservationTimes, PrintNineExactDecimals) {
    DayAndSeconds utc;
    ASSERT_TRUE(UtcFromCalendar(2000, 2, 21, 21, 36, 0.0, &utc));
    ObservationTimes t;
    ASSERT_TRUE(ComputeObservationTimes(utc, 1.549728748282281, 0.129275568067858, &t));
    char text[kJulianDatePartsTextSize];
    FormatJulianDateParts(t.julianDateUtcParts, text, sizeof text);
    EXPECT_STREQ(text, "2451596.400000000");
    FormatJulianDateParts(t.heliocentricJulianDateUtcParts, text, sizeof text);
    EXPECT_STREQ(text, "2451596.402422464");  // astropy: 2451596.4024224631
    FormatJulianDateParts(t.barycentricJulianDateTdbParts, text, sizeof text);
    EXPECT_STREQ(text, "2451596.403146630");  // astropy: 2451596.4031466297
    // TDB - UTC: 32 leap seconds, 32.184 s, and TDB - TT.
    EXPECT_NEAR(t.tdbMinusUtcSeconds, 64.184 + TdbMinusTt(TtFromTai(TaiFromUtc(utc))), 1e-9);

    // A fraction that rounds up to the next day is carried into the whole days.
    ASSERT_TRUE(ComputeObservationTimes(DayAndSeconds{51544, 43199.99999}, 0.0, 0.0, &t));
    FormatJulianDateParts(t.julianDateUtcParts, text, sizeof text);
    EXPECT_STREQ(text, "2451545.000000000");
    EXPECT_EQ(t.julianDateUtcParts.whole, 2451545);
    EXPECT_EQ(t.julianDateUtcParts.billionths, 0);

    // Buffers: cut to their size, nothing written into none.
    char small[8];
    FormatJulianDateParts(JulianDateParts{2451596, 402422464}, small, sizeof small);
    EXPECT_STREQ(small, "2451596");
    char untouched[2] = {'x', 'y'};
    FormatJulianDateParts(JulianDateParts{2451596, 402422464}, untouched, 0);
    EXPECT_EQ(untouched[0], 'x');
    FormatJulianDateParts(JulianDateParts{2451596, 402422464}, untouched, 1);
    EXPECT_EQ(untouched[0], '\0');
}

// A star straight along the Earth's heliocentric position: the correction is the Earth's whole
// distance in light time, and the opposite star's its negative (catches the angles swapped,
// degrees for radians, or the light time's unit).
TEST(ObservationTimes, CorrectionIsTheDistanceAlongTheStar) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> day(41317, 61583);
    for (int i = 0; i < 50; ++i) {
        const DayAndSeconds utc{day(random), 3600.0 * (i % 24)};
        const DayAndSeconds tt = TtFromTai(TaiFromUtc(utc));
        const DayAndSeconds tdb{tt.mjd, tt.seconds + TdbMinusTt(tt)};
        PositionAu h, b;
        EarthPositionsAt(tdb, &h, &b);
        const double r = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
        const double ra = std::atan2(h.y, h.x), dec = std::asin(h.z / r);
        ObservationTimes toward, away;
        ASSERT_TRUE(ComputeObservationTimes(utc, ra, dec, &toward));
        ASSERT_TRUE(ComputeObservationTimes(utc, ra + kPi, -dec, &away));
        EXPECT_NEAR(toward.heliocentricCorrectionSeconds, r * kAuLightSeconds, 1e-9);
        EXPECT_NEAR(away.heliocentricCorrectionSeconds, -r * kAuLightSeconds, 1e-9);
        const double rb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
        EXPECT_LE(toward.barycentricCorrectionSeconds, rb * kAuLightSeconds + 1e-9);
        // The right ascension is taken modulo 2 pi.
        ObservationTimes turned;
        ASSERT_TRUE(ComputeObservationTimes(utc, ra + 2.0 * kPi, dec, &turned));
        EXPECT_NEAR(turned.heliocentricCorrectionSeconds, toward.heliocentricCorrectionSeconds, 1e-9);
    }
}

TEST(ObservationTimes, RefuseWhatTheyCannotDate) {
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    const struct {
        DayAndSeconds utc;
        double ra, dec;
        const char* why;
    } cases[] = {
        {{kObservationTimesFirstMjd - 1, 0.0}, 1.0, 0.5, "before 1800"},
        {{kObservationTimesLastMjd + 1, 0.0}, 1.0, 0.5, "after 2199"},
        {{51544, -0.001}, 1.0, 0.5, "seconds before the day"},
        {{51544, 86400.0}, 1.0, 0.5, "seconds past a day of 86400"},
        {{57753, 86401.0}, 1.0, 0.5, "seconds past a day of 86401"},
        {{51544, nan}, 1.0, 0.5, "seconds not a number"},
        {{51544, 0.0}, nan, 0.5, "right ascension not a number"},
        {{51544, 0.0}, inf, 0.5, "right ascension infinite"},
        {{51544, 0.0}, 1.0, kPi / 2 + 1e-9, "declination above the pole"},
        {{51544, 0.0}, 1.0, -kPi / 2 - 1e-9, "declination below the pole"},
        {{51544, 0.0}, 1.0, nan, "declination not a number"},
    };
    for (const auto& c : cases) {
        ObservationTimes t;
        std::memset(&t, 0x5A, sizeof t);
        ObservationTimes before = t;
        EXPECT_FALSE(ComputeObservationTimes(c.utc, c.ra, c.dec, &t)) << c.why;
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << c.why;
    }
    // The edges themselves are dated: the range's first and last days, the poles, the leap second.
    ObservationTimes t;
    EXPECT_TRUE(ComputeObservationTimes({kObservationTimesFirstMjd, 0.0}, 0.0, kPi / 2, &t));
    EXPECT_TRUE(ComputeObservationTimes({kObservationTimesLastMjd, 86399.999}, 0.0, -kPi / 2, &t));
    EXPECT_TRUE(ComputeObservationTimes({57753, 86400.5}, 0.0, 0.0, &t));
}

}  // namespace
