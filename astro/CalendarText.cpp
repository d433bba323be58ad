#include "astro/CalendarText.h"

#include "astro/BoundedText.h"
#include "astro/NumberText.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kMinutesPerHour = 60;
constexpr double kSecondsPerMinute = 60;
constexpr double kHoursPerDay = 24;
constexpr int kSecondsDecimals = 3;
constexpr int kDecimalDayDecimals = 5;

// First day number (Julian day + 0.5, truncated) read in the Gregorian calendar.
constexpr int32_t kFirstGregorianDayNumber = 2299161;

// Gregorian correction: the number of century years since this origin (day number) that are
// not leap years, with the mean Gregorian century length (days).
constexpr double kGregorianCorrectionOrigin = 1867216.25;
constexpr double kDaysPerGregorianCentury = 36524.25;

// Day count from -4716 March 1 (days), the Julian year's mean length and the month factor.
constexpr int32_t kDayCountShift = 1524;
constexpr double kYearStartCorrection = 122.1;
constexpr double kDaysPerJulianYear = 365.25;
constexpr double kDaysPerMonthFactor = 30.6001;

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

// FormatHms's text, appended to a text being built.
void AppendHms(CBoundedText& text, double hours) {
    const int32_t h = TruncateToInt32(hours);
    const double minutes = (hours - h) * kMinutesPerHour;
    const int32_t m = TruncateToInt32(minutes);
    const double s = (minutes - m) * kSecondsPerMinute;
    text.AppendInt(h);
    text.AppendChar('h');
    text.AppendInt(m);
    text.Append("mn");
    text.AppendFixed(s, kSecondsDecimals);
    text.AppendChar('s');
}

}  // namespace

void FormatHms(double hours, char* out, size_t size) {
    CBoundedText text(out, size);
    AppendHms(text, hours);
}

void JulianDayToCalendarText(const char* julianDayText, char* out, size_t size) {
    size_t consumed = 0;
    const double x = ReadDecimalNumber(julianDayText, &consumed);
    const double shifted = x + 0.5;  // days counted from 0h UT
    if (!(std::fabs(shifted) < kLargestConvertibleJulianDay)) {  // also catches NaN
        WriteOutOfRange(julianDayText, consumed, out, size);
        return;
    }

    // Day number and the fraction of the day since 0h UT. For x >= 0 the floor is the
    // truncation toward zero; below 0 it keeps the fraction in [0, 1).
    int64_t z = FloorToInt32(shifted);
    const double f = shifted - double(z);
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
        const int32_t alpha = TruncateToInt32((dayNumber - kGregorianCorrectionOrigin) / kDaysPerGregorianCentury);
        a = dayNumber + 1 + alpha - alpha / 4;
    }
    const int32_t b = a + kDayCountShift;
    const int32_t c = TruncateToInt32((b - kYearStartCorrection) / kDaysPerJulianYear);
    const int32_t d = TruncateToInt32(kDaysPerJulianYear * c);
    const int32_t e = TruncateToInt32((b - d) / kDaysPerMonthFactor);

    const double day = (b - d - TruncateToInt32(kDaysPerMonthFactor * e)) + f;
    const int32_t month = e < 13.5 ? e - 1 : e - 13;
    int32_t year = month > 2.5 ? c - kYearOriginMarchToDecember : c - kYearOriginJanuaryFebruary;
    year -= cyclesAdded * kYearsPerJulianCycle;

    const int32_t wholeDay = TruncateToInt32(day);

    CBoundedText text(out, size);
    text.AppendInt(wholeDay);
    text.AppendChar('/');
    text.AppendInt(month);
    text.AppendChar('/');
    text.AppendInt(year);
    text.Append(" \xE0 ");
    AppendHms(text, (day - wholeDay) * kHoursPerDay);
    text.Append(" TU\nou le ");
    text.AppendFixed(day, kDecimalDayDecimals);
    text.AppendChar('/');
    text.AppendInt(month);
    text.AppendChar('/');
    text.AppendInt(year);
}
