#include "obstime/Precession.h"

#include "astro/AngleUnits.h"

#include <cmath>

namespace {

constexpr double kRadiansPerArcsecond = kPi / (180.0 * 3600.0);
constexpr double kJ2000Epoch = 2000.0;      // Julian epoch, years
constexpr double kYearsPerCentury = 100.0;  // Julian years of 365.25 days

// The IAU 1976 precession angles from the mean equator and equinox of the Julian epoch `from`
// to those of `to` (Lieske et al. 1977, table 5), in radians.
void Lieske1976Angles(double from, double to, double* zeta, double* z, double* theta) {
    const double T = (from - kJ2000Epoch) / kYearsPerCentury;  // start, centuries from J2000
    const double t = (to - from) / kYearsPerCentury;           // interval, centuries
    const double rate = 2306.2181 + (1.39656 - 0.000139 * T) * T;
    const double w = rate * t;
    *zeta = (w + ((0.30188 - 0.000344 * T) + 0.017998 * t) * t * t) * kRadiansPerArcsecond;
    *z = (w + ((1.09468 + 0.000066 * T) + 0.018203 * t) * t * t) * kRadiansPerArcsecond;
    *theta = ((2004.3109 + (-0.85330 - 0.000217 * T) * T) * t +
              ((-0.42665 - 0.000217 * T) - 0.041833 * t) * t * t) *
             kRadiansPerArcsecond;
}

}  // namespace

bool PrecessToJ2000(double rightAscension, double declination, double equinox, double* rightAscension2000,
                    double* declination2000) {
    if (!(equinox >= kFirstPrecessionEquinox && equinox <= kLastPrecessionEquinox)) return false;
    if (!std::isfinite(rightAscension) || !std::isfinite(declination)) return false;
    double zeta = 0.0, z = 0.0, theta = 0.0;
    Lieske1976Angles(equinox, kJ2000Epoch, &zeta, &z, &theta);
    // The rotation R3(-z) R2(theta) R3(-zeta) applied to the direction, written out.
    const double alpha = rightAscension * kRadiansPerDegree + zeta;
    const double delta = declination * kRadiansPerDegree;
    const double a = std::cos(delta) * std::sin(alpha);
    const double b = std::cos(theta) * std::cos(delta) * std::cos(alpha) - std::sin(theta) * std::sin(delta);
    const double c = std::sin(theta) * std::cos(delta) * std::cos(alpha) + std::cos(theta) * std::sin(delta);
    double ra = (std::atan2(a, b) + z) / kRadiansPerDegree;
    ra = std::fmod(ra, kFullCircleDegrees);
    if (ra < 0.0) ra += kFullCircleDegrees;
    if (ra >= kFullCircleDegrees) ra = 0.0;  // -tiny + 360 rounded up
    *rightAscension2000 = ra;
    // atan2 keeps the precision near the poles that asin(c) would lose.
    double dec = std::atan2(c, std::sqrt(a * a + b * b)) / kRadiansPerDegree;
    if (dec > 90.0) dec = 90.0;
    if (dec < -90.0) dec = -90.0;
    *declination2000 = dec;
    return true;
}
