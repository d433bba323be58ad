// The dates an observer reports for one instant: JD (UTC), HJD (UTC) and BJD (TDB).
//
// The command line and the dialog hand in the middle of an exposure (UTC) and the star's
// direction, and show what comes back. Timings of eclipsing binaries, transits and pulsating
// stars are published as heliocentric Julian dates in UTC or, today, as barycentric Julian dates
// in TDB; mixing the two, or the two time scales, costs up to a couple of minutes.
//   HJD_UTC = JD_UTC + (r_earth/sun . n) / c
//   BJD_TDB = JD_TDB + (r_earth/barycentre . n) / c
// with n the unit vector towards the star (ICRS), the Earth's positions (ICRS axes) taken at the
// instant's TDB (obstime/EarthPosition.h). The observer is the Earth's centre (say so
// wherever a result is shown): the observer's offset from it is at most 21 ms of light time.
// Only the geometric (Roemer) delay is applied, as astropy's Time.light_travel_time applies it:
// the Shapiro delay (at most some 0.1 ms near the Sun's limb, far less elsewhere) and the
// Einstein delay (the difference of TDB and the observer's proper time, already in TDB - TT) are
// left out.
// No platform header; the same bytes in every build.
#pragma once

#include <cstddef>
#include <cstdint>

#include "obstime/TimeScales.h"

// A Julian date rounded to nine decimals (86.4 microseconds), held as two integers so that it
// prints exactly: "%ld.%09ld" of whole and billionths. The rounding is done on the sum of the
// date's exact parts, never on one double, whose resolution near JD 2.45 million is 40 microseconds.
struct JulianDateParts {
    int32_t whole;       // the Julian date's integer part
    int32_t billionths;  // its fraction in units of 1e-9 day, [0, kBillionthsPerDay)
};
constexpr int32_t kBillionthsPerDay = 1000000000;
constexpr int kJulianDatePartsDecimals = 9;  // the billionths' digits

// Text size of FormatJulianDateParts: "2451596.402422464" and its NUL, with room to spare.
constexpr size_t kJulianDatePartsTextSize = 24;

// The first and last UTC days the program computes these dates for: 1800 January 1 and 2199
// December 31. The planetary series are truncated for 1900-2100, and hold well within 1 ms over
// this range; outside it, no date is given.
constexpr int32_t kObservationTimesFirstMjd = -21504;
constexpr int32_t kObservationTimesLastMjd = 124592;

struct ObservationTimes {
    // The dates, each as one double (for arithmetic and comparisons) and as parts (for text).
    double julianDateUtc;              // JD (UTC): stretched days on a leap-second day
    double heliocentricJulianDateUtc;  // HJD (UTC)
    double julianDateTdb;              // JD (TDB) of the same instant
    double barycentricJulianDateTdb;   // BJD (TDB)
    JulianDateParts julianDateUtcParts;
    JulianDateParts heliocentricJulianDateUtcParts;
    JulianDateParts julianDateTdbParts;
    JulianDateParts barycentricJulianDateTdbParts;
    // The corrections applied, in seconds: HJD_UTC - JD_UTC and BJD_TDB - JD_TDB.
    double heliocentricCorrectionSeconds;
    double barycentricCorrectionSeconds;
    // TDB - UTC at the instant, in seconds (TAI - UTC + 32.184 s + TDB - TT).
    double tdbMinusUtcSeconds;
    // True when the instant is past the expiry of the leap-second table the program was built
    // with: a leap second announced since then would be missing, and every date above could be
    // one second off. Shown beside the dates wherever they are shown.
    bool pastLeapSecondTableExpiry;
};

// ComputeObservationTimes: JD (UTC), HJD (UTC) and BJD (TDB) of an instant, for one star.
//   Given: utc, the instant (the middle of the exposure, e.g. AddElapsedSeconds(start, length /
//   2)); rightAscension and declination of the star in radians, ICRS (J2000 coordinates are
//   within a few milliseconds of arc of it, far below what matters here).
//   Returns: true with *times set; false, *times untouched, when utc is outside
//   [kObservationTimesFirstMjd, kObservationTimesLastMjd] or its seconds are outside its day,
//   when the declination is outside [-pi/2, pi/2] or either angle is not finite (the right
//   ascension may be any finite angle: it is taken modulo 2 pi).
//   Notes:
//   1. Against astropy (Time.light_travel_time, builtin ephemeris, geocentric observer): HJD
//      and BJD within 0.13 ms over 1900-2100 (bench/ObservationAccuracy.cpp measures it).
//   2. 2000-02-21 21:36:00 UTC, RA 5h55m10.3s, Dec +7d24'25" gives HJD_UTC 2451596.402422464
//      and BJD_TDB 2451596.403146630 (astropy: 2451596.4024224631 and 2451596.4031466292, both
//      0.04 ms earlier).
//   3. On a UTC day that ends with a leap second, JD (UTC) counts the day's 86,401 s as one day,
//      as ERFA and astropy do; HJD (UTC) adds the correction to that JD.
bool ComputeObservationTimes(DayAndSeconds utc, double rightAscension, double declination,
                             ObservationTimes* times);

// FormatJulianDateParts: "whole.billionths", nine decimals, e.g. "2451596.402422464".
//   Given: parts, any (written as printf("%ld.%09ld") writes them, out-of-range billionths
//   included); out, a buffer of size bytes (kJulianDatePartsTextSize).
//   Writes: the text, cut to the buffer (the empty text when size is 1; nothing when 0).
void FormatJulianDateParts(JulianDateParts parts, char* out, size_t size);
