// The civil calendar as a count of days: the proleptic Gregorian date of a day and back.
//
// Every date the program reads from or writes for a clock is a civil date: the system time and
// the tray's Julian day, the time scales' modified Julian dates, the clock check's "measured on"
// line, the command line's Unix times. They all count days here, so that a leap year is one rule.
// (The conversion dialog's dates are not civil ones: before 1582 October 15 they are Julian
// calendar dates, by the day-number formulas of astro/JulianDay and astro/CalendarText.)
#pragma once

#include <cstdint>

// The modified Julian date (days from 1858 November 17) of 1970 January 1, the Unix epoch.
constexpr int32_t kMjdOfUnixEpoch = 40587;
// Windows' system time (FILETIME) counts 100 ns units from 1601 January 1: the Unix epoch is
// 11,644,473,600 s later.
constexpr int64_t kFileTimeUnitsPerSecond = 10000000;
constexpr int64_t kFileTimeOfUnixEpoch = 11644473600LL * kFileTimeUnitsPerSecond;

struct CivilDate {
    int64_t year;   // astronomical numbering: 0 is 1 BC
    int32_t month;  // 1 to 12
    int32_t day;    // 1 to 31
};

// FloorDivide: the greatest integer not above a / b.
//   Given: b > 0.
//   Notes: C++ division truncates toward zero; a time before 1970 counts its days down. Inline,
//   since the Julian day of every date the program converts goes through it.
inline int64_t FloorDivide(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// IsCivilLeapYear: whether February of `year` has 29 days (every fourth year, but not the
//   century years that 400 does not divide).
bool IsCivilLeapYear(int64_t year);

// DaysInCivilMonth: 28 to 31.
//   Given: month 1 to 12.
int32_t DaysInCivilMonth(int64_t year, int32_t month);

// DaysFromCivil: days from 1970 January 1 to the given date (negative before).
//   Given: month 1 to 12; day from 1 (a day past the month's end counts on into the next).
//   Notes: exact for years within +-2^50.
int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day);

// CivilFromDays: the date `days` after 1970 January 1 (before it when negative).
//   Notes: exact for |days| up to 2^58; DaysFromCivil(CivilFromDays(n)) == n.
CivilDate CivilFromDays(int64_t days);
