// The rules of the conversion dialog's six date and time fields, as pure text rules.
//
// The fields carry ES_NUMBER, which stops typed non-digits but not pasted ones: a pasted "-1",
// "+5", "1a" or " 7" reaches the dialog as it is. These rules decide what a field's text means:
// whether it is complete and within its range (the focus then moves on), refused (the field's
// "Erreur dans ..." box, the field emptied), or, for the year, which has no box, holding
// characters to remove. The recalculation reads the fields' values through DateFieldValue. The
// dialog applies the rules to its windows; the fuzz target of the date road applies them to any
// texts. Together they promise that no sign, letter or blank ever reaches the arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

// What one date or time field accepts.
//   checkReadSize: the check reads the field with this buffer size (at most checkReadSize - 1
//     characters);
//   valueReadSize: the recalculation reads it with this one;
//   completeLength: the check of the range is made when the text read has this many characters
//     (0: always);
//   maxValue: the largest value accepted (the smallest is 0: "00" is accepted);
//   message: the text of the field's "Erreur" box; null for the year, which has no box.
struct DateFieldRule {
    int checkReadSize;
    int valueReadSize;
    size_t completeLength;
    int32_t maxValue;
    const char* message;
};

// Day, month, hour, minute and second are read by their first two characters, both by the check
// and by the recalculation: a digit typed in front of "12" in the month ("312") is refused as 31
// instead of being used silently. The year is checked on its first four characters and read by
// the recalculation up to eighteen.
constexpr int kTwoDigitReadSize = 3;
constexpr int kYearCheckReadSize = 5;
constexpr int kYearValueReadSize = 19;
constexpr size_t kDateFieldReadCapacity = kYearValueReadSize;  // the largest of the read sizes
// The check looks at a field's whole text for characters that are not digits, so each field
// holds at most kDateFieldTextCapacity - 1 characters (its edit's limit, pastes included): a
// "12-" is refused although only its "12" would be read as the value.
constexpr size_t kDateFieldTextCapacity = 64;
static_assert(kDateFieldTextCapacity > kDateFieldReadCapacity, "the whole text holds every read");

inline constexpr DateFieldRule kDayFieldRule{kTwoDigitReadSize, kTwoDigitReadSize, 2, 31,
                                             " Erreur dans le jour !!"};
inline constexpr DateFieldRule kMonthFieldRule{kTwoDigitReadSize, kTwoDigitReadSize, 2, 12,
                                               " Erreur dans le mois !!"};
// The year has no range and no box: any whole year is a date.
inline constexpr DateFieldRule kYearFieldRule{kYearCheckReadSize, kYearValueReadSize, 4, 0, nullptr};
inline constexpr DateFieldRule kHourFieldRule{kTwoDigitReadSize, kTwoDigitReadSize, 2, 24,
                                              " Erreur dans les heures !!"};
inline constexpr DateFieldRule kMinuteFieldRule{kTwoDigitReadSize, kTwoDigitReadSize, 2, 59,
                                                " Erreur dans les minutes !!"};
inline constexpr DateFieldRule kSecondFieldRule{kTwoDigitReadSize, kTwoDigitReadSize, 0, 59,
                                                " Erreur dans les secondes !!"};

// Every buffer of kDateFieldReadCapacity bytes holds what either read of any field gives.
constexpr bool FitsReadCapacity(const DateFieldRule& rule) {
    return rule.checkReadSize > 0 && rule.valueReadSize >= rule.checkReadSize &&
           size_t(rule.valueReadSize) <= kDateFieldReadCapacity;
}
static_assert(FitsReadCapacity(kDayFieldRule) && FitsReadCapacity(kMonthFieldRule) &&
                  FitsReadCapacity(kYearFieldRule) && FitsReadCapacity(kHourFieldRule) &&
                  FitsReadCapacity(kMinuteFieldRule) && FitsReadCapacity(kSecondFieldRule),
              "a date field is read with more than kDateFieldReadCapacity bytes");

// What the dialog does after a field changed.
enum class DateFieldVerdict {
    Incomplete,  // nothing: the text is not yet a whole value (the focus stays)
    Complete,    // a whole value within the range: the focus moves to the next field
    Refused,     // the box rule.message, the field emptied, the focus kept
    NotDigits,   // the year only: the field is to keep only its digits (KeepDigits)
};

// IsDigitsOnly: whether text (NUL-terminated; null reads as empty) holds nothing but the digits
// 0 to 9. The empty text is digits only.
bool IsDigitsOnly(const char* text);

// CheckDateField: the verdict on a field's text after it changed.
//   Given: rule, the field's rule; text, the field's whole text.
//   Returns, for the day, month, hour, minute and second: Refused when the text holds anything
//   but digits, wherever and whatever its length, or when the characters the check reads make a
//   whole value above rule.maxValue; Complete when they make a whole value within it;
//   Incomplete otherwise. For
//   the year: NotDigits when text holds anything but digits; otherwise Complete when its first
//   four characters are there, Incomplete before.
//   Notes:
//   1. The empty text is Incomplete, except for the second, which is always checked: an empty
//      second is Complete (as an emptied field is 0).
DateFieldVerdict CheckDateField(const DateFieldRule& rule, const char* text);

// KeepDigits: the digits of text, in their order, into out.
//   Given: text (null reads as empty); out, a buffer of size bytes.
//   Writes: the digits, cut to size - 1, NUL-terminated when size > 0.
void KeepDigits(const char* text, char* out, size_t size);

// DateFieldValue: the value the recalculation takes from a field.
//   Given: text, the field's text as read with the rule's valueReadSize.
//   Returns: the text read by the atoi rules when it is digits only (the empty text gives 0);
//   0, as an emptied field, for any other text, so that a text the check has not yet seen
//   never brings a sign or a letter into the arithmetic. Eighteen digits saturate to INT32_MAX.
int32_t DateFieldValue(const char* text);
