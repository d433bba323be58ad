#include "conversion/DateFields.h"

#include <cstring>

#include "astro/BoundedText.h"
#include "astro/NumberText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsDigitsOnly(const char* text) {
    if (text == nullptr) return true;
    for (; *text != '\0'; ++text) {
        if (!IsDigit(*text)) return false;
    }
    return true;
}

DateFieldVerdict CheckDateField(const DateFieldRule& rule, const char* text) {
    if (text == nullptr) text = "";
    // What the check reads: the first checkReadSize - 1 characters.
    char checked[kDateFieldReadCapacity];
    CBoundedText(checked, sizeof checked).AppendPrefix(text, size_t(rule.checkReadSize - 1));
    const size_t length = std::strlen(checked);

    if (rule.message == nullptr) {
        // The year: no box; characters that are not digits go, wherever the recalculation reads.
        if (!IsDigitsOnly(text)) return DateFieldVerdict::NotDigits;
        return length == rule.completeLength ? DateFieldVerdict::Complete : DateFieldVerdict::Incomplete;
    }
    // Anything but digits is refused at any length, like a value out of range: ES_NUMBER lets
    // a pasted sign or letter through, and atoi would read "-1" as -1 and "1a" as 1.
    if (!IsDigitsOnly(text)) return DateFieldVerdict::Refused;
    if (rule.completeLength != 0 && length != rule.completeLength) return DateFieldVerdict::Incomplete;
    return ReadInteger(checked) <= rule.maxValue ? DateFieldVerdict::Complete : DateFieldVerdict::Refused;
}

void KeepDigits(const char* text, char* out, size_t size) {
    CBoundedText digits(out, size);
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) {
        if (IsDigit(*text)) digits.AppendChar(*text);
    }
}

int32_t DateFieldValue(const char* text) { return IsDigitsOnly(text) ? ReadInteger(text) : 0; }
