// Fuzz target: the road of the conversion dialog's date section, from any six texts the date and
// time fields can hold (typed or pasted) to the calendar text of the Julian day computed.
// Each text goes through its field's handler as the dialog runs it (a refused text empties the
// field, the year keeps its digits), then the recalculation reads the fields, CalendarToJulianDay
// computes the Julian day, and JulianDayToCalendarText turns it back into a date.
// Checks: no sign, letter or blank reaches the arithmetic; every value is within its field's
// range; the calendar text keeps its buffer's promises; and where the fields make a date and time
// that exists in its calendar, the text names that same date and time, to its millisecond.
#include "FuzzSupport.h"

#include "astro/CalendarText.h"
#include "astro/JulianDay.h"
#include "astro/NumberText.h"
#include "conversion/DateFields.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// In the order CalendarToJulianDay takes them.
const DateFieldRule* const kRules[] = {&kDayFieldRule,  &kMonthFieldRule,  &kYearFieldRule,
                                       &kHourFieldRule, &kMinuteFieldRule, &kSecondFieldRule};
constexpr size_t kFieldCount = sizeof kRules / sizeof kRules[0];

// What a read of readSize bytes takes of a field's text (the check reads it whole: the edit holds
// no more than that).
std::string ReadField(const std::string& text, size_t readSize) { return text.substr(0, readSize - 1); }

// The field's text once its handler has run (and run again on the text it put in).
std::string AfterHandler(const DateFieldRule& rule, std::string text) {
    for (int round = 0; round < 3; ++round) {
        const std::string read = ReadField(text, kDateFieldTextCapacity);
        switch (CheckDateField(rule, read.c_str())) {
            case DateFieldVerdict::Refused:
                text.clear();  // the field emptied; its handler then sees the empty text
                break;
            case DateFieldVerdict::NotDigits: {
                char digits[kDateFieldReadCapacity];
                KeepDigits(read.c_str(), digits, sizeof digits);
                text = digits;
                break;
            }
            case DateFieldVerdict::Incomplete:
            case DateFieldVerdict::Complete:
                return text;
        }
    }
    FuzzFailure("a field's handler keeps changing its text", text.c_str());
}

// The program's calendar: Julian before the reform of 1582 (October 4 followed by October 15),
// Gregorian from it.
bool DateExists(int32_t day, int32_t month, int32_t year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
    const bool leap = gregorian ? (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 : year % 4 == 0;
    if (day > (month == 2 && leap ? 29 : kDays[month - 1])) return false;
    return !(year == 1582 && month == 10 && day > 4 && day < 15);
}

// Years up to which a Julian day keeps a millisecond of the time of day: below 2^23 days, a
// double resolves about 0.1 ms. (The fields hold no sign, so years are never negative.)
constexpr int32_t kLargestYearToTheMillisecond = 15000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> texts = SplitFuzzInput(data, size, kFieldCount, 64);

    int32_t values[kFieldCount];
    for (size_t i = 0; i < kFieldCount; ++i) {
        const DateFieldRule& rule = *kRules[i];
        const std::string read = ReadField(AfterHandler(rule, texts[i]), size_t(rule.valueReadSize));
        if (!IsDigitsOnly(read.c_str()))
            FuzzFailure("a field brings more than digits to the arithmetic", read.c_str());
        values[i] = DateFieldValue(read.c_str());
        if (values[i] < 0 || (rule.message != nullptr && values[i] > rule.maxValue)) {
            FuzzFailure("a field's value passed its range", read.c_str());
        }
    }
    const int32_t day = values[0], month = values[1], year = values[2];
    const int32_t hour = values[3], minute = values[4], second = values[5];

    double decimalDay = 0;
    const double julianDay = CalendarToJulianDay(day, month, year, hour, minute, second, &decimalDay);
    if (!std::isfinite(julianDay) || !std::isfinite(decimalDay))
        FuzzFailure("no finite Julian day", texts[2].c_str());
    char julianDayText[kMaxFixedTextLength + 1];
    FormatFixed(julianDay, kMaxFixedDecimals, julianDayText, sizeof julianDayText);

    CGuardedBuffer out(kCalendarTextSize);
    JulianDayToCalendarText(julianDayText, out.Data(), out.Size());
    const std::string text(out.Data(), out.Check("calendar text"));
    CheckNoFullUnitShown(text, true);

    if (!DateExists(day, month, year) || hour > 23 || year > kLargestYearToTheMillisecond) return 0;
    char expected[96];
    std::snprintf(expected, sizeof expected, "%d/%d/%d \xE0 %dh%dmn%d.000s TU\nou le ", day, month, year,
                  hour, minute, second);
    if (text.compare(0, std::strlen(expected), expected) != 0) {
        FuzzFailure("the calendar text names another date or time", text.c_str());
    }
    // The second line: the decimal day to five decimals, in the same month.
    double shownDay = 0;
    int shownMonth = 0, shownYear = 0;
    if (std::sscanf(text.c_str() + std::strlen(expected), "%lf/%d/%d", &shownDay, &shownMonth, &shownYear) !=
            3 ||
        shownMonth != month || shownYear != year || std::fabs(shownDay - decimalDay) > 0.5e-5 + 1e-9) {
        FuzzFailure("the decimal day names another day", text.c_str());
    }
    return 0;
}
