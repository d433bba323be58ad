// Instants in the time scales an observation is reported in: UTC, TAI, TT and TDB.
//
// The tray and the dialogs count Julian days in UT from the PC clock or a typed date. Observers
// report the middle of an exposure, in UTC (JD, HJD) or in TDB (BJD), to a millisecond or better.
// A Julian day in one double resolves 40 microseconds, enough for a result but not for sums of
// small terms, so an instant is carried here as a whole day and the seconds into it, and only
// turned into one number at the end.
//
// UTC days are not all alike: a day that ends with a leap second has 86,401 s, and before 1972
// UTC ran at an offset rate from TAI. The offsets follow the IERS list (generated into
// LeapSecondTable.cpp) and, before 1972, the published 1960-1971 offsets and rates, as ERFA's
// eraDat gives them, so that comparisons with astropy and ERFA are like with like.
// No platform header; the same bytes in every build.
#pragma once

#include <cstdint>

#include "astro/TimeUnits.h"

// An instant in one time scale: the day, and the seconds elapsed in it since its 0h.
//   mjd: the Modified Julian Day number of the day (Julian day of its 0h minus 2400000.5).
//   seconds: [0, 86400) in TAI, TT and TDB; in UTC [0, UtcDayLength(mjd)): 86401 s on a day that
//   ends with a leap second, and before 1972 a day a fraction of a second longer or shorter
//   where UTC stepped at its end.
struct DayAndSeconds {
    int32_t mjd;
    double seconds;
};

constexpr double kModifiedJulianDayZero = 2400000.5;  // Julian day of MJD 0, 1858 November 17, 0h
// Its whole part: a Julian date written from its parts, without a double, is mjd plus this, then
// half a day plus the elapsed fraction of the day.
constexpr int32_t kModifiedJulianDayZeroWhole = 2400000;
constexpr double kTtMinusTaiSeconds = 32.184;

// The years the calendar functions handle (Gregorian calendar, proleptic before 1582).
constexpr int32_t kFirstCalendarYear = -4713;
constexpr int32_t kLastCalendarYear = 9999;

// UtcFromCalendar: the UTC instant of a Gregorian calendar date and time of day.
//   Given: year (astronomical numbering), month 1-12, day 1-31, hour 0-23, minute 0-59, second
//   0 <= second < 60, or < 61 at 23:59 of a day that ends with a leap second (before 1972:
//   < 60 + the day's step, as UtcDayLength gives it).
//   Returns: true with *utc set; false, *utc untouched, for a date or time that does not exist,
//   a year outside kFirstCalendarYear..kLastCalendarYear, or a second that is not a number.
//   Notes:
//   1. The calendar is the Gregorian one for every date (proleptic before 1582 October 15),
//      as ERFA's and astropy's are; the tray's own Julian days switch to the Julian calendar
//      before the reform (astro/JulianDay.h).
bool UtcFromCalendar(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, double second,
                     DayAndSeconds* utc);

// ScaleFromCalendar: the same for a date and time of a uniform scale (TAI, TT, TDB): every day
// has 86,400 s and second < 60 always.
bool ScaleFromCalendar(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, double second,
                       DayAndSeconds* t);

// CalendarFromUtc: the Gregorian date and time of day of a UTC instant (the inverse of the above;
// 23:59:60.xxx within a leap second).
void CalendarFromUtc(DayAndSeconds utc, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                     int32_t* minute, double* second);

// UtcDayLength: the length of the UTC day mjd in seconds: 86400, or 86401 when it ends with a
// leap second (86399 for a negative one, which has never happened). Before 1972 UTC stepped by
// fractions of a second at the start of some months (and at 1972 January 1): the day before
// such a step is that much longer (shorter for a step back), as ERFA's eraUtctai counts it.
// The 1960s UTC seconds ran at a rate slightly off the SI second; their count is what is
// given here, as in eraUtctai.
double UtcDayLength(int32_t mjd);

// TaiMinusUtc: TAI - UTC in seconds at a UTC instant, as eraDat gives it (0 before 1960; the
// 1960-1971 offsets and rates; the leap seconds from 1972). *pastTableExpiry, when not null, is
// set when the instant is past the expiry of the leap-second table the program was built with:
// the last offset is then assumed to hold.
double TaiMinusUtc(DayAndSeconds utc, bool* pastTableExpiry);

// Conversions between the scales. TT = TAI + 32.184 s; TAI <-> UTC through TaiMinusUtc (the
// UTC seconds of the 1960s scaled by their rate). Each UTC instant has one TAI instant and
// back, to a few picoseconds; a 1960s step back makes a few TAI instants map to the same UTC one.
DayAndSeconds TaiFromUtc(DayAndSeconds utc);
DayAndSeconds UtcFromTai(DayAndSeconds tai);

// AddUniformSeconds: an instant of a uniform scale (TAI, TT, TDB) moved by seconds, its day
// and seconds brought back to [0, 86400).
//   Notes:
//   1. seconds must be finite; day counts that would leave the 32-bit range saturate.
DayAndSeconds AddUniformSeconds(DayAndSeconds t, double seconds);

// TT is TAI moved by a constant: these are one step each, written here.
inline DayAndSeconds TtFromTai(DayAndSeconds tai) { return AddUniformSeconds(tai, kTtMinusTaiSeconds); }
inline DayAndSeconds UtcFromTt(DayAndSeconds tt) {
    return UtcFromTai(AddUniformSeconds(tt, -kTtMinusTaiSeconds));
}

// AddElapsedSeconds: the UTC instant a given number of SI seconds after (before, when negative)
// utc, counted through TAI so that a leap second inside the interval is counted: the middle of
// an exposure is AddElapsedSeconds(start, length / 2). seconds must be finite.
DayAndSeconds AddElapsedSeconds(DayAndSeconds utc, double seconds);

// UtcJulianDate: the Julian date of a UTC instant as ERFA and astropy define it: on a day that
// ends with a leap second the day is stretched, mjd + seconds / 86401.
double UtcJulianDate(DayAndSeconds utc);

// UtcFromJulianDate: the UTC instant of a Julian date (UTC, stretched days as above).
//   Returns: false for a Julian date outside the range the program handles (before JD 0 or
//   after year 9999) or not a number.
bool UtcFromJulianDate(double julianDate, DayAndSeconds* utc);
