// Constants shared by the calendar arithmetic: the Julian day of a date (JulianDay.cpp) and the
// date of a Julian day (CalendarText.cpp). Written once, so that the conversions both ways count
// with the very same numbers.
#pragma once

// The month-length factor of the day count, days per month counted from March: int(30.6001
// (M + 1)) gives the days before month M of a year that starts in March (months 4 to 15).
constexpr double kDaysPerMonthFactor = 30.6001;
