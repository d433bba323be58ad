// Cosine and sine of the arguments of the periodic series (the planets' VSOP87 terms, TDB - TT).
//
// The series add hundreds of terms A cos(B + C t) per date; the library's cos is the largest
// part of their cost, and it differs in the last place between C runtimes, so that a date's
// ninth decimal could differ between the Windows program and the native tests. These are the
// program's own: the same operations, and so the same bits, in every build, and inlined into
// the series' loops. No platform header.
#pragma once

#include <cmath>
#include <cstdint>

// pi / 2 in three parts, the first two of 33 significant bits, so that q times each is exact for
// |q| < 2^20; their sum is pi / 2 to some 1e-40.
constexpr double kHalfPiHigh = 1.5707963267341256;
constexpr double kHalfPiMiddle = 6.077100506303966e-11;
constexpr double kHalfPiLow = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;
// Largest argument reduced here: 2^19 quarter turns, some 8e5 radians. The series' arguments
// stay below 1e5 over 1800-2200 (t within 0.2 millennia); larger ones go to the library.
constexpr double kLargestReducedArgument = 524288.0 * 1.5707963267948966;

// Taylor coefficients (-1)^k / (2k)! and (-1)^k / (2k+1)!, to r^12 and r^13: on |r| <= pi/4 the
// first terms left out, r^14 / 14! and r^15 / 15!, are below 4e-13 and 3e-14. The series'
// largest periodic amplitude, 0.033 radians, makes that 1.3e-14 radians (2 m at 1 AU).
// Inline variables: one copy in the program, whichever series includes them.
constexpr int32_t kTaylorTerms = 7;
inline constexpr double kCosineTaylor[kTaylorTerms] = {
    1.0, -1.0 / 2.0, 1.0 / 24.0, -1.0 / 720.0, 1.0 / 40320.0, -1.0 / 3628800.0, 1.0 / 479001600.0};
inline constexpr double kSineTaylor[kTaylorTerms] = {
    1.0, -1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0, -1.0 / 39916800.0, 1.0 / 6227020800.0};

// PeriodicCosineAndSine: cos x and sin x.
//   Given: x in radians, finite; cosine and sine, where to write them.
//   Writes: both, each to within some 4e-13 (plus 1e-16 |x| / 1e5 from the reduction).
//   Notes: x is reduced by the nearest multiple q of pi / 2 to r, |r| <= pi / 4, whose cos and
//   sin are Taylor polynomials; the quadrant q mod 4 gives the signs and which is which.
//   Arguments beyond kLargestReducedArgument (dates far outside the series' span) go to the
//   library's cos and sin.
inline void PeriodicCosineAndSine(double x, double* cosine, double* sine) {
    if (!(std::fabs(x) <= kLargestReducedArgument)) {
        *cosine = std::cos(x);
        *sine = std::sin(x);
        return;
    }
    const int64_t q = int64_t(x * kTwoOverPi + (x >= 0.0 ? 0.5 : -0.5));
    const double qd = double(q);
    const double r = ((x - qd * kHalfPiHigh) - qd * kHalfPiMiddle) - qd * kHalfPiLow;
    const double r2 = r * r;
    double c = kCosineTaylor[kTaylorTerms - 1], s = kSineTaylor[kTaylorTerms - 1];
    for (int32_t k = kTaylorTerms - 2; k >= 0; --k) {
        c = c * r2 + kCosineTaylor[k];
        s = s * r2 + kSineTaylor[k];
    }
    s *= r;
    // cos(r + q pi/2) and sin(r + q pi/2) for q = 0, 1, 2, 3.
    switch (q & 3) {
        case 0:
            *cosine = c, *sine = s;
            break;
        case 1:
            *cosine = -s, *sine = c;
            break;
        case 2:
            *cosine = -c, *sine = -s;
            break;
        default:
            *cosine = s, *sine = -c;
            break;
    }
}

inline double PeriodicSine(double x) {
    double c, s;
    PeriodicCosineAndSine(x, &c, &s);
    return s;
}
