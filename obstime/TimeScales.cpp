#include "obstime/TimeScales.h"

#include "astro/CivilCalendar.h"
#include "obstime/LeapSecondTable.h"

#include <cmath>
#include <cstdint>

namespace {

// Julian date of 10000 January 1, 0h: the end of the range the program handles.
constexpr double kJulianDateOfYear10000 = 5373484.5;

// Before 1972 UTC followed TAI at a rate of its own, stepping at the start of some months:
// TAI - UTC = offset + (MJD - referenceMjd) * ratePerDay seconds, MJD the UTC instant's.
// These are the published 1960-1971 values (the USNO's tai-utc.dat, the table ERFA's eraDat
// carries), each from the 0h UTC of its first day.
struct DriftRule {
    int32_t firstMjd;
    double offset;        // seconds
    double referenceMjd;  // days
    double ratePerDay;    // seconds per day
};
constexpr DriftRule kDriftRules[] = {
    {36934, 1.4178180, 37300.0, 0.0012960},  // 1960 January 1
    {37300, 1.4228180, 37300.0, 0.0012960},  // 1961 January 1
    {37512, 1.3728180, 37300.0, 0.0012960},  // 1961 August 1
    {37665, 1.8458580, 37665.0, 0.0011232},  // 1962 January 1
    {38334, 1.9458580, 37665.0, 0.0011232},  // 1963 November 1
    {38395, 3.2401300, 38761.0, 0.0012960},  // 1964 January 1
    {38486, 3.3401300, 38761.0, 0.0012960},  // 1964 April 1
    {38639, 3.4401300, 38761.0, 0.0012960},  // 1964 September 1
    {38761, 3.5401300, 38761.0, 0.0012960},  // 1965 January 1
    {38820, 3.6401300, 38761.0, 0.0012960},  // 1965 March 1
    {38942, 3.7401300, 38761.0, 0.0012960},  // 1965 July 1
    {39004, 3.8401300, 38761.0, 0.0012960},  // 1965 September 1
    {39126, 4.3131700, 39126.0, 0.0025920},  // 1966 January 1
    {39887, 4.2131700, 39126.0, 0.0025920},  // 1968 February 1
};

// The rule of one UTC day: TAI - UTC = offset + (mjd + fraction of day - referenceMjd) * rate.
// From 1972 the rate is 0 and the offset whole seconds; before 1960 everything is 0.
DriftRule RuleOfDay(int32_t mjd) {
    const size_t leapCount = kLeapSecondStepCount;
    if (leapCount > 0 && mjd >= kLeapSecondSteps[0].mjd) {
        size_t i = leapCount - 1;
        while (kLeapSecondSteps[i].mjd > mjd) --i;
        return DriftRule{kLeapSecondSteps[i].mjd, double(kLeapSecondSteps[i].taiMinusUtc), 0.0, 0.0};
    }
    const size_t driftCount = sizeof kDriftRules / sizeof kDriftRules[0];
    for (size_t i = driftCount; i > 0; --i) {
        if (kDriftRules[i - 1].firstMjd <= mjd) return kDriftRules[i - 1];
    }
    return DriftRule{0, 0.0, 0.0, 0.0};
}

double OffsetOfRule(const DriftRule& rule, int32_t mjd, double dayFraction) {
    if (rule.ratePerDay == 0.0) return rule.offset;
    return rule.offset + ((double(mjd) - rule.referenceMjd) + dayFraction) * rule.ratePerDay;
}

// Days of a date counted from 1858 November 17 (MJD), in the proleptic Gregorian calendar.
int32_t MjdOfDate(int32_t year, int32_t month, int32_t day) {
    return int32_t(DaysFromCivil(year, month, day) + kMjdOfUnixEpoch);
}

void DateOfMjd(int32_t mjd, int32_t* year, int32_t* month, int32_t* day) {
    const CivilDate date = CivilFromDays(int64_t(mjd) - kMjdOfUnixEpoch);
    *year = int32_t(date.year);
    *month = date.month;
    *day = date.day;
}

// A day count moved by a whole number of days given as a double, saturating at the 32-bit range.
int32_t ShiftDay(int32_t mjd, double days) {
    const double shifted = double(mjd) + days;
    if (shifted >= 2147483647.0) return INT32_MAX;
    if (shifted <= -2147483648.0) return INT32_MIN;
    return int32_t(shifted);
}

bool DateAndTimeExist(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, double second) {
    if (year < kFirstCalendarYear || year > kLastCalendarYear) return false;
    if (month < 1 || month > 12 || day < 1 || day > DaysInCivilMonth(year, month)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    return second >= 0.0;  // also refuses NaN
}

}  // namespace

bool ScaleFromCalendar(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, double second,
                       DayAndSeconds* t) {
    if (!DateAndTimeExist(year, month, day, hour, minute, second) || !(second < kSecondsPerMinute))
        return false;
    t->mjd = MjdOfDate(year, month, day);
    t->seconds = double(hour * kSecondsPerHour + minute * kSecondsPerMinute) + second;
    return true;
}

bool UtcFromCalendar(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, double second,
                     DayAndSeconds* utc) {
    if (!DateAndTimeExist(year, month, day, hour, minute, second)) return false;
    const int32_t mjd = MjdOfDate(year, month, day);
    const double dayLength = UtcDayLength(mjd);
    double secondLimit = kSecondsPerMinute;
    if (hour == 23 && minute == 59) secondLimit += dayLength - kSecondsPerDay;
    if (!(second < secondLimit)) return false;
    const double seconds = double(hour * kSecondsPerHour + minute * kSecondsPerMinute) + second;
    if (!(seconds < dayLength)) return false;
    utc->mjd = mjd;
    utc->seconds = seconds;
    return true;
}

void CalendarFromUtc(DayAndSeconds utc, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                     int32_t* minute, double* second) {
    DateOfMjd(utc.mjd, year, month, day);
    // The extra second of a leap-second day stays in 23:59 (23:59:60.xxx).
    double rest = utc.seconds < 0.0 ? 0.0 : utc.seconds;
    int32_t h = int32_t(rest / kSecondsPerHour);
    if (h > 23) h = 23;
    rest -= double(h * kSecondsPerHour);
    int32_t m = int32_t(rest / kSecondsPerMinute);
    if (m > 59) m = 59;
    rest -= double(m * kSecondsPerMinute);
    *hour = h;
    *minute = m;
    *second = rest;
}

double UtcDayLength(int32_t mjd) {
    if (mjd == INT32_MAX) return kSecondsPerDay;  // far past the table: no step known
    const DriftRule today = RuleOfDay(mjd);
    const DriftRule tomorrow = RuleOfDay(mjd + 1);
    // TAI - UTC at the next 0h by tomorrow's rule, less where today's rule would have reached.
    const double step = OffsetOfRule(tomorrow, mjd + 1, 0.0) - OffsetOfRule(today, mjd, 1.0);
    return kSecondsPerDay + step;
}

double TaiMinusUtc(DayAndSeconds utc, bool* pastTableExpiry) {
    if (pastTableExpiry != nullptr) *pastTableExpiry = utc.mjd >= kLeapSecondTableExpiryMjd;
    return OffsetOfRule(RuleOfDay(utc.mjd), utc.mjd, utc.seconds / kSecondsPerDay);
}

DayAndSeconds AddUniformSeconds(DayAndSeconds t, double seconds) {
    const double total = t.seconds + seconds;
    const double days = std::floor(total / kSecondsPerDay);
    DayAndSeconds result{ShiftDay(t.mjd, days), total - days * kSecondsPerDay};
    if (result.mjd == INT32_MAX || result.mjd == INT32_MIN) return DayAndSeconds{result.mjd, 0.0};
    // The division may round across a day's boundary: bring the seconds back into [0, 86400).
    if (result.seconds >= kSecondsPerDay) {
        result.seconds -= kSecondsPerDay;
        result.mjd = ShiftDay(result.mjd, 1.0);
    } else if (result.seconds < 0.0) {
        result.seconds += kSecondsPerDay;
        result.mjd = ShiftDay(result.mjd, -1.0);
        if (result.seconds >= kSecondsPerDay) result.seconds = std::nextafter(kSecondsPerDay, 0.0);
    }
    return result;
}

DayAndSeconds TaiFromUtc(DayAndSeconds utc) {
    // The UTC seconds of the 1960s are scaled to SI seconds by the day's rate, as eraUtctai does:
    // TAI - UTC grows by rate * elapsed fraction of the day.
    const DriftRule rule = RuleOfDay(utc.mjd);
    const double offsetAtZero = OffsetOfRule(rule, utc.mjd, 0.0);
    const double elapsed = utc.seconds + utc.seconds * (rule.ratePerDay / kSecondsPerDay);
    return AddUniformSeconds(DayAndSeconds{utc.mjd, 0.0}, elapsed + offsetAtZero);
}

DayAndSeconds UtcFromTai(DayAndSeconds tai) {
    // The UTC day is the TAI day or one before it (TAI - UTC never reached a day); try the TAI
    // day first and step back or on once. Between two UTC days the TAI instants left over by the
    // rounding of the 1960s rates (nanoseconds) go to the nearer end of a day.
    int32_t mjd = tai.mjd;
    int direction = 0;
    for (;;) {
        const DriftRule rule = RuleOfDay(mjd);
        const double sinceZero = double(tai.mjd - mjd) * kSecondsPerDay + tai.seconds;
        double seconds =
            (sinceZero - OffsetOfRule(rule, mjd, 0.0)) / (1.0 + rule.ratePerDay / kSecondsPerDay);
        const double dayLength = UtcDayLength(mjd);
        if (seconds < 0.0 && direction <= 0 && mjd > INT32_MIN) {
            --mjd;
            direction = -1;
            continue;
        }
        if (seconds >= dayLength && direction >= 0 && mjd < INT32_MAX) {
            ++mjd;
            direction = 1;
            continue;
        }
        if (seconds < 0.0) seconds = 0.0;
        if (seconds >= dayLength) seconds = std::nextafter(dayLength, 0.0);
        return DayAndSeconds{mjd, seconds};
    }
}

DayAndSeconds TtFromTai(DayAndSeconds tai) { return AddUniformSeconds(tai, kTtMinusTaiSeconds); }
DayAndSeconds UtcFromTt(DayAndSeconds tt) { return UtcFromTai(AddUniformSeconds(tt, -kTtMinusTaiSeconds)); }

DayAndSeconds AddElapsedSeconds(DayAndSeconds utc, double seconds) {
    return UtcFromTai(AddUniformSeconds(TaiFromUtc(utc), seconds));
}

double UtcJulianDate(DayAndSeconds utc) {
    return (kModifiedJulianDayZero + double(utc.mjd)) + utc.seconds / UtcDayLength(utc.mjd);
}

namespace {

// Splits a Julian date into its MJD day and the fraction of that day; false outside the range.
bool SplitJulianDate(double julianDate, int32_t* mjd, double* fraction) {
    if (!(julianDate >= 0.0 && julianDate < kJulianDateOfYear10000)) return false;
    const double modified = julianDate - kModifiedJulianDayZero;
    const double day = std::floor(modified);
    *mjd = int32_t(day);
    *fraction = modified - day;
    return true;
}

}  // namespace

bool UtcFromJulianDate(double julianDate, DayAndSeconds* utc) {
    int32_t mjd = 0;
    double fraction = 0.0;
    if (!SplitJulianDate(julianDate, &mjd, &fraction)) return false;
    const double dayLength = UtcDayLength(mjd);
    double seconds = fraction * dayLength;
    if (seconds >= dayLength) seconds = std::nextafter(dayLength, 0.0);
    utc->mjd = mjd;
    utc->seconds = seconds;
    return true;
}
