// Reading the observer's longitude for the sidereal time: "2:20:14E", "71.1W".
//
// East-positive and West-positive conventions both live among observers, so vesparo-temps takes
// no bare sign: the side is written out after the value, E (Est) or W / O (Ouest). No platform
// header.
#pragma once

// ReadLongitude: a longitude "D[.d]", "D:M[.m]" or "D:M:S[.s]" followed by its side.
//   Given: text, NUL-terminated; degrees 0 to 180, minutes and seconds below 60; the side one of
//   E, W, O (either case).
//   Returns: true with *westDegrees set, positive to the West and negative to the East (the
//   conversion dialog's LongitudeFromDms convention); false with *reason (French, code page
//   1252) for a text without side, with a sign, or with a value out of range.
bool ReadLongitude(const char* text, double* westDegrees, const char** reason);
