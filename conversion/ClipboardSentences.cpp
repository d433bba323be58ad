/*
 * Builds the three clipboard sentences by appending fixed French words and the caller's texts, in
 * sentence order, to a CBoundedText wrapped around the caller's buffer. Each text is cut to its
 * constant length as it goes in. AppendOnOneLine serves only the Julian-day sentence, whose
 * calendar label has two lines.
 */
#include "conversion/ClipboardSentences.h"

#include "astro/BoundedText.h"

namespace {

// The calendar label's first `count` characters, its first line feed written as one space.
void AppendOnOneLine(CBoundedText& text, const char* label, size_t count) {
    // A null label adds nothing, so it counts as an empty one.
    if (label == nullptr) return;
    size_t lineEnd = 0;
    while (lineEnd < count && label[lineEnd] != '\0' && label[lineEnd] != '\n') ++lineEnd;
    text.AppendPrefix(label, lineEnd);
    // The scan stops at the cut, the end or the first line feed. With count 98 and a line feed at
    // offset 30, 30 characters go in, then the space, then at most 67 characters.
    if (lineEnd == count || label[lineEnd] == '\0') return;  // no line feed within the cut
    text.AppendChar(' ');
    text.AppendPrefix(label + lineEnd + 1, count - lineEnd - 1);
}

}  // namespace

void FormatJulianDayConversionSentence(const char* input, const char* calendarLabel, char* out, size_t size) {
    CBoundedText text(out, size);
    text.Append("Conversion du jour julien ");
    text.AppendPrefix(input, kSentenceJulianDayInputLength);
    text.Append(" : ");
    AppendOnOneLine(text, calendarLabel, kSentenceCalendarLabelLength);
}

void FormatCalendarConversionSentence(const char* day, const char* month, const char* year, const char* hour,
                                      const char* minute, const char* second, const char* julianDayLabel,
                                      const char* decimalDayLabel, char* out, size_t size) {
    CBoundedText text(out, size);
    text.Append("Conversion du ");
    text.AppendPrefix(day, kSentenceDateFieldLength);
    text.AppendChar(' ');
    text.AppendPrefix(month, kSentenceDateFieldLength);
    text.AppendChar(' ');
    // The year's four digits, after the minus sign of a year before year 0.
    if (year != nullptr && *year == '-') text.AppendChar(*year++);
    // After a taken sign, year points past it, so "-0500" still gives its four digits "0500".
    text.AppendPrefix(year, kSentenceYearLength);
    text.Append(" \xE0 ");
    text.AppendPrefix(hour, kSentenceDateFieldLength);
    text.AppendChar('h');
    text.AppendPrefix(minute, kSentenceDateFieldLength);
    text.Append("mn");
    text.AppendPrefix(second, kSentenceDateFieldLength);
    text.Append("s : ");
    text.AppendPrefix(julianDayLabel, kSentenceJulianDayLabelLength);
    text.AppendChar(' ');
    text.AppendPrefix(decimalDayLabel, kSentenceDecimalDayLabelLength);
}

void FormatFractionConversionSentence(const char* digits, const char* hmsLabel, char* out, size_t size) {
    CBoundedText text(out, size);
    // The literal is split so that the "c" is not read as part of the hexadecimal escape "\xE9".
    text.Append(
        "Conversion de la partie d\xE9"
        "cimale ");
    text.AppendPrefix(digits, kSentenceFractionDigitsLength);
    text.Append(" : ");
    text.AppendPrefix(hmsLabel, kSentenceHmsLabelLength);
}
