#include "report/ReportLine.h"

#include "astro/BoundedText.h"
#include "astro/NumberText.h"

#include <cstring>

namespace {

// The year's two characters in the stamp are its third and fourth.
constexpr size_t kYearDigitsOffset = 2;
constexpr size_t kYearDigitsCount = 2;

// Months and decimal days below this get a leading "0".
constexpr int32_t kTwoDigitMonth = 10;
constexpr double kTwoDigitDay = 10;

constexpr int kStampDecimals = 3;

// The part of a label after its caption; empty when the label is not even as long as that.
const char* AfterCaption(const char* label, size_t captionLength) {
    if (label == nullptr) return "";
    for (size_t i = 0; i < captionLength; ++i) {
        if (label[i] == '\0') return "";
    }
    return label + captionLength;
}

}  // namespace

const FilterChoice kFilterChoices[kFilterChoiceCount] = {
    {"Pas de filtre", "C"},
    {"Filtre R", "Rc"},
    {"Filtre V", "V"},
    {"Filtre I", "I"},
};

void FormatDateStamp(const char* yearText, const char* monthText, const char* decimalDayLabel,
                     const char* julianDayLabel, char* out, size_t size) {
    CBoundedText text(out, size);

    // 1. Year characters: the third and fourth, as far as the text reaches.
    const char* year = yearText != nullptr ? yearText : "";
    if (std::strlen(year) > kYearDigitsOffset) text.AppendPrefix(year + kYearDigitsOffset, kYearDigitsCount);

    // 2. Month on at least two characters.
    const int32_t month = ReadInteger(monthText);
    if (month < kTwoDigitMonth) text.AppendChar('0');
    text.AppendInt(month);

    // 3-5. Decimal day and Julian day, the "0" decided on the value before rounding.
    const double decimalDay = ReadDecimalNumber(AfterCaption(decimalDayLabel, kDecimalDayCaptionLength));
    const double julianDay = ReadDecimalNumber(AfterCaption(julianDayLabel, kJulianDayCaptionLength));
    if (!(decimalDay >= kTwoDigitDay)) text.AppendChar('0');
    text.AppendFixed(decimalDay, kStampDecimals);
    text.AppendChar(' ');
    text.AppendFixed(julianDay, kStampDecimals);
}

void FormatReportLine(const char* object, const char* dateStamp, const char* magnitude,
                      const char* filterCode, const char* observer, char* out, size_t size) {
    CBoundedText text(out, size);
    text.Append(object);
    text.AppendChar(' ');
    text.Append(dateStamp);
    text.AppendChar(' ');
    text.Append(magnitude);
    text.Append(filterCode);
    text.AppendChar(' ');
    text.Append(observer);
}

const char* FilterCodeForIndex(int32_t listIndex, const char* currentCode) {
    if (listIndex < 0 || listIndex >= kFilterChoiceCount) return currentCode;
    return kFilterChoices[listIndex].code;
}
