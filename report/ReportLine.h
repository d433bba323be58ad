// The report line of one brightness measurement, in the AUDE association's report format.
//
// The report dialog builds the date stamp once, from what the conversion dialog shows, and the
// line again after every change of object, magnitude, filter or observer; the same line is shown,
// put on the clipboard and appended to the measurement log. These are its pure text rules: the
// dialog relies on them to give the same bytes in every build and never to write past its
// buffers, whatever the fields hold (a text too long is cut, never refused).
#pragma once

#include <cstddef>
#include <cstdint>

// Buffer sizes the report dialog uses (bytes, terminating NUL included).
constexpr size_t kDateStampSize = 50;
constexpr size_t kReportLineSize = 200;

// The captions that open the conversion dialog's two result labels, each followed by its number:
// the dialog composes the labels with them, and the date stamp skips them to read the numbers.
constexpr char kDecimalDayCaption[] =
    "Jour d\xE9"
    "cimal=";
constexpr char kJulianDayCaption[] = "JJ=";
// The decimals of each label's number, which the date stamp rounds to three.
constexpr int kDecimalDayLabelDecimals = 8;
constexpr int kJulianDayLabelDecimals = 5;

// The bytes the date stamp skips before each number: 13 of "Jour d\xE9" "cimal=" (one byte per
// character in code page 1252) and 3 of "JJ=".
constexpr size_t kDecimalDayCaptionLength = 13;
constexpr size_t kJulianDayCaptionLength = 3;
static_assert(sizeof kDecimalDayCaption - 1 == kDecimalDayCaptionLength, "the stamp skips the whole caption");
static_assert(sizeof kJulianDayCaption - 1 == kJulianDayCaptionLength, "the stamp skips the whole caption");

// FormatDateStamp: the date stamp "YYMMDD.ddd J.jjj" of a measurement.
//   Given: the conversion dialog's year text, month text, decimal-day label text (caption
//   included) and Julian-day label text (caption included); out, a buffer of size bytes
//   (kDateStampSize).
//   Writes:
//   - the third and fourth characters of the year text, as far as it reaches ("2000" gives
//     "00", "20001" gives "00", "99" gives nothing);
//   - the month read by the atoi rules, with a "0" in front when below 10 ("2" gives "02", "0"
//     and the empty text "00", "123" stays "123");
//   - the decimal day (the label after its 13-byte caption, read by the atof rules) with three
//     decimals, with a "0" in front when the value read is below 10 (compared before rounding:
//     9.9996 gives "010.000");
//   - one space and the Julian day (the label after its 3-byte caption) with three decimals.
//   Year 2000, month 2, "Jour d\xE9" "cimal=21.90000000" and "JJ=2451596.40000" give
//   "000221.900 2451596.400".
//   Notes:
//   1. A label shorter than its caption reads as 0, as a label holding its caption alone does.
//   2. Null texts read as empty texts.
void FormatDateStamp(const char* yearText, const char* monthText, const char* decimalDayLabel,
                     const char* julianDayLabel, char* out, size_t size);

// FormatReportLine: "%s %s %s%s %s" of object, date stamp, magnitude, filter code, observer.
//   Given: the five texts (null reads as empty); out, a buffer of size bytes (kReportLineSize).
//   Writes: the fields separated by single spaces, the filter code following the magnitude
//   directly; nothing is trimmed or checked, so an empty field leaves its separators in place.
//   "OBJ1", "000221.900 2451596.400", "12.3", "V", "ABC" give
//   "OBJ1 000221.900 2451596.400 12.3V ABC".
void FormatReportLine(const char* object, const char* dateStamp, const char* magnitude,
                      const char* filterCode, const char* observer, char* out, size_t size);

// One entry of the report dialog's filter list: the text shown and the code written.
struct FilterChoice {
    const char* shownText;
    const char* code;
};

// The filter list, in the order the dialog shows it (not sorted); entry 0 is selected when the
// dialog opens, so the code starts as kFilterChoices[0].code, "C".
constexpr int kFilterChoiceCount = 4;
extern const FilterChoice kFilterChoices[kFilterChoiceCount];

// FilterCodeForIndex: the filter code of the list entry at listIndex.
//   Given: listIndex as the list reports it (negative when nothing is selected); currentCode,
//   the code in use until now.
//   Returns: the entry's code for an index from 0 to kFilterChoiceCount - 1, otherwise
//   currentCode unchanged (the previous code stays).
const char* FilterCodeForIndex(int32_t listIndex, const char* currentCode);
