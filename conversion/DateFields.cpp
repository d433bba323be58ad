#include "conversion/DateFields.h"

#include <cstring>

#include "astro/AsciiDigits.h"
#include "astro/BoundedText.h"
#include "astro/NumberText.h"

namespace {}  // namespace

bool IsDigitsOnly(const char* text) {
    if (text == nullptr) return true;
    for (; *text != '\0'; ++text) {
        if (!IsAsciiDigit(*text)) return false;
    }
    return true;
}

bool IsDateFieldText(const DateFieldRule& rule, const char* text) {
    if (text != nullptr && rule.allowsMinus && *text == '-') ++text;
    return IsDigitsOnly(text);
}

DateFieldVerdict CheckDateField(const DateFieldRule& rule, const char* text) {
    if (text == nullptr) text = "";
    // Anything else is refused at any length, like a value out of range: ES_NUMBER lets a pasted
    // sign or letter through, atoi would read "-1" as -1 and "1a" as 1, and a pasted
    // "2024-05-17" in the year would silently be the year 2024.
    if (!IsDateFieldText(rule, text)) return DateFieldVerdict::Refused;
    if (rule.allowsMinus && *text == '-') ++text;
    // What the check reads: the first checkReadSize - 1 digits.
    char checked[kDateFieldReadCapacity];
    CBoundedText(checked, sizeof checked).AppendPrefix(text, size_t(rule.checkReadSize - 1));
    const size_t length = std::strlen(checked);
    if (rule.completeLength != 0 && length != rule.completeLength) return DateFieldVerdict::Incomplete;
    return ReadInteger(checked) <= rule.maxValue ? DateFieldVerdict::Complete : DateFieldVerdict::Refused;
}

int32_t DateFieldValue(const DateFieldRule& rule, const char* text) {
    return IsDateFieldText(rule, text) ? ReadInteger(text) : 0;
}
