/*
 * Sums five sine series, one for each power of t from t^0 to t^4, and nests them by Horner's
 * scheme into TDB - TT. The time argument comes from the TT instant through
 * JulianMillenniaFromJ2000. Terms stay in microseconds until a single conversion to seconds at the
 * end. The tables are compile-time constants, so there is no state and no call order.
 */
#include "obstime/TdbMinusTt.h"

#include "obstime/EarthPosition.h"
#include "obstime/PeriodicArguments.h"

#include <cstddef>

namespace {

// One term A sin(f t + phase) of the series, t in Julian millennia of TT from J2000.
struct SineTerm {
    // Amplitudes are kept in microseconds as published, so the conversion to seconds is done once
    // on the total in TdbMinusTt.
    double amplitudeMicroseconds;
    double frequency;  // radians per Julian millennium
    double phase;      // radians
};

// Fairhead and Bretagnon (1990), A&A 229, 240: the largest terms of their series, as published
// (amplitude in microseconds, frequency, phase), in the order of the published table.
constexpr SineTerm kPowerZero[] = {
    {1656.674564, 6283.075849991, 6.240054195}, {22.417471, 5753.384884897, 4.296977442},
    {13.839792, 12566.151699983, 6.196904410},  {4.770086, 529.690965095, 0.444401603},
    {4.676740, 6069.776754553, 4.021195093},    {2.256707, 213.299095438, 5.543113262},
    {1.694205, -3.523118349, 5.025132748},      {1.554905, 77713.771467920, 5.198467090},
    {1.276839, 7860.419392439, 5.988822341},    {1.193379, 5223.693919802, 3.649823730},
    {1.115322, 3930.209696220, 1.422745069},    {0.794185, 11506.769769794, 2.322313077},
    {0.447061, 26.298319800, 3.615796498},      {0.435206, -398.149003408, 4.349338347},
    {0.600309, 1577.343542448, 2.678271909},    {0.496817, 6208.294251424, 5.696701824},
    {0.486306, 5884.926846583, 0.520007179},    {0.432392, 74.781598567, 2.435898309},
    {0.468597, 6244.942814354, 5.866398759},    {0.375510, 5507.553238667, 4.103476804},
    {0.243085, -775.522611324, 3.651837925},    {0.173435, 18849.227549974, 6.153743485},
    {0.230685, 5856.477659115, 4.773852582},    {0.203747, 12036.460734888, 4.333987818},
    {0.143935, -796.298006816, 5.957517795},    {0.159080, 10977.078804699, 1.890075226},
    {0.119979, 38.133035638, 4.551585768},      {0.118971, 5486.777843175, 1.914547226},
    {0.116120, 1059.381930189, 0.873504123},    {0.137927, 11790.629088659, 1.135934669},
};
constexpr SineTerm kPowerOne[] = {
    {102.156724, 6283.075849991, 4.249032005}, {1.706807, 12566.151699983, 4.205904248},
    {0.269668, 213.299095438, 3.400290479},    {0.265919, 529.690965095, 5.836047367},
    {0.210568, -3.523118349, 6.262738348},     {0.077996, 5223.693919802, 4.670344204},
};
// The second term has frequency 0 and phase 4.712388980 (3π/2), whose sine is -1, so it adds a
// constant -0.406495 microseconds times t^2.
constexpr SineTerm kPowerTwo[] = {
    {4.322990, 6283.075849991, 2.642893748},
    {0.406495, 0.0, 4.712388980},
    {0.122605, 12566.151699983, 2.438140634},
};
constexpr SineTerm kPowerThree[] = {{0.143388, 6283.075849991, 1.131453581}};
constexpr SineTerm kPowerFour[] = {{0.003826, 6283.075849991, 5.705257275}};

constexpr double kSecondsPerMicrosecond = 1e-6;

// N is deduced from the array, so a table can gain or lose terms without a separate count to keep
// in step.
template <size_t N>
double SumOf(const SineTerm (&terms)[N], double t) {
    double sum = 0.0;
    for (const SineTerm& term : terms)
        sum += term.amplitudeMicroseconds * PeriodicSine(term.frequency * t + term.phase);
    return sum;
}

}  // namespace

double TdbMinusTt(DayAndSeconds tt) {
    const double t = JulianMillenniaFromJ2000(tt);
    // The nesting computes sum0 + t·sum1 + t²·sum2 + t³·sum3 + t⁴·sum4 without explicit powers. At
    // t = 0.1 (about 2100), the 102.16-microsecond leading term of kPowerOne contributes at most
    // about 10.2 microseconds.
    const double microseconds =
        SumOf(kPowerZero, t) +
        t * (SumOf(kPowerOne, t) +
             t * (SumOf(kPowerTwo, t) + t * (SumOf(kPowerThree, t) + t * SumOf(kPowerFour, t))));
    return microseconds * kSecondsPerMicrosecond;
}
