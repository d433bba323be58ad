/*
 * Each conversion is done here with ERFA, libnova or the C library alone, and the result is
 * formatted with snprintf into the caller's buffer. Helpers in the anonymous namespace give every
 * function the same truncating hours-minutes-seconds split, the same seconds-of-day sum and the
 * same two-line calendar layout. Functions that take text parse it with strtod or atoi first.
 * Nothing is kept between calls, so the functions can be called in any order.
 */
#include "bench/PeerConversions.h"

#include <erfa.h>
#include <libnova/julian_day.h>
#include <libnova/sidereal_time.h>
#include <libnova/utility.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kHoursPerDay = 24.0;
constexpr double kDegreesPerHour = 15.0;
constexpr double kHoursPerRadian = 12.0 / 3.14159265358979323846;

// The hours-minutes-seconds split every text here shares: minutes and seconds from the
// unrounded value, nothing carried.
int WriteHms(double hours, char* out, size_t size) {
    // The integer casts truncate: 13.9999 h gives h = 13, minutes 59.994, m = 59 and seconds
    // 59.64, so the text is "13h59mn59.640s".
    const int h = static_cast<int>(hours);
    const double minutes = (hours - h) * 60.0;
    const int m = static_cast<int>(minutes);
    return std::snprintf(out, size, "%dh%dmn%.3fs", h, m, (minutes - m) * 60.0);
}

double SecondsOfDay(const CalendarInstant& instant) {
    return instant.hour * 3600.0 + instant.minute * 60.0 + instant.second;
}

double HoursIntoDay(double hours) {
    // fmod keeps the sign of its first argument, so -1 stays -1 and becomes 23 after adding 24,
    // which keeps the result in [0, 24).
    hours = std::fmod(hours, kHoursPerDay);
    return hours < 0 ? hours + kHoursPerDay : hours;
}

void WriteCalendarText(int day, int month, int year, double fractionOfDay, char* out, size_t size) {
    char hms[64];
    WriteHms(fractionOfDay * kHoursPerDay, hms, sizeof hms);
    // The day fraction is printed twice: once split into a time, and once added to the day. For
    // day 15 and fraction 0.25, the time is 6h0mn0.000s and the second line starts with 15.25000.
    std::snprintf(out, size, "%d/%d/%d \xE0 %s TU\nou le %.5f/%d/%d", day, month, year, hms,
                  day + fractionOfDay, month, year);
}

double FractionFromDigits(const char* digits) {
    // The divisor comes from the digit count, not from the value, so leading zeros count: "25"
    // gives 0.25 and "0025" gives 0.0025. An empty string gives 0.
    return std::strtod(digits, nullptr) / std::pow(10.0, static_cast<double>(std::strlen(digits)));
}

}  // namespace

double ErfaCalendarToJulianDay(const CalendarInstant& instant, double* decimalDay) {
    double modifiedJulianDayZero = 0;
    double modifiedJulianDay = 0;
    // eraCal2jd splits the Julian day at 0h of the date into two parts, and their sum is that
    // Julian day. The time of day is then added as a fraction, for example 12:00:00 gives 43200 /
    // 86400 = 0.5.
    eraCal2jd(instant.year, instant.month, instant.day, &modifiedJulianDayZero, &modifiedJulianDay);
    const double fractionOfDay = SecondsOfDay(instant) / kSecondsPerDay;
    *decimalDay = instant.day + fractionOfDay;
    return modifiedJulianDayZero + modifiedJulianDay + fractionOfDay;
}

double NovaCalendarToJulianDay(const CalendarInstant& instant, double* decimalDay) {
    ln_date date;
    date.years = instant.year;
    date.months = instant.month;
    date.days = instant.day;
    date.hours = instant.hour;
    date.minutes = instant.minute;
    date.seconds = instant.second;
    *decimalDay = instant.day + SecondsOfDay(instant) / kSecondsPerDay;
    return ln_get_julian_day(&date);
}

void ErfaTooltip(const CalendarInstant& instant, char* out, size_t size) {
    double decimalDay = 0;
    const double julianDay = ErfaCalendarToJulianDay(instant, &decimalDay);
    std::snprintf(out, size, "JJ=%.5f JD=%0.5f", julianDay, decimalDay);
}

void NovaTooltip(const CalendarInstant& instant, char* out, size_t size) {
    double decimalDay = 0;
    const double julianDay = NovaCalendarToJulianDay(instant, &decimalDay);
    std::snprintf(out, size, "JJ=%.5f JD=%0.5f", julianDay, decimalDay);
}

void ErfaTooltipFromJulianDay(double julianDay, char* out, size_t size) {
    int year = 0, month = 0, day = 0;
    double fractionOfDay = 0;
    // The whole Julian day goes in the first part and 0.0 in the second. The returned fraction
    // counts from the start of the calendar day, so day + fraction is the decimal day.
    eraJd2cal(julianDay, 0.0, &year, &month, &day, &fractionOfDay);
    std::snprintf(out, size, "JJ=%.5f JD=%0.5f", julianDay, day + fractionOfDay);
}

void ErfaCalendarText(const char* julianDayText, char* out, size_t size) {
    int year = 0, month = 0, day = 0;
    double fractionOfDay = 0;
    // Text that strtod cannot read gives 0.0, which is still converted.
    eraJd2cal(std::strtod(julianDayText, nullptr), 0.0, &year, &month, &day, &fractionOfDay);
    WriteCalendarText(day, month, year, fractionOfDay, out, size);
}

void NovaCalendarText(const char* julianDayText, char* out, size_t size) {
    ln_date date;
    ln_get_date(std::strtod(julianDayText, nullptr), &date);
    // libnova hands back hours, minutes and seconds. These are folded back into a day fraction so
    // that WriteCalendarText splits them the same way as on the ERFA side.
    const double fractionOfDay = (date.hours * 3600.0 + date.minutes * 60.0 + date.seconds) / kSecondsPerDay;
    WriteCalendarText(date.days, date.months, date.years, fractionOfDay, out, size);
}

void LibcFractionDigitsToHms(const char* digits, char* out, size_t size) {
    WriteHms(FractionFromDigits(digits) * kHoursPerDay, out, size);
}

void ErfaFractionDigitsToHms(const char* digits, char* out, size_t size) {
    char sign = '+';
    int hmsf[4] = {};
    // eraD2tf takes days and, with 3 decimals, puts thousandths of a second in hmsf[3]. For digits
    // "5", the fraction 0.5 gives 12h0mn0.000s.
    eraD2tf(3, FractionFromDigits(digits), &sign, hmsf);
    std::snprintf(out, size, "%dh%dmn%d.%03ds", hmsf[0], hmsf[1], hmsf[2], hmsf[3]);
}

void NovaFractionDigitsToHms(const char* digits, char* out, size_t size) {
    ln_hms hms;
    // ln_deg_to_hms works in degrees, so the fraction of a day is scaled to 360 degrees: 0.5 gives
    // 180 degrees, which is 12h.
    ln_deg_to_hms(FractionFromDigits(digits) * 360.0, &hms);
    std::snprintf(out, size, "%dh%dmn%.3fs", hms.hours, hms.minutes, hms.seconds);
}

void ErfaSiderealTimeText(double julianDay, double /*decimalDay*/, double longitude, char* out, size_t size) {
    // eraGmst82 returns radians, scaled here to hours. Longitude is West positive, so longitude /
    // 15 is subtracted: a GMST of 1h at 30 degrees gives -1, which wraps to 23h.
    const double greenwichHours = eraGmst82(julianDay, 0.0) * kHoursPerRadian;
    WriteHms(HoursIntoDay(greenwichHours - longitude / kDegreesPerHour), out, size);
}

void NovaSiderealTimeText(double julianDay, double /*decimalDay*/, double longitude, char* out, size_t size) {
    // ln_get_mean_sidereal_time already returns hours, so no scaling is needed here.
    const double greenwichHours = ln_get_mean_sidereal_time(julianDay);
    WriteHms(HoursIntoDay(greenwichHours - longitude / kDegreesPerHour), out, size);
}

void LibcDateStamp(const char* yearText, const char* monthText, const char* decimalDayLabel,
                   const char* julianDayLabel, char* out, size_t size) {
    char yearMonth[32];
    const size_t yearLength = std::strlen(yearText);
    // The third and fourth characters of the year are kept, so "2024" gives "24". For a year
    // shorter than four characters, %c writes a '\0' that ends the text early.
    std::snprintf(yearMonth, sizeof yearMonth, "%c%c", yearLength > 2 ? yearText[2] : '\0',
                  yearLength > 3 ? yearText[3] : '\0');
    char withMonth[48];
    const int month = std::atoi(monthText);
    // Months below 10 get a leading zero: 3 gives "03" and 11 gives "11".
    std::snprintf(withMonth, sizeof withMonth, month >= 10 ? "%s%d" : "%s0%d", yearMonth, month);
    // The first 13 characters of the label are skipped. A label of 13 characters or fewer reads as
    // the empty string, which gives 0.0.
    const double decimalDay =
        std::strtod(std::strlen(decimalDayLabel) > 13 ? decimalDayLabel + 13 : "", nullptr);
    const double julianDay = std::strtod(std::strlen(julianDayLabel) > 3 ? julianDayLabel + 3 : "", nullptr);
    // Decimal days below 10 get a leading zero. Year "2024", month "3" and day 5.25 give
    // "240305.250 " followed by the Julian day.
    std::snprintf(out, size, decimalDay >= 10 ? "%s%.3f %.3f" : "%s0%.3f %.3f", withMonth, decimalDay,
                  julianDay);
}

void LibcReportLine(const char* object, const char* dateStamp, const char* magnitude, const char* filterCode,
                    const char* observer, char* out, size_t size) {
    // Magnitude and filter code are joined with no space between them. Every other field is
    // separated by a single space.
    std::snprintf(out, size, "%s %s %s%s %s", object, dateStamp, magnitude, filterCode, observer);
}
