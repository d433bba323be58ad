// Julian day and decimal day of the month from a calendar date with a Universal Time of day.
//
// JJ (the Julian day, a continuous count of days) and JD (the day of the month plus the elapsed
// fraction of the day) are the two numbers the whole program shows: in the tray icon's tooltip,
// in the conversion dialog's live caption and date conversion, and in the observation report.
// The program relies on these functions to give both numbers, byte for byte the same in every
// build, for any calendar date it is handed and for the present instant of the system clock.
// Everything is in Universal Time; nothing is converted to local time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

// Buffer sizes the program gives the text functions below (bytes, terminating NUL included).
constexpr size_t kJulianDayTextSize = 64;  // CurrentUtcJulianDay's "%f" text
constexpr size_t kTrayTooltipSize = 64;    // the tray icon's tooltip (the shell keeps 64 bytes)

// CalendarToJulianDay: Julian day (JJ) and decimal day (JD) of a calendar date and UT time.
//   Given: day of month, month (1 = January), year (astronomical numbering: year 0 is the year
//   before year 1, -1 the year before that), hour, minute, second, all UT.
//   Returns: the Julian day JJ (days); *decimalDay, when not null, receives the decimal day JD
//   = day + hour/24 + minute/1440 + second/86400.
//   Notes:
//   1. Calendar: instants before 1582 October 15, 0h UT are read in the (proleptic) Julian
//      calendar, that instant and later ones in the Gregorian calendar.
//   2. No range test: months 0 and above 12, hours of 24 or more and so on run through the
//      formulas (an hour of 24 gives 0h of the next day; month 0 counts as a month before March
//      and is not moved into the previous year as January and February are).
//   3. Exact day counts for years from about -5.8 million to +5.8 million; beyond that the
//      integer terms saturate to the 32-bit range and the result is meaningless, though defined.
//   4. The floating-point steps are done in a fixed order, each rounded to double, so the result
//      is the same in every build: 2000 January 1, 12h gives 2451545.0 and a decimal day of 1.5.
double CalendarToJulianDay(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                           int32_t second, double* decimalDay);

// JulianDayFromUtcTime: Julian day and decimal day of a calendar time (seconds since the epoch).
//   Given: t, seconds since 1970 January 1, 0h UTC (leap seconds not counted, as time() does).
//   Returns: true with *julianDay and *decimalDay (either may be null) set to CalendarToJulianDay
//   of t broken down as UTC in the proleptic Gregorian calendar (what gmtime gives); false, with
//   the outputs untouched, when t's year does not fit a 32-bit integer.
//   Notes:
//   1. The breakdown is done here, not by gmtime, so that times before 1970 work on every
//      platform and several threads may call it at once.
bool JulianDayFromUtcTime(time_t t, double* julianDay, double* decimalDay);

// The program's one clock: the present instant, in seconds since 1970 January 1, 0h UTC (leap
// seconds not counted). Everything that shows "now" reads it here, the tray icon's tooltip and
// CurrentUtcJulianDay alike, so that a test can fix or move the time of every one of them at
// once. g_utcClockApi starts as kSystemUtcClockApi, the C library's time().
struct UtcClockApi {
    time_t (*pfnTime)();  // time_t(-1) when the clock cannot be read, as time() says
};
extern const UtcClockApi kSystemUtcClockApi;
extern UtcClockApi g_utcClockApi;

// CurrentUtcJulianDay: Julian day and decimal day of the present instant, from the clock above.
//   Given: out, a buffer of size bytes (the program uses kJulianDayTextSize).
//   Writes: the Julian day with six decimals ("%f"), cut to the buffer; the empty text when the
//   clock cannot be read or broken down.
//   Returns: the decimal day of the present instant; 0 when the clock cannot be read.
//   The clock has a resolution of one second.
double CurrentUtcJulianDay(char* out, size_t size);

// FormatTrayTooltip: the tray icon's tooltip, "JJ=%.5f JD=%0.5f" of the two numbers.
//   Given: julianDay (JJ) and decimalDay (JD); out, a buffer of size bytes (kTrayTooltipSize).
//   Writes: "JJ=" JJ with five decimals, " JD=" JD with five decimals, cut to the buffer.
void FormatTrayTooltip(double julianDay, double decimalDay, char* out, size_t size);
