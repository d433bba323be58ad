// The decimal digit test of the program's text readers.
//
// Not <cctype>'s isdigit: that one follows the C locale and takes an int, which a code page 1252
// byte above 0x7F held in a signed char makes negative, and undefined. Dates, Julian days,
// coordinates, addresses and settings are written with the ten ASCII digits alone.
// No platform header.
#pragma once

// IsAsciiDigit: whether c is one of '0' to '9'.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
