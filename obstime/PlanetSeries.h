// The planets' heliocentric coordinates as VSOP87 (version B) series, truncated for the program.
//
// obstime/EarthPosition.cpp evaluates them for the Earth's heliocentric position and, with the
// planets' masses, for the Sun's offset from the solar system's barycentre. The coefficients are
// generated into PlanetSeries.cpp by scripts/make_planet_series.py, which states their source,
// the truncation and what it costs against the full series. Nothing is read at run time.
// No platform header; the same bytes in every build.
#pragma once

#include <cstdint>

// The coefficients sit in a section of their own, so that the size report of the executable can
// count them apart from the code (bench/exe-sizes.py), as it counts the icon images.
#define VESPARO_EPHEMERIS_DATA __attribute__((section(".ephem")))

// One term A cos(B + C t) of a series, t in Julian millennia of TDB from J2000 (JD 2451545.0),
// written as (A cos B) cos(C t) + (-A sin B) sin(C t): terms of one planet share their
// frequencies C, whose cosine and sine are then computed once per date.
struct Vsop87Term {
    double cosineCoefficient;  // A cos B: radians for L and B, AU for R
    double sineCoefficient;    // -A sin B
};

constexpr int32_t kVsop87CoordinateCount = 3;   // L, B, R
constexpr int32_t kVsop87PowerCount = 6;        // series of t^0 to t^5
constexpr int32_t kVsop87MaxFrequencies = 512;  // distinct frequencies of one planet, at most

// One planet: its distinct frequencies C (radians per Julian millennium); its terms, the series
// of L t^0, L t^1, ..., L t^5, then B's, then R's, one after the other, and for each term the
// index of its frequency; termCounts[coordinate][power] says how many terms each series holds (0
// for a series truncated away).
struct Vsop87Planet {
    const double* frequencies;
    uint16_t frequencyCount;
    const Vsop87Term* terms;
    const uint16_t* frequencyOfTerm;
    uint16_t termCounts[kVsop87CoordinateCount][kVsop87PowerCount];
};

// The planets in order from the Sun; the index of each in kVsop87Planets.
enum Vsop87PlanetIndex : int32_t {
    kMercury,
    kVenus,
    kEarth,
    kMars,
    kJupiter,
    kSaturn,
    kUranus,
    kNeptune,
    kVsop87PlanetCount
};

extern const Vsop87Planet kVsop87Planets[kVsop87PlanetCount];
