// Reading an instant as observers and their scripts write one on a command line.
//
// Each argument of vesparo-temps, and each line it reads from standard input, is one instant:
//  - an ISO 8601 date and UT time: "2000-02-21T21:36:00", a space for the T, seconds optional,
//    a decimal fraction of a second of any length, an optional final "Z"; "23:59:60" at the end
//    of a day that ends with a leap second; a date alone is its 0h;
//  - a Julian day (UTC) as a plain decimal number: "2451596.4";
//  - "now", the present instant of the system clock.
// A text that is none of these is refused with the reason, never read as a part of itself
// ("2451596,4" is not 2451596). No platform header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "obstime/TimeScales.h"

// How an instant was written.
enum class InstantForm {
    kCalendar,   // ISO 8601 date and time
    kJulianDay,  // a Julian day
    kNow,        // "now": the caller reads the clock
};

// ReadInstant: the UTC instant a text names.
//   Given: text, NUL-terminated; white space around it is ignored.
//   Returns: true with *form set and, unless it is kNow, *utc; false with *reason set to a
//   French text (code page 1252) saying why the text names no instant.
//   Notes:
//   1. A Julian day is read digit by digit, its fraction apart from its whole days, so that the
//      instant keeps every digit given (a Julian day in one double resolves only 40 us).
//   2. Julian days run from 0 to the end of the year 9999, as UtcFromJulianDate; dates from
//      0000-01-01 to 9999-12-31, in the proleptic Gregorian calendar.
//   3. A time zone offset ("+02:00") is refused: instants are UT.
bool ReadInstant(const char* text, InstantForm* form, DayAndSeconds* utc, const char** reason);

// UtcFromUnixTime: the UTC instant of a count of seconds since 1970 January 1, 0h UTC that does
// not count leap seconds (the system clocks' count), with its fraction.
DayAndSeconds UtcFromUnixTime(int64_t seconds, double fraction);

// Size of FormatIsoInstant's text: "-4713-11-24T12:00:00.000" (JD 0) and its NUL.
constexpr size_t kIsoInstantTextSize = 25;

// FormatIsoInstant: "YYYY-MM-DDThh:mm:ss.sss", rounded to the millisecond.
//   Given: utc, an instant from JD 0 (year -4713) to the end of the year 9999; out, a buffer of
//   size bytes.
//   Writes: the text, cut to the buffer. A negative year has its sign ("-0044", 45 BC). A leap
//   second is written 23:59:60.sss; an instant that rounds up to the end of its day is the next
//   day's 00:00:00.000.
void FormatIsoInstant(DayAndSeconds utc, char* out, size_t size);

// JulianDateNineDecimals: the Julian date (UTC, a leap-second day stretched as UtcJulianDate
// stretches it) of utc with nine decimals, rounded from the instant's own parts.
//   Writes: "2451596.400000000" into out (size bytes, cut to it).
void JulianDateNineDecimals(DayAndSeconds utc, char* out, size_t size);
