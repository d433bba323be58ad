// Precession to J2000. References: python3-erfa, eraPrec76 angles applied as R3(-z) R2(theta)
// R3(-zeta) (eraRz, eraRy, eraRxp, eraC2s); within 1e-9 degree (4 microarcseconds).
#include "obstime/Precession.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each case gives a position in degrees and its equinox, passes them to PrecessToJ2000, and
// requires both J2000 results within 1e-9 degree. The cases cover a wrap across 0h, both poles,
// the two equinoxes at the ends of the accepted range, and equinox 2000, where the position must
// come back unchanged.
TEST(Precession, MatchesErfaIau1976) {
    struct {
        double ra, dec, equinox, ra2000, dec2000;
    } const cases[] = {
        {88.7929, 7.4069, 2023.2, 88.478850585300, 7.403825169900},
        {39.3582, 69.6382, 2023.2, 38.842037217883, 69.537965668021},
        {0.0, 0.0, 2026.0, 359.666852675160, -0.144746959677},  // across 0h
        {359.99, -0.5, 2025.0, 359.669663417938, -0.639180054363},
        {10.68, 41.27, 1950.0, 11.367464587714, 41.543267652717},
        {280.0, 89.9, 2100.0, 349.586861524513, 89.418680398182},  // near the poles
        {120.0, -89.95, 1900.0, 5.269052424001, -89.466883955509},
        {201.365, -43.019, 2000.0, 201.365, -43.019},  // J2000 itself: unchanged
        {45.0, 30.0, kFirstPrecessionEquinox, 48.034867766952, 30.766528901345},
        {300.0, -20.0, kLastPrecessionEquinox, 297.074881607446, -20.531695654007},
    };
    for (const auto& c : cases) {
        // The outputs start at -1, a value no expected result holds.
        double ra = -1, dec = -1;
        ASSERT_TRUE(PrecessToJ2000(c.ra, c.dec, c.equinox, &ra, &dec)) << c.equinox;
        EXPECT_NEAR(ra, c.ra2000, 1e-9) << c.ra << " " << c.dec << " " << c.equinox;
        EXPECT_NEAR(dec, c.dec2000, 1e-9) << c.ra << " " << c.dec << " " << c.equinox;
    }
}

TEST(Precession, RefusesEquinoxesOutsideTheModelAndNonNumbers) {
    double ra = -1, dec = -1;
    // These are equinoxes just past each end of the model's range, NaN, infinity and a negative
    // year, and each must be refused.
    for (double equinox : {1799.9, 2200.1, double(NAN), double(INFINITY), -2000.0}) {
        EXPECT_FALSE(PrecessToJ2000(10.0, 10.0, equinox, &ra, &dec)) << equinox;
    }
    EXPECT_FALSE(PrecessToJ2000(double(NAN), 10.0, 2020.0, &ra, &dec));
    EXPECT_FALSE(PrecessToJ2000(10.0, double(INFINITY), 2020.0, &ra, &dec));
    // After every refusal the outputs still hold -1, so a refused call must leave ra and dec
    // untouched.
    EXPECT_EQ(ra, -1);
    EXPECT_EQ(dec, -1);
}

}  // namespace
