// The star's coordinates as the command line takes them, in radians.
//
// RA: sexagesimal ("05:55:10.3", "05 55 10.3", "5h55m10.3s") or a number with "h" is hours; a
// plain number is degrees, as the FITS keyword RA holds them. Dec: degrees either way
// ("+07:24:25", "-00:30:00", "7.40694"). The reading is the observation-times core's; this is its
// command-line face, which gives the reasons in the messages' words. No platform header.
#pragma once

// ReadStarRightAscension / ReadStarDeclination: the angle in radians, or false with *reason
// (French, code page 1252): out of range, minutes or seconds of 60 or more, or not a coordinate.
bool ReadStarRightAscension(const char* text, double* radians, const char** reason);
bool ReadStarDeclination(const char* text, double* radians, const char** reason);
