// Fuzz target: the observation times dialog's field readers, from any texts its start date,
// start time and length fields can hold (typed or pasted), as each keystroke reads them.
// Checks: a verdict's reason is there exactly when it refuses; a value read is within its range
// (a date that exists, a time of day with at most a 60th second and three decimals, a length of
// 0 to a day); a value read is written back by the dialog's own functions into a text that reads
// back as the same value; the written texts keep their buffers' promises.
#include "FuzzSupport.h"

#include "obstime/ObservationEntry.h"

#include <cmath>
#include <string>

namespace {

void CheckReason(const EntryCheck& check, const char* text) {
    if (check.reason == nullptr) FuzzFailure("a check without a reason text", text);
    const bool hasReason = check.reason[0] != '\0';
    if (hasReason != (check.verdict == EntryVerdict::Refused))
        FuzzFailure("a reason without a refusal, or a refusal without a reason", text);
}

bool IsLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

void CheckDate(const std::string& text) {
    CalendarDate date = {-1, -1, -1};
    const EntryCheck check = ReadStartDate(text.c_str(), &date);
    CheckReason(check, text.c_str());
    if (check.verdict != EntryVerdict::Valid) {
        if (date.year != -1) FuzzFailure("a date set by a text not read", text.c_str());
        return;
    }
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 1000 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > kDays[date.month - 1] + (date.month == 2 && IsLeap(date.year) ? 1 : 0))
        FuzzFailure("a date read that does not exist", text.c_str());
    CGuardedBuffer written(kStartDateTextSize);
    FormatStartDate(date, written.Data(), written.Size());
    written.Check("FormatStartDate");
    CalendarDate again = {};
    if (ReadStartDate(written.Data(), &again).verdict != EntryVerdict::Valid || again.year != date.year ||
        again.month != date.month || again.day != date.day)
        FuzzFailure("a date written does not read back", written.Data());
}

void CheckTime(const std::string& text) {
    TimeOfDay time = {-1, -1, -1.0};
    const EntryCheck check = ReadStartTime(text.c_str(), &time);
    CheckReason(check, text.c_str());
    if (check.verdict != EntryVerdict::Valid) return;
    const double millis = time.second * 1000.0;
    if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || !(time.second >= 0) ||
        time.second >= 61 || std::fabs(millis - std::floor(millis + 0.5)) > 1e-6)
        FuzzFailure("a time read out of its range or finer than the millisecond", text.c_str());
    CGuardedBuffer written(kStartTimeTextSize);
    FormatStartTime(time, written.Data(), written.Size());
    written.Check("FormatStartTime");
    TimeOfDay again = {};
    if (ReadStartTime(written.Data(), &again).verdict != EntryVerdict::Valid || again.hour != time.hour ||
        again.minute != time.minute || again.second != time.second)
        FuzzFailure("a time written does not read back", written.Data());
}

void CheckExposure(const std::string& text) {
    double seconds = -1.0;
    const EntryCheck check = ReadExposureSeconds(text.c_str(), &seconds);
    CheckReason(check, text.c_str());
    if (check.verdict != EntryVerdict::Valid) return;
    if (!(seconds >= 0.0) || seconds > kLongestExposureSeconds)
        FuzzFailure("a length read out of its range", text.c_str());
    CGuardedBuffer written(kExposureTextSize);
    FormatExposureSeconds(seconds, written.Data(), written.Size());
    written.Check("FormatExposureSeconds");
    double again = -1.0;
    if (ReadExposureSeconds(written.Data(), &again).verdict != EntryVerdict::Valid ||
        std::fabs(again - seconds) > 0.0005 + 1e-9)
        FuzzFailure("a length written does not read back to the millisecond", written.Data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> fields = SplitFuzzInput(data, size, 3, kStartTimeFieldSize - 1);
    CheckDate(fields[0].substr(0, kStartDateFieldSize - 1));
    CheckTime(fields[1]);
    CheckExposure(fields[2].substr(0, kExposureFieldSize - 1));
    return 0;
}
