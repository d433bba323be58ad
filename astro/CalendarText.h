// Calendar date from a Julian day, and the hours-minutes-seconds text.
//
// The conversion dialog turns the Julian day the user types into a two-line French text giving
// the calendar date with the UT time of day, and the same date with a decimal day; its clipboard
// sentence is built from that text, and relies on it having exactly two lines. FormatHms is the
// hours-to-text rule shared by this conversion, the day-fraction conversion and the sidereal time.
// All texts are code page 1252 ("\xE0" is "a grave"), written into the caller's buffer: always
// NUL-terminated, never past its capacity, cut when too long.
#pragma once

#include <cstddef>

// Buffer sizes the program gives these functions (bytes, terminating NUL included).
constexpr size_t kCalendarTextSize = 200;     // JulianDayToCalendarText's result
constexpr size_t kJulianDayInputLength = 48;  // characters the dialog reads from its field
constexpr size_t kHmsTextSize = 64;           // FormatHms's result, for hours in [0, 24)

// Julian days whose value plus one half reaches this magnitude (days) are not converted: the
// integer steps of the conversion must stay within 32 bits.
constexpr double kLargestConvertibleJulianDay = 2.1e9;

// JulianDayToCalendarText: the two-line calendar text of a Julian day typed as text.
//   Given: julianDayText, NUL-terminated, read by the C atof rules (ReadDecimalNumber: a text
//   without a number, the empty text included, reads as 0; "2451545,75" reads as 2451545);
//   out, a buffer of size bytes (the dialog uses kCalendarTextSize).
//   Writes: "%d/%d/%d \xE0 %s TU\nou le %.5f/%d/%d" of day, month, year, FormatHms of the time of
//   day, decimal day, month, year. 2451545 gives "1/1/2000 \xE0 12h0mn0.000s TU" and
//   "ou le 1.50000/1/2000".
//   Notes:
//   1. Calendar: Julian days from 2299160.5 (1582 October 15, 0h UT) on are read in the
//      Gregorian calendar, smaller ones in the proleptic Julian calendar. Years are
//      astronomical (year 0 precedes year 1) and a negative year keeps its minus sign.
//   2. Negative Julian days give their date in the proleptic Julian calendar, in the same form:
//      -0.5 is 1/1/-4712 at 0h, -1 is 31/12/-4713 at 12h.
//   3. Julian days with |x + 0.5| >= kLargestConvertibleJulianDay, or too large for a double,
//      give "Jour julien hors limites" and, on the second line, the number as it was typed
//      (white space skipped, cut to 40 characters followed by "..." when longer).
//   4. The time of day is taken from the unrounded fraction of the day and carried as FormatHms
//      carries it; a time that rounds to 24h gives 0h of the next date (4/10/1582 is followed by
//      15/10/1582): 2451544.499999999 gives "1/1/2000 \xE0 0h0mn0.000s TU".
//   5. The second line rounds the decimal day on its own, to five decimals. When that rounding
//      reaches a day the month does not have (past its end, or into the days the reform
//      dropped), the line gives the start of the next date instead: 2451575.4999999 gives
//      "ou le 1.00000/2/2000", not "32.00000/1/2000". In the last instants of a day the two
//      lines may therefore name different dates, each right to its own precision.
void JulianDayToCalendarText(const char* julianDayText, char* out, size_t size);

// FormatHms: a number of hours as "%dh%dmn%.3fs".
//   Given: hours X, meant to be in [0, 24); out, a buffer of size bytes (kHmsTextSize).
//   Writes: h = int(X), m = int((X - h) 60), s = ((X - h) 60 - m) 60, with int a truncation
//   toward zero, all taken from the unrounded X; h and m as integers, s with three decimals.
//   13.5 gives "13h30mn0.000s".
//   Notes:
//   1. What rounding for print makes a whole unit is carried: seconds that would print as
//      60.000 are written 0.000 with one more minute, 60 minutes as 0 with one more hour, so the
//      text never shows 60s or 60mn: 19.349999999999 gives "19h21mn0.000s".
//   2. A time of day (X in [0, 24)) that rounds up to 24h is written "0h0mn0.000s", the start
//      of the day. Larger X are a count of hours and keep counting (47.9999999999 gives
//      "48h0mn0.000s").
//   3. Negative hours follow the same formulas (minutes and seconds then carry minus signs)
//      and carry toward -60 alike. Hours beyond the 32-bit range saturate h and m and carry
//      nothing; NaN gives "0h0mnnans".
void FormatHms(double hours, char* out, size_t size);
