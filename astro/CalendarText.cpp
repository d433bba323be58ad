#include "astro/CalendarText.h"

#include "astro/BoundedText.h"
#include "astro/CalendarConstants.h"
#include "astro/NumberText.h"
#include "astro/TimeUnits.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kSecondsDecimals = 3;
constexpr int kDecimalDayDecimals = 5;

// First day number (Julian day + 0.5, truncated) read in the Gregorian calendar.
constexpr int32_t kFirstGregorianDayNumber = 2299161;

// Gregorian correction: the number of century years since this origin (day number) that are
// not leap years, with the mean Gregorian century length (days).
constexpr double kGregorianCorrectionOrigin = 1867216.25;
constexpr double kDaysPerGregorianCentury = 36524.25;

// Day count from -4716 March 1 (days) and the Julian year's mean length.
constexpr int32_t kDayCountShift = 1524;
constexpr double kYearStartCorrection = 122.1;
constexpr double kDaysPerJulianYear = 365.25;

// Year origins of the count, for March to December and for January and February.
constexpr int32_t kYearOriginMarchToDecember = 4716;
constexpr int32_t kYearOriginJanuaryFebruary = 4715;

// Negative day numbers are moved into the algorithm's domain by whole four-year cycles of the
// Julian calendar (days, years).
constexpr int64_t kDaysPerJulianCycle = 1461;
constexpr int32_t kYearsPerJulianCycle = 4;

// Longest part of the typed number echoed in the out-of-range text.
constexpr size_t kEchoedNumberLength = 40;

void WriteOutOfRange(const char* julianDayText, size_t consumed, char* out, size_t size) {
    CBoundedText text(out, size);
    text.Append("Jour julien hors limites\n");
    const char* number = julianDayText;
    while (consumed > 0 && (*number == ' ' || (*number >= '\t' && *number <= '\r'))) {
        ++number;
        --consumed;
    }
    if (consumed > kEchoedNumberLength) {
        text.AppendPrefix(number, kEchoedNumberLength);
        text.Append("...");
    } else {
        text.AppendPrefix(number, consumed);
    }
}

// Largest magnitude of hours whose parts are carried: the hours part must take one more unit
// within 32 bits. Beyond it (and for NaN) the parts are printed as they come.
constexpr double kLargestCarriedHours = 2147483647.0;

// A number of hours as it is printed: whole hours, whole minutes and seconds.
struct HmsParts {
    int32_t hours;
    int32_t minutes;
    double seconds;
};

// The seconds as printed with kSecondsDecimals decimals, read back.
double PrintedSeconds(double seconds) {
    char text[kMaxFixedTextLength + 1];
    FormatFixed(seconds, kSecondsDecimals, text, sizeof text);
    return ReadDecimalNumber(text);
}

// Splits hours into parts taken from the unrounded value, then carries what printing would show
// as a full unit: seconds that print as 60.000 are one more minute, 60 minutes one more hour (a
// value below 0 carries toward -60 likewise). The hours may thus reach 24 from below.
HmsParts SplitHms(double hours) {
    HmsParts parts;
    parts.hours = TruncateToInt32(hours);
    const double minutes = (hours - parts.hours) * kMinutesPerHour;
    parts.minutes = TruncateToInt32(minutes);
    parts.seconds = (minutes - parts.minutes) * kSecondsPerMinute;
    if (!(std::fabs(hours) < kLargestCarriedHours)) return parts;

    const int32_t unit = hours < 0 ? -1 : 1;
    if (std::fabs(PrintedSeconds(parts.seconds)) >= kSecondsPerMinute) {
        parts.seconds = 0;
        parts.minutes += unit;
    }
    // Also when the minutes themselves came out as 60 (hours a hair below a whole hour).
    if (parts.minutes == unit * int32_t(kMinutesPerHour)) {
        parts.minutes = 0;
        parts.hours += unit;
    }
    return parts;
}

// FormatHms's text, appended to a text being built.
void AppendHms(CBoundedText& text, const HmsParts& parts) {
    text.AppendInt(parts.hours);
    text.AppendChar('h');
    text.AppendInt(parts.minutes);
    text.Append("mn");
    text.AppendFixed(parts.seconds, kSecondsDecimals);
    text.AppendChar('s');
}

// A date of the program's calendar (proleptic Julian before the reform, Gregorian from it).
struct CalendarDate {
    int32_t day;
    int32_t month;
    int32_t year;
};

// The date of a day number (a Julian day + 0.5, truncated; |z| < kLargestConvertibleJulianDay).
CalendarDate DateOfDayNumber(int64_t z) {
    // Negative day numbers are moved into the algorithm's domain by whole four-year cycles.
    int32_t cyclesAdded = 0;
    if (z < 0) {
        const int64_t cycles = (-z + kDaysPerJulianCycle - 1) / kDaysPerJulianCycle;
        z += cycles * kDaysPerJulianCycle;
        cyclesAdded = int32_t(cycles);
    }
    const int32_t dayNumber = int32_t(z);

    int32_t a = dayNumber;
    if (dayNumber >= kFirstGregorianDayNumber) {
        // The quotient of two exact doubles is correctly rounded: a whole quotient stays whole.
        const int32_t alpha =
            TruncateToInt32((dayNumber - kGregorianCorrectionOrigin) / kDaysPerGregorianCentury);
        a = dayNumber + 1 + alpha - alpha / 4;
    }
    const int32_t b = a + kDayCountShift;
    const int32_t c = TruncateToInt32((b - kYearStartCorrection) / kDaysPerJulianYear);
    const int32_t d = TruncateToInt32(kDaysPerJulianYear * c);
    const int32_t e = TruncateToInt32((b - d) / kDaysPerMonthFactor);

    CalendarDate date;
    date.day = b - d - TruncateToInt32(kDaysPerMonthFactor * e);
    date.month = e < 13.5 ? e - 1 : e - 13;
    date.year = date.month > 2.5 ? c - kYearOriginMarchToDecember : c - kYearOriginJanuaryFebruary;
    date.year -= cyclesAdded * kYearsPerJulianCycle;
    return date;
}

// "/month/year" of a date.
void AppendMonthAndYear(CBoundedText& text, const CalendarDate& date) {
    text.AppendChar('/');
    text.AppendInt(date.month);
    text.AppendChar('/');
    text.AppendInt(date.year);
}

}  // namespace

void FormatHms(double hours, char* out, size_t size) {
    HmsParts parts = SplitHms(hours);
    // A time of day that rounds up to a whole day reads as the day's start.
    if (hours >= 0 && hours < kHoursPerDay && parts.hours == int32_t(kHoursPerDay)) parts.hours = 0;
    CBoundedText text(out, size);
    AppendHms(text, parts);
}

void JulianDayToCalendarText(const char* julianDayText, char* out, size_t size) {
    size_t consumed = 0;
    const double x = ReadDecimalNumber(julianDayText, &consumed);
    const double shifted = x + 0.5;                              // days counted from 0h UT
    if (!(std::fabs(shifted) < kLargestConvertibleJulianDay)) {  // also catches NaN
        WriteOutOfRange(julianDayText, consumed, out, size);
        return;
    }

    // Day number and the fraction of the day since 0h UT. For x >= 0 the floor is the
    // truncation toward zero; below 0 it keeps the fraction in [0, 1].
    const int64_t z = FloorToInt32(shifted);
    const double f = shifted - double(z);
    const CalendarDate date = DateOfDayNumber(z);
    const double day = date.day + f;  // the day of the month with its fraction
    const int32_t wholeDay = TruncateToInt32(day);

    // First line: the date and the time of day. The line moves on to the next date when the
    // fraction rounded the day up to a whole one, or when the time rounds to 24h.
    HmsParts time = SplitHms((day - wholeDay) * kHoursPerDay);
    int64_t daysOn = wholeDay - date.day;
    if (time.hours == int32_t(kHoursPerDay)) {
        time.hours = 0;
        ++daysOn;
    }
    CBoundedText text(out, size);
    if (daysOn == 0) {
        text.AppendInt(wholeDay);
        AppendMonthAndYear(text, date);
    } else {
        const CalendarDate later = DateOfDayNumber(z + daysOn);
        text.AppendInt(later.day);
        AppendMonthAndYear(text, later);
    }
    text.Append(" \xE0 ");
    AppendHms(text, time);
    text.Append(" TU\nou le ");

    // Second line: the decimal day, on its own rounding. When that rounding reaches a day the
    // month does not have (past its end, or into the days the reform dropped), the line gives
    // the start of the next date instead.
    char printedDay[kMaxFixedTextLength + 1];
    FormatFixed(day, kDecimalDayDecimals, printedDay, sizeof printedDay);
    if (ReadInteger(printedDay) > date.day) {
        const CalendarDate next = DateOfDayNumber(z + 1);
        if (next.day != date.day + 1) {
            text.AppendFixed(next.day, kDecimalDayDecimals);
            AppendMonthAndYear(text, next);
            return;
        }
    }
    text.Append(printedDay);
    AppendMonthAndYear(text, date);
}
