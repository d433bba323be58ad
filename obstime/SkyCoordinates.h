// Right ascension and declination read as observers and FITS headers write them.
//
// The HJD and BJD of an observation need the star's direction; the user types it in the dialog
// or on the command line, or it comes from the FITS header's RA/DEC or OBJCTRA/OBJCTDEC. Each
// reader accepts the forms in use and refuses everything else with a reason: a value it cannot
// read is never taken as 0, which would give a light time for the wrong point of the sky.
// No platform header; the texts are code page 1252.
#pragma once

#include <cstddef>

#include "astro/AngleUnits.h"

// Why a coordinate text was refused.
enum class CoordinateError {
    kNone,
    kEmpty,                     // nothing but blanks
    kUnreadable,                // not one of the accepted forms
    kRightAscensionOutOfRange,  // below 0, or 24 h (360 degrees) or more
    kDeclinationOutOfRange,     // beyond -90 or +90 degrees
    kMinutesOutOfRange,         // minutes of 60 or more
    kSecondsOutOfRange,         // seconds of 60 or more
};

// ReadRightAscension: a right ascension in degrees from a text.
//   Given: text of length bytes (no terminating NUL needed). Accepted, with blanks around:
//   - sexagesimal hours, minutes, seconds: "05:55:10.3", "05 55 10.3", "5h55m10.3s" (the final
//     "s" optional; upper-case letters too);
//   - decimal hours followed by "h": "5.9195h";
//   - plain decimal degrees, as a FITS RA holds them: "88.7929".
//   Hours and minutes are whole numbers, the last field may have a fraction; the decimal mark is
//   "." or ",". A leading "+" is allowed, a "-" is out of range.
//   Returns: true with *degrees in [0, 360); false with *error set (and *degrees untouched).
bool ReadRightAscension(const char* text, size_t length, double* degrees, CoordinateError* error);

// ReadDeclination: a declination in degrees from a text.
//   Given: text of length bytes. Accepted, with blanks around and an optional sign:
//   - sexagesimal degrees, minutes, seconds: "+07:24:25", "-00 30 00", "+7d24m25s",
//     "+7\xB0" "24'25\"" (the final unit optional);
//   - plain decimal degrees: "+7.4069".
//   Notes:
//   1. The sign belongs to the whole angle and is read from the text, not from the degrees'
//      value: "-00 30 00" is -0.5 degree.
//   Returns: true with *degrees in [-90, +90]; false with *error set.
bool ReadDeclination(const char* text, size_t length, double* degrees, CoordinateError* error);

// The ranges the readers above accept, in degrees.
constexpr double kQuarterCircleDegrees = 90.0;

// IsRightAscensionDegrees / IsDeclinationDegrees: whether a number read elsewhere (a FITS
// header's numeric RA and DEC) is within the range the readers above accept.
inline bool IsRightAscensionDegrees(double degrees) { return degrees >= 0.0 && degrees < kFullCircleDegrees; }
inline bool IsDeclinationDegrees(double degrees) {
    return degrees >= -kQuarterCircleDegrees && degrees <= kQuarterCircleDegrees;
}

// CoordinateErrorText: the reason for a refusal, as a French phrase (code page 1252) for the
// dialog and the command line, e.g. "les minutes doivent \xEAtre inf\xE9rieures \xE0 60".
// Returns the empty text for kNone.
const char* CoordinateErrorText(CoordinateError error);
