#include "astro/CivilCalendar.h"

namespace {

// Years are counted from March, so that February's leap day is the last day of its year, and in
// 400-year eras, the calendar's whole period.
constexpr int64_t kDaysPerEra = 146097;  // 400 years
constexpr int64_t kYearsPerEra = 400;
constexpr int64_t kDaysFromMarch0000To1970 = 719468;  // 0000 March 1 to 1970 January 1
constexpr int64_t kDaysPerCommonYear = 365;
// Days before the month m months after March: (153 m + 2) / 5 gives 0, 31, 61, 92, ... 337.
constexpr int64_t kDaysPerFiveMonths = 153;
constexpr int64_t kMonthsPerFive = 5;
constexpr int64_t kMarchFirstOffset = 2;
constexpr int32_t kFebruary = 2;
constexpr int32_t kMonthsPerYear = 12;
// March is month 0 of a year counted from March, January month 10 and February month 11.
constexpr int32_t kMarchBasedMonthOfJanuary = 10;
constexpr int32_t kMarch = 3;

}  // namespace

bool IsCivilLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInCivilMonth(int64_t year, int32_t month) {
    static const int8_t kDays[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsCivilLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day) {
    const bool beforeMarch = month <= kFebruary;
    const int64_t marchYear = beforeMarch ? year - 1 : year;
    const int64_t monthFromMarch =
        beforeMarch ? month - 1 + kMarchBasedMonthOfJanuary : month - kMarch;  // 0 to 11
    const int64_t era = FloorDivide(marchYear, kYearsPerEra);
    const int64_t yearOfEra = marchYear - era * kYearsPerEra;  // 0 to 399
    const int64_t dayOfYear =
        (kDaysPerFiveMonths * monthFromMarch + kMarchFirstOffset) / kMonthsPerFive + day - 1;
    const int64_t dayOfEra = yearOfEra * kDaysPerCommonYear + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * kDaysPerEra + dayOfEra - kDaysFromMarch0000To1970;
}

CivilDate CivilFromDays(int64_t days) {
    const int64_t fromMarch0000 = days + kDaysFromMarch0000To1970;
    const int64_t era = FloorDivide(fromMarch0000, kDaysPerEra);
    const int64_t dayOfEra = fromMarch0000 - era * kDaysPerEra;  // 0 to 146096
    // The era's years, each century short of its leap day but the fourth.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / kDaysPerCommonYear;
    const int64_t dayOfYear =
        dayOfEra - (kDaysPerCommonYear * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // 0 to 365
    const int64_t monthFromMarch =
        (kMonthsPerFive * dayOfYear + kMarchFirstOffset) / kDaysPerFiveMonths;  // 0 to 11
    CivilDate date;
    date.day =
        int32_t(dayOfYear - (kDaysPerFiveMonths * monthFromMarch + kMarchFirstOffset) / kMonthsPerFive + 1);
    date.month =
        int32_t(monthFromMarch < kMarchBasedMonthOfJanuary ? monthFromMarch + kMarch
                                                           : monthFromMarch + 1 - kMarchBasedMonthOfJanuary);
    date.year = yearOfEra + era * kYearsPerEra + (date.month <= kFebruary ? 1 : 0);
    return date;
}
