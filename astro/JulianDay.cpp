#include "astro/JulianDay.h"

#include "astro/BoundedText.h"
#include "astro/CalendarConstants.h"
#include "astro/CivilCalendar.h"
#include "astro/NumberText.h"
#include "astro/TimeUnits.h"

namespace {

// Fractions of a day, as double constants (days per unit).
constexpr double kDaysPerHour = 1.0 / kHoursPerDay;
constexpr double kDaysPerMinute = 1.0 / 1440;
constexpr double kDaysPerSecond = 1.0 / 86400;

// Constant term of the day count JJ = int(365.25 Y) + int(30.6001 (M + 1)) + DD + offset (days);
// it puts 2000 January 1 at 12h UT on JJ 2451545.
constexpr double kDayCountOffset = 1720994.5;

// The date key yyyy.mmdd of the first Gregorian day, 1582 October 15.
constexpr double kGregorianReformDateKey = 1582.1015;
constexpr double kDateKeyMonthScale = 0.01;
constexpr double kDateKeyDayScale = 0.0001;

// January and February count as months 13 and 14 of the previous year.
constexpr int32_t kMonthsPerYear = 12;

// 365.25 days a year, in whole days per four-year cycle.
constexpr int64_t kDaysPerFourJulianYears = 1461;
constexpr int64_t kYearsPerJulianCycle = 4;

int64_t SaturateToInt32(int64_t v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v); }

struct UtcBreakdown {
    int64_t year;
    int32_t month, day, hour, minute, second;
};

// A time_t broken down as UTC in the civil (proleptic Gregorian) calendar, as gmtime does.
UtcBreakdown BreakDownUtc(int64_t t) {
    UtcBreakdown b;
    const int64_t days = FloorDivide(t, kSecondsPerDay);
    const int64_t secondsOfDay = t % kSecondsPerDay + (t % kSecondsPerDay < 0 ? kSecondsPerDay : 0);
    b.hour = int32_t(secondsOfDay / 3600);
    b.minute = int32_t(secondsOfDay / 60 % 60);
    b.second = int32_t(secondsOfDay % 60);
    const CivilDate date = CivilFromDays(days);
    b.year = date.year;
    b.month = date.month;
    b.day = date.day;
    return b;
}

time_t SystemTime() { return time(nullptr); }

}  // namespace

const UtcClockApi kSystemUtcClockApi = {&SystemTime};
UtcClockApi g_utcClockApi = kSystemUtcClockApi;

double CalendarToJulianDay(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                           int32_t second, double* decimalDay) {
    // 1. Decimal day, summed from the smallest unit up.
    double dd = second * kDaysPerSecond + minute * kDaysPerMinute;
    dd = dd + hour * kDaysPerHour;
    dd = dd + day;
    if (decimalDay != nullptr) *decimalDay = dd;

    // 2. January and February are months 13 and 14 of the previous year. The shifted year is a
    //    whole number, kept as an integer (64 bits: year INT32_MIN - 1 must not overflow).
    int64_t shiftedYear = year;
    int32_t shiftedMonth = month;
    if (month == 1 || month == 2) {
        shiftedYear = shiftedYear - 1;
        shiftedMonth = month + kMonthsPerYear;
    }
    const double y = double(shiftedYear);
    const double m = shiftedMonth;

    // 3. Gregorian from 1582 October 15 on, by the date key yyyy.mmdd.
    const double dateKey = y + m * kDateKeyMonthScale + dd * kDateKeyDayScale;
    const bool gregorian = dateKey >= kGregorianReformDateKey;

    // 4. The integer terms are summed first (64 bits: no overflow for any input). The year term
    //    is a floor, not a truncation: 365.25 Y truncated toward zero would count one day too
    //    many for every negative year that is not a multiple of 4. 365.25 Y is exact, so its
    //    floor is the integer floor of 1461 Y / 4, saturated to 32 bits as FloorToInt32 would.
    const int64_t yearDays = FloorDivide(kDaysPerFourJulianYears * shiftedYear, kYearsPerJulianCycle);
    int64_t wholeDays = SaturateToInt32(yearDays) + int64_t(TruncateToInt32(kDaysPerMonthFactor * (m + 1)));
    if (gregorian) {
        // Gregorian dates have y >= 1582: the year fits 32 bits here.
        const int64_t centuries = shiftedYear / 100;
        wholeDays += 2 - centuries + centuries / 4;
    }
    return (double(wholeDays) + dd) + kDayCountOffset;
}

bool JulianDayFromUtcTime(time_t t, double* julianDay, double* decimalDay) {
    const UtcBreakdown b = BreakDownUtc(int64_t(t));
    if (b.year > INT32_MAX || b.year < INT32_MIN) return false;
    double dd = 0;
    const double jj = CalendarToJulianDay(b.day, b.month, int32_t(b.year), b.hour, b.minute, b.second, &dd);
    if (julianDay != nullptr) *julianDay = jj;
    if (decimalDay != nullptr) *decimalDay = dd;
    return true;
}

double CurrentUtcJulianDay(char* out, size_t size) {
    CBoundedText text(out, size);
    const time_t now = g_utcClockApi.pfnTime();
    double jj = 0, dd = 0;
    if (now == time_t(-1) || !JulianDayFromUtcTime(now, &jj, &dd)) return 0.0;
    text.AppendFixed(jj, 6);
    return dd;
}

void FormatTrayTooltip(double julianDay, double decimalDay, char* out, size_t size) {
    CBoundedText text(out, size);
    text.Append("JJ=");
    text.AppendFixed(julianDay, 5);
    text.Append(" JD=");
    text.AppendFixed(decimalDay, 5);
}
