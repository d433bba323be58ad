// The rules of the conversion dialog's six date and time fields, as pure text rules.
//
// The fields carry ES_NUMBER, which stops typed non-digits but not pasted ones: a pasted "-1",
// "+5", "1a" or " 7" reaches the dialog as it is. These rules decide what a field's text means:
// whether it is complete and within its range (the focus then moves on) or refused (the field's
// "Erreur dans ..." box, the field emptied). The year alone may carry a leading minus sign: the
// program's own calendar texts print the years before year 0 so ("1/1/-4712"), and a year pasted
// from one of them keeps its meaning. The recalculation reads the fields' values through
// DateFieldValue. The dialog applies the rules to its windows; the fuzz target of the date road
// applies them to any texts. Together they promise that no letter, blank or stray sign ever
// reaches the arithmetic, and that a text never silently becomes another number.
#pragma once

#include <cstddef>
#include <cstdint>

// What one date or time field accepts.
//   checkReadSize: the check reads the field with this buffer size (at most checkReadSize - 1
//     characters);
//   valueReadSize: the recalculation reads it with this one;
//   completeLength: the check of the range is made when the text read has this many characters
//     (0: always);
//   completeLength counts digits: a leading minus sign, where allowed, is not one of them;
//   maxValue: the largest value accepted (the smallest is 0: "00" is accepted), for the digits
//     the check reads;
//   allowsMinus: a leading "-" makes the value negative (the year); elsewhere a sign is refused;
//   message: the text of the field's "Erreur" box.
struct DateFieldRule {
    int checkReadSize;
    int valueReadSize;
    size_t completeLength;
    int32_t maxValue;
    bool allowsMinus;
    const char* message;
};

// Day, month, hour, minute and second are read by their first two characters, both by the check
// and by the recalculation: a digit typed in front of "12" in the month ("312") is refused as 31
// instead of being used silently. The year is checked on its first four digits and read by the
// recalculation up to eighteen characters, its sign included.
constexpr int kTwoDigitReadSize = 3;
constexpr int kYearCheckReadSize = 5;
constexpr int kYearValueReadSize = 19;
constexpr size_t kDateFieldReadCapacity = kYearValueReadSize;  // the largest of the read sizes
// The check looks at a field's whole text for characters that are not digits, so each field
// holds at most kDateFieldTextCapacity - 1 characters (its edit's limit, pastes included): a
// "12-" is refused although only its "12" would be read as the value.
constexpr size_t kDateFieldTextCapacity = 64;
static_assert(kDateFieldTextCapacity > kDateFieldReadCapacity, "the whole text holds every read");

inline constexpr DateFieldRule kDayFieldRule{kTwoDigitReadSize,        kTwoDigitReadSize, 2, 31, false,
                                             " Erreur dans le jour !!"};
inline constexpr DateFieldRule kMonthFieldRule{kTwoDigitReadSize,        kTwoDigitReadSize, 2, 12, false,
                                               " Erreur dans le mois !!"};
// The year has no range: any whole year, before year 0 too, is a date. Its box is for a text
// that is no year at all ("2024-05-17", "12/05/2024", "1.5e3").
inline constexpr DateFieldRule kYearFieldRule{kYearCheckReadSize,
                                              kYearValueReadSize,
                                              4,
                                              INT32_MAX,
                                              true,
                                              " Erreur dans l'ann\xE9"
                                              "e !!"};
inline constexpr DateFieldRule kHourFieldRule{kTwoDigitReadSize,           kTwoDigitReadSize, 2, 24, false,
                                              " Erreur dans les heures !!"};
inline constexpr DateFieldRule kMinuteFieldRule{
    kTwoDigitReadSize, kTwoDigitReadSize, 2, 59, false, " Erreur dans les minutes !!"};
inline constexpr DateFieldRule kSecondFieldRule{
    kTwoDigitReadSize, kTwoDigitReadSize, 0, 59, false, " Erreur dans les secondes !!"};

// Every buffer of kDateFieldReadCapacity bytes holds what either read of any field gives (the
// check's digits after a sign included).
constexpr bool FitsReadCapacity(const DateFieldRule& rule) {
    return rule.checkReadSize > 0 && rule.valueReadSize >= rule.checkReadSize + (rule.allowsMinus ? 1 : 0) &&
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
};

// IsDigitsOnly: whether text (NUL-terminated; null reads as empty) holds nothing but the digits
// 0 to 9. The empty text is digits only.
bool IsDigitsOnly(const char* text);

// IsDateFieldText: whether text (null reads as empty) is one the field's value may be read from:
// digits only, after one leading "-" where rule.allowsMinus. The empty text and, for the year,
// "-" alone are such texts (both read as 0, as atoi reads them).
bool IsDateFieldText(const DateFieldRule& rule, const char* text);

// CheckDateField: the verdict on a field's text after it changed.
//   Given: rule, the field's rule; text, the field's whole text.
//   Returns: Refused when the text is not IsDateFieldText, wherever the other character stands
//   and whatever the text's length, or when the digits the check reads (the first
//   rule.checkReadSize - 1 after the sign) make a whole value above rule.maxValue; Complete when
//   they make a whole value within it; Incomplete otherwise.
//   Notes:
//   1. The empty text is Incomplete, except for the second, which is always checked: an empty
//      second is Complete (as an emptied field is 0).
//   2. A year's sign does not count among its characters: "-4712" is complete at its fourth
//      digit, as "4712" is.
DateFieldVerdict CheckDateField(const DateFieldRule& rule, const char* text);

// DateFieldValue: the value the recalculation takes from a field.
//   Given: rule, the field's rule; text, the field's text as read with the rule's valueReadSize.
//   Returns: the text read by the atoi rules when it is IsDateFieldText (the empty text gives 0,
//   "-4712" in the year -4712); 0, as an emptied field, for any other text, so that a text the
//   check has not yet seen never brings a sign or a letter into the arithmetic. Eighteen digits
//   saturate to INT32_MAX, a minus sign and seventeen to INT32_MIN.
int32_t DateFieldValue(const DateFieldRule& rule, const char* text);
