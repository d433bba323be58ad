// Where the Earth is: its heliocentric and barycentric positions at an instant of TDB.
//
// The heliocentric and barycentric Julian dates add the light time along the Earth's position
// towards the star (obstime/ObservationTimes.h). The Earth's and the planets' heliocentric
// positions come from VSOP87 (version B, truncated: obstime/PlanetSeries.cpp), the solar
// system's barycentre from the planets' positions and masses. The positions are referred to the
// axes of the ICRS, those of star catalogues, so that a dot product with a star's direction
// needs no further rotation.
// No platform header; the same bytes in every build.
#pragma once

#include "obstime/TimeScales.h"

// A position in astronomical units, ICRS axes (x to the equinox, z to the north pole).
struct PositionAu {
    double x, y, z;
};

// EarthPositionsAt: the positions of the Earth's centre at an instant.
//   Given: tdb, the instant in TDB (its day and the seconds into it); heliocentric and
//   barycentric, either of which may be null: the planets are evaluated only when barycentric
//   is asked for.
//   Writes: *heliocentric, the Earth's centre from the Sun's centre; *barycentric, the Earth's
//   centre from the solar system's barycentre. AU, ICRS axes.
//   Notes:
//   1. VSOP87 is referred to the dynamical ecliptic and equinox of J2000; its published rotation
//      to the equator of J2000 (Bretagnon and Francou's, to the FK5) is applied. The IAU 2000
//      frame bias (some 23 milliarcseconds) is not: VSOP87 was fitted to the DE200 ephemeris,
//      whose axes that rotation takes to within some 20 mas of the ICRS, and against DE405
//      (ICRS axes, the reference of ERFA's eraEpv00 and of astropy) adding the bias makes the
//      Earth's heliocentric position worse (largest difference 1900-2100: 28 km without, 42
//      km with).
//   2. The barycentre: the Sun, the eight planets of VSOP87 and Pluto (from mean Keplerian
//      elements: its pull on the Sun is 0.15 ms of light time at most, its position matters
//      little), weighted by the DE405 mass ratios; the Earth's mass is the Earth's and the
//      Moon's, placed at the Earth's centre (at most 14 m off).
//   3. Against ERFA's eraEpv00 (DE405) over 1900-2100: the heliocentric position within some
//      35 km, the barycentric one within some 40 km (0.12 and 0.13 ms of light time; see
//      bench/ObservationAccuracy.cpp for the figures measured).
void EarthPositionsAt(DayAndSeconds tdb, PositionAu* heliocentric, PositionAu* barycentric);

constexpr double kJ2000Mjd = 51544.5;  // JD 2451545.0, 2000 January 1, 12h TDB
constexpr double kDaysPerJulianMillennium = 365250.0;

// JulianMillenniaFromJ2000: t of the series, (JD - 2451545.0) / 365250, of an instant of TDB.
inline double JulianMillenniaFromJ2000(DayAndSeconds tdb) {
    // The day count first, exactly, then the fraction: t keeps the seconds' precision.
    return ((double(tdb.mjd) - kJ2000Mjd) + tdb.seconds / kSecondsPerDay) / kDaysPerJulianMillennium;
}
