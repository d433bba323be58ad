// Fuzz target: the road of the conversion dialog's date section, from any six texts the date and
// time fields can hold (typed or pasted) to the calendar text of the Julian day computed.
// Each text goes through its field's handler as the dialog runs it (a refused text empties the
// field), then the recalculation reads the fields, CalendarToJulianDay computes the Julian day,
// and JulianDayToCalendarText turns it back into a date.
// Checks: no letter, blank or sign but the year's leading minus reaches the arithmetic; a text
// that is kept is the number it reads as (nothing of it dropped); every value is within its
// field's range; the calendar text keeps its buffer's promises; and where the fields make a date
// and time that exists in its calendar, the text names that same date and time, to its
// millisecond.
#include "FuzzSupport.h"

#include "astro/CalendarText.h"
#include "astro/JulianDay.h"
#include "astro/NumberText.h"
#include "conversion/DateFields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
                if (text.empty()) FuzzFailure("the empty field is refused", text.c_str());
                text.clear();  // the field emptied; its handler then sees the empty text
                break;
            case DateFieldVerdict::Incomplete:
            case DateFieldVerdict::Complete:
                return text;
        }
    }
    FuzzFailure("a field's handler keeps changing its text", text.c_str());
}

// What a field may bring to the arithmetic, written out apart from the rules: digits, after one
// leading minus sign in the year.
bool IsNumberText(const std::string& text, bool minusAllowed) {
    const size_t first = minusAllowed && !text.empty() && text[0] == '-' ? 1 : 0;
    return text.find_first_not_of("0123456789", first) == std::string::npos;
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

// Years, either side of year 0, within which a Julian day keeps a millisecond of the time of day:
// below 2^23 days, a double resolves about 0.1 ms.
constexpr int32_t kLargestYearToTheMillisecond = 15000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> texts = SplitFuzzInput(data, size, kFieldCount, 64);

    int32_t values[kFieldCount];
    for (size_t i = 0; i < kFieldCount; ++i) {
        const DateFieldRule& rule = *kRules[i];
        const bool isYear = rule.allowsMinus;
        const std::string kept = AfterHandler(rule, texts[i]);
        const std::string read = ReadField(kept, size_t(rule.valueReadSize));
        if (!IsNumberText(read, isYear))
            FuzzFailure("a field brings more than a number to the arithmetic", read.c_str());
        values[i] = DateFieldValue(rule, read.c_str());
        if ((!isYear && values[i] < 0) || values[i] > rule.maxValue) {
            FuzzFailure("a field's value passed its range", read.c_str());
        }
        // The year is the number its text reads as, sign included (atoi's, saturated to 32 bits).
        if (isYear) {
            const long long number = std::strtoll(read.c_str(), nullptr, 10);  // at most 18 characters
            const long long expected = number > INT32_MAX   ? INT32_MAX
                                       : number < INT32_MIN ? INT32_MIN
                                                            : number;
            if (values[i] != expected)
                FuzzFailure("the year is not the number its text reads as", read.c_str());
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

    // Before the Julian day 0 (-4712 January 1, 12h) the calendar text is only kept in its form.
    if (!DateExists(day, month, year) || hour > 23 || year > kLargestYearToTheMillisecond ||
        year < -kLargestYearToTheMillisecond || julianDay < 0) {
        return 0;
    }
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
