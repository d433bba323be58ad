#include "astro/SiderealTime.h"

#include "astro/AngleUnits.h"
#include "astro/CalendarText.h"
#include "astro/NumberText.h"
#include "astro/TimeUnits.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Sidereal time: epoch JJ 2415020 (1900 January 0.5), days per Julian century, the Greenwich
// mean sidereal time at 0h UT as a polynomial in centuries T (revolutions), and the sidereal
// hours elapsed in one solar day.
constexpr double kSiderealEpochJulianDay = 2415020;
constexpr double kDaysPerJulianCentury = 36525;
constexpr double kGmstAtEpoch = 0.276919398;            // revolutions
constexpr double kGmstPerCentury = 100.0021359;         // revolutions per century
constexpr double kGmstPerCenturySquared = 0.000001075;  // revolutions per century squared
constexpr double kSiderealHoursPerDay = 24.065709792;

// The double nearest to 10^n for n >= 0: exact up to 10^22, read correctly rounded beyond, and
// infinity past the double range.
double PowerOfTen(size_t n) {
    if (n > 400) return HUGE_VAL;
    char text[8] = "1e";
    FormatInt32(int32_t(n), text + 2, sizeof text - 2);
    return ReadDecimalNumber(text);
}

}  // namespace

void FractionDigitsToHms(const char* digits, char* out, size_t size) {
    const char* text = digits != nullptr ? digits : "";
    const double x = ReadDecimalNumber(text);
    const size_t n = std::strlen(text);
    const double fraction = n == 0 ? 0.0 : x / PowerOfTen(n);
    double hours = fraction * kHoursPerDay;
    // Digits alone stand for a fraction below one day; when reading them rounds up to a whole
    // day (nineteen nines and more), that is the day's start, as FormatHms writes a time of day
    // rounding up to 24h.
    if (hours >= kHoursPerDay && std::strspn(text, "0123456789") == n) hours = 0;
    FormatHms(hours, out, size);
}

double LongitudeFromDms(const char* degrees, const char* minutes, const char* seconds, bool east) {
    const double d = ReadInteger(degrees);
    const double m = ReadInteger(minutes);
    const double s = ReadInteger(seconds);
    const double longitude = d + m / kMinutesPerDegree + s / kSecondsPerDegree;
    return east ? -longitude : longitude;
}

void LocalSiderealTimeText(double julianDay, double decimalDay, double longitude, char* out, size_t size) {
    // 1. Julian day of 0h UT of the date, and the time of day (days).
    const double dayFraction = decimalDay - TruncateToInt32(decimalDay);
    const double jd0 = julianDay - dayFraction;
    // 2-3. Greenwich mean sidereal time at 0h UT, in revolutions.
    const double t = (jd0 - kSiderealEpochJulianDay) / kDaysPerJulianCentury;
    const double theta0 = kGmstAtEpoch + t * (kGmstPerCentury + t * kGmstPerCenturySquared);
    // 4. Local sidereal time in hours: elapsed sidereal time, Greenwich at 0h, longitude.
    double h = dayFraction * kSiderealHoursPerDay + kHoursPerDay * (theta0 - TruncateToInt32(theta0)) -
               longitude / kDegreesPerHour;
    // 5. Into [0, 24). fmod is exact, so for values within one day of the range this is the same
    //    as adding or subtracting 24 once; it also bounds the work for far-off values.
    if (h < 0 || h >= kHoursPerDay) {
        h = std::fmod(h, kHoursPerDay);
        if (h < 0) h += kHoursPerDay;
        if (h >= kHoursPerDay) h -= kHoursPerDay;  // a tiny negative value rounded up to 24
    }
    FormatHms(h, out, size);
}
