#include "obstime/EarthPosition.h"

#include "astro/AngleUnits.h"
#include "obstime/PeriodicArguments.h"
#include "obstime/PlanetSeries.h"

#include <cmath>
#include <cstdint>

namespace {

// Sun / planet mass ratios of DE405, adopted in the IAU 2009 system of astronomical constants:
// each planet with its satellites, the Earth with the Moon. In the order of kVsop87Planets.
constexpr double kSunPlanetMassRatios[kVsop87PlanetCount] = {
    6023600.0,  // Mercury
    408523.71,  // Venus
    328900.56,  // Earth and Moon
    3098708.0,  // Mars
    1047.3486,  // Jupiter
    3497.898,   // Saturn
    22902.98,   // Uranus
    19412.24,   // Neptune
};
constexpr double kSunPlutoMassRatio = 135200000.0;  // Pluto and Charon, DE405

// VSOP87's dynamical ecliptic and equinox of J2000 to the equator of J2000 (FK5), the rotation
// published with VSOP87 (Bretagnon and Francou): row by row, equatorial = M * ecliptic.
constexpr double kEclipticToEquator[3][3] = {
    {1.0, 0.000000440360, -0.000000190919},
    {-0.000000479966, 0.917482137087, -0.397776982902},
    {0.0, 0.397776982902, 0.917482137087},
};

// Pluto, which VSOP87 lacks: mean Keplerian elements referred to the ecliptic and equinox of
// J2000, their value at J2000 and their rate per Julian century, from E. M. Standish's
// "Keplerian Elements for Approximate Positions of the Major Planets" (JPL), the table for
// 1800-2050. Good to some 1e-4 of Pluto's distance over that span and not much worse to 2200;
// Pluto's share of the barycentre (a 1.35e8th of its distance) makes an error of 0.1 AU one of
// 110 m.
struct MeanElement {
    double atJ2000, perCentury;
};
constexpr MeanElement kPlutoSemiMajorAxisAu = {39.48211675, -0.00031596};
constexpr MeanElement kPlutoEccentricity = {0.24882730, 0.00005170};
constexpr MeanElement kPlutoInclinationDegrees = {17.14001206, 0.00004818};
constexpr MeanElement kPlutoMeanLongitudeDegrees = {238.92903833, 145.20780515};
constexpr MeanElement kPlutoPerihelionLongitudeDegrees = {224.06891629, -0.04062942};
constexpr MeanElement kPlutoNodeLongitudeDegrees = {110.30393684, -0.01183482};
constexpr int32_t kKeplerIterations = 6;  // Newton's steps from E = M; e = 0.25 converges in 4
constexpr double kCenturiesPerMillennium = 10.0;

// A planet's heliocentric position, rectangular, on VSOP87's ecliptic axes (AU).
PositionAu PlanetEcliptic(const Vsop87Planet& planet, double t) {
    // The cosine and sine of each distinct C t, once.
    double cosines[kVsop87MaxFrequencies], sines[kVsop87MaxFrequencies];
    for (int32_t i = 0; i < planet.frequencyCount; ++i) {
        PeriodicCosineAndSine(planet.frequencies[i] * t, &cosines[i], &sines[i]);
    }
    // L, B and R: each the sum over k of t^k times its series' sum, by Horner from the highest k.
    double coordinates[kVsop87CoordinateCount];
    const Vsop87Term* term = planet.terms;
    const uint16_t* frequency = planet.frequencyOfTerm;
    for (int32_t coordinate = 0; coordinate < kVsop87CoordinateCount; ++coordinate) {
        double sums[kVsop87PowerCount];
        for (int32_t k = 0; k < kVsop87PowerCount; ++k) {
            double sum = 0.0;
            for (int32_t n = planet.termCounts[coordinate][k]; n > 0; --n, ++term, ++frequency) {
                sum +=
                    term->cosineCoefficient * cosines[*frequency] + term->sineCoefficient * sines[*frequency];
            }
            sums[k] = sum;
        }
        double value = 0.0;
        for (int32_t k = kVsop87PowerCount - 1; k >= 0; --k) value = value * t + sums[k];
        coordinates[coordinate] = value;
    }
    const double longitude = coordinates[0], latitude = coordinates[1], radius = coordinates[2];
    double cosLongitude, sinLongitude, cosLatitude, sinLatitude;
    PeriodicCosineAndSine(longitude, &cosLongitude, &sinLongitude);
    PeriodicCosineAndSine(latitude, &cosLatitude, &sinLatitude);
    return PositionAu{radius * cosLatitude * cosLongitude, radius * cosLatitude * sinLongitude,
                      radius * sinLatitude};
}

double ElementAt(MeanElement element, double centuries) {
    return element.atJ2000 + element.perCentury * centuries;
}

// Pluto's heliocentric position on the ecliptic axes of J2000 (AU) from its mean elements.
PositionAu PlutoEcliptic(double t) {
    const double centuries = t * kCenturiesPerMillennium;
    const double a = ElementAt(kPlutoSemiMajorAxisAu, centuries);
    const double e = ElementAt(kPlutoEccentricity, centuries);
    const double inclination = ElementAt(kPlutoInclinationDegrees, centuries) * kRadiansPerDegree;
    const double meanLongitude = ElementAt(kPlutoMeanLongitudeDegrees, centuries) * kRadiansPerDegree;
    const double perihelion = ElementAt(kPlutoPerihelionLongitudeDegrees, centuries) * kRadiansPerDegree;
    const double node = ElementAt(kPlutoNodeLongitudeDegrees, centuries) * kRadiansPerDegree;
    const double meanAnomaly = std::remainder(meanLongitude - perihelion, 2.0 * kPi);
    // Kepler's equation E - e sin E = M by Newton's method.
    double eccentricAnomaly = meanAnomaly;
    for (int32_t i = 0; i < kKeplerIterations; ++i) {
        eccentricAnomaly -= (eccentricAnomaly - e * std::sin(eccentricAnomaly) - meanAnomaly) /
                            (1.0 - e * std::cos(eccentricAnomaly));
    }
    // In the orbit's plane, x towards the perihelion.
    const double xOrbit = a * (std::cos(eccentricAnomaly) - e);
    const double yOrbit = a * std::sqrt(1.0 - e * e) * std::sin(eccentricAnomaly);
    // Rotate by the argument of perihelion, the inclination and the node's longitude.
    const double argument = perihelion - node;
    const double cw = std::cos(argument), sw = std::sin(argument);
    const double cn = std::cos(node), sn = std::sin(node);
    const double ci = std::cos(inclination), si = std::sin(inclination);
    return PositionAu{(cw * cn - sw * sn * ci) * xOrbit + (-sw * cn - cw * sn * ci) * yOrbit,
                      (cw * sn + sw * cn * ci) * xOrbit + (-sw * sn + cw * cn * ci) * yOrbit,
                      sw * si * xOrbit + cw * si * yOrbit};
}

PositionAu ToEquator(PositionAu v) {
    const double(&m)[3][3] = kEclipticToEquator;
    return PositionAu{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                      m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                      m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

}  // namespace

void EarthPositionsAt(DayAndSeconds tdb, PositionAu* heliocentric, PositionAu* barycentric) {
    const double t = JulianMillenniaFromJ2000(tdb);
    const PositionAu earth = PlanetEcliptic(kVsop87Planets[kEarth], t);
    if (heliocentric) *heliocentric = ToEquator(earth);
    if (!barycentric) return;
    // The barycentre from the Sun: sum of m_i r_i over the sum of the masses, the Sun's r being
    // 0; the Earth from the barycentre is then r_earth minus that.
    double weighted[3] = {0.0, 0.0, 0.0};
    double massSum = 1.0;  // in Sun masses
    for (int32_t i = 0; i < kVsop87PlanetCount; ++i) {
        const PositionAu r = i == kEarth ? earth : PlanetEcliptic(kVsop87Planets[i], t);
        const double mass = 1.0 / kSunPlanetMassRatios[i];
        weighted[0] += mass * r.x;
        weighted[1] += mass * r.y;
        weighted[2] += mass * r.z;
        massSum += mass;
    }
    const PositionAu pluto = PlutoEcliptic(t);
    const double plutoMass = 1.0 / kSunPlutoMassRatio;
    weighted[0] += plutoMass * pluto.x;
    weighted[1] += plutoMass * pluto.y;
    weighted[2] += plutoMass * pluto.z;
    massSum += plutoMass;
    const PositionAu fromBarycentre{earth.x - weighted[0] / massSum, earth.y - weighted[1] / massSum,
                                    earth.z - weighted[2] / massSum};
    *barycentric = ToEquator(fromBarycentre);
}
