// Precession of a star's mean place from another equinox to J2000.
//
// Cameras and mount programs often write the telescope's position referred to the equinox of
// the night (EQUINOX 2023.2, "JNow"); the light-time corrections take the direction in the
// J2000/ICRS frame. Over a few decades the difference is a quarter of a degree, some 2 s of
// heliocentric correction, so it is not left out.
//
// Model: IAU 1976 precession (Lieske et al. 1977, A&A 58, 1: the angles zeta, z and theta
// between two arbitrary epochs), the model that defines the FK5 system and that ERFA's
// eraPrec76 gives. Equinoxes are Julian epochs (FITS EQUINOX with RADESYS FK5, or absent
// RADESYS and an equinox of 1984 or later). FK4/B1950 places need the E-terms of aberration and
// the FK4-to-FK5 rotation: they are not handled here and are refused by the callers.
// No platform header.
#pragma once

// The equinoxes accepted: the model is meant for a few centuries around J2000.
constexpr double kFirstPrecessionEquinox = 1800.0;  // Julian epoch, years
constexpr double kLastPrecessionEquinox = 2200.0;

// PrecessToJ2000: the J2000 mean place of a mean place of another equinox.
//   Given: rightAscension and declination in degrees, referred to the mean equator and equinox
//   of the Julian epoch equinox (years, e.g. 2023.2).
//   Returns: true with *rightAscension2000 in [0, 360) and *declination2000 in [-90, 90]
//   (degrees); false, outputs untouched, for an equinox outside kFirstPrecessionEquinox ..
//   kLastPrecessionEquinox or a value that is not a finite number.
bool PrecessToJ2000(double rightAscension, double declination, double equinox, double* rightAscension2000,
                    double* declination2000);
