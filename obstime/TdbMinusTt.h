// TDB - TT at the Earth's centre: the periodic difference of the barycentric and terrestrial
// time scales, 1.7 ms at most, a yearly wave from the eccentricity of the Earth's orbit.
//
// The barycentric Julian date is counted in TDB (obstime/ObservationTimes.h) and the planetary
// series are evaluated at TDB instants: TT = TAI + 32.184 s comes from the time scales
// (obstime/TimeScales.h), and this the rest.
// No platform header; the same bytes in every build.
#pragma once

#include "obstime/TimeScales.h"

// TdbMinusTt: TDB - TT in seconds for an observer at the Earth's centre.
//   Given: tt, the instant in TT (TDB differs from it by less than 2 ms, which changes the
//   result by less than 1e-12 s).
//   Returns: the seconds to add to TT for TDB.
//   Notes:
//   1. The series of Fairhead and Bretagnon (1990, A&A 229, 240), its largest terms: 30 of the
//      474 terms in t^0 (down to 0.12 microseconds), 6 of the 205 in t^1, 3 of 85 in t^2, the first
//      ones in t^3 and t^4 (t in Julian millennia from J2000). Against the full series (ERFA's
//      eraDtdb with the observer at the geocentre) over 1800-2200: within 1 microsecond.
//   2. The observer's own terms (some 2 microseconds on the Earth's surface, the dot product of its
//      position with the Earth's velocity) are left out: the observer is the Earth's centre.
double TdbMinusTt(DayAndSeconds tt);
