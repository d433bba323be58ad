// An independent day count for the calendar tests: walks the calendar one day at a time, with
// the leap-year rules written out plainly, so that the formulas under test are checked against
// counting rather than against another formula.
#pragma once

#include <cstdint>

// The program's calendar: proleptic Julian up to 1582 October 4, Gregorian from 1582 October 15.
struct CalendarDay {
    int32_t year;
    int32_t month;
    int32_t day;
};

inline bool IsJulianLeapYear(int32_t year) { return ((year % 4) + 4) % 4 == 0; }

inline bool IsGregorianLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline int32_t DaysInMonth(int32_t year, int32_t month) {
    static const int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month != 2) return kDays[month - 1];
    const bool leap = year < 1582 ? IsJulianLeapYear(year) : IsGregorianLeapYear(year);
    return leap ? 29 : 28;
}

// The day after d, skipping the ten days dropped at the calendar reform.
inline CalendarDay NextDay(CalendarDay d) {
    if (d.year == 1582 && d.month == 10 && d.day == 4) return {1582, 10, 15};
    if (d.day < DaysInMonth(d.year, d.month)) return {d.year, d.month, d.day + 1};
    if (d.month < 12) return {d.year, d.month + 1, 1};
    return {d.year + 1, 1, 1};
}

// Julian day of 0h UT of January 1 of a year before the reform, counted from -4712 January 1,
// 0h UT (Julian day -0.5) one year at a time.
inline double JulianYearStart(int32_t year) {
    int64_t days = 0;
    for (int32_t y = -4712; y < year; ++y) days += IsJulianLeapYear(y) ? 366 : 365;
    for (int32_t y = year; y < -4712; ++y) days -= IsJulianLeapYear(y) ? 366 : 365;
    return double(days) - 0.5;
}
