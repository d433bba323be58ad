// Fuzz target: JulianDayToCalendarText on any typed text. Checks that the dialog's buffer gets
// the two-line text within its capacity, that a smaller buffer gets a cut prefix of it, and that
// rounding never shows 60s, 60mn, 24h or a day its month lacks.
#include "FuzzSupport.h"

#include "astro/CalendarText.h"

#include <cstdio>
#include <string>

namespace {

// The program's calendar: Julian before the reform of 1582 (October 4 followed by October 15),
// Gregorian from it.
void CheckDayOfMonth(int day, int month, int year, const std::string& text) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) FuzzFailure("calendar text names no month", text.c_str());
    const bool leap = year < 1582 ? year % 4 == 0 : (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = month == 2 && leap ? 29 : kDays[month - 1];
    if (day < 1 || day > days) FuzzFailure("calendar text names a day its month lacks", text.c_str());
    if (year == 1582 && month == 10 && day > 4 && day < 15)
        FuzzFailure("calendar text names a day the reform dropped", text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses the size of a second, smaller buffer.
    const size_t smallSize = size > 0 ? data[0] % 64 : 0;
    const std::string input = SplitFuzzInput(data, size, 1, 4096)[0];

    CGuardedBuffer full(kCalendarTextSize);
    JulianDayToCalendarText(input.c_str(), full.Data(), full.Size());
    const size_t length = full.Check("calendar text");
    const std::string text(full.Data(), length);
    if (text.find('\n') == std::string::npos || text.find('\n') != text.rfind('\n')) {
        FuzzFailure("calendar text must have exactly two lines", text.c_str());
    }
    if (length + 1 == kCalendarTextSize)
        FuzzFailure("calendar text filled the dialog's buffer", text.c_str());
    CheckNoFullUnitShown(text, true);
    // Both lines name a day their month has (the second line's decimal day included).
    int day1 = 0, month1 = 0, year1 = 0, month2 = 0, year2 = 0;
    double day2 = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d", &day1, &month1, &year1) == 3 &&
        std::sscanf(text.c_str() + text.find('\n') + 1, "ou le %lf/%d/%d", &day2, &month2, &year2) == 3) {
        CheckDayOfMonth(day1, month1, year1, text);
        CheckDayOfMonth(int(day2), month2, year2, text);
    }

    CGuardedBuffer cut(smallSize);
    JulianDayToCalendarText(input.c_str(), cut.Data(), cut.Size());
    const size_t cutLength = cut.Check("cut calendar text");
    if (smallSize > 0 && std::string(cut.Data(), cutLength) != text.substr(0, smallSize - 1)) {
        FuzzFailure("a smaller buffer must get a prefix of the text", cut.Data());
    }
    return 0;
}
