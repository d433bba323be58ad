// The French sentences of the conversion dialog's three "Coller dans clipboard" buttons.
//
// Each button puts on the clipboard one sentence that states the conversion its group shows:
// the input as the user typed it and the result label as the dialog displays it, captions
// included. These are the sentences' pure text rules; the dialog reads its controls, calls one
// of these functions and hands the sentence to CopyTextToClipboard. Nothing is parsed or
// reformatted: the texts go into the sentence as they stand.
//
// Every text is cut here to the number of characters its place keeps (the k...Length constants
// below), so the dialog may pass a control's whole text or read it with a buffer of that length
// plus one; the sentence is the same. A null text counts as an empty one. All texts are code
// page 1252 ("\xE0" is "a grave", "\xE9" "e acute"); the sentence is written into the caller's
// buffer, always NUL-terminated, never past its capacity, cut when too long.
#pragma once

#include <cstddef>

// Buffer sizes of the three sentences (bytes, terminating NUL included).
constexpr size_t kJulianDaySentenceSize = 200;
constexpr size_t kCalendarSentenceSize = 100;
constexpr size_t kFractionSentenceSize = 200;

// Characters each text contributes at most.
// Julian-day group: the typed Julian day and the two-line calendar label.
constexpr size_t kSentenceJulianDayInputLength = 48;
constexpr size_t kSentenceCalendarLabelLength = 98;
// Calendar-date group: day, month, hour, minute and second fields; year field; the "JJ=" label
// and the "Jour d\xE9" "cimal=" label.
constexpr size_t kSentenceDateFieldLength = 2;
constexpr size_t kSentenceYearLength = 4;  // digits, after a minus sign where there is one
constexpr size_t kSentenceJulianDayLabelLength = 50;
constexpr size_t kSentenceDecimalDayLabelLength = 49;
// Day-fraction group: the typed digits and the hours-minutes-seconds label.
constexpr size_t kSentenceFractionDigitsLength = 48;
constexpr size_t kSentenceHmsLabelLength = 98;

// FormatJulianDayConversionSentence: "Conversion du jour julien %s : %s".
//   Given: input, the Julian-day field's text; calendarLabel, the calendar label's text (the
//   two lines of JulianDayToCalendarText); out, a buffer of size bytes (kJulianDaySentenceSize).
//   Writes: the sentence of the input (first 48 characters) and the label (first 98
//   characters), the label's first line feed replaced by one space, so that the sentence reads
//   on one line; any later line feed stays. "2451545" and "1/1/2000 \xE0 12h0mn0.000s TU\nou le
//   1.50000/1/2000" give "Conversion du jour julien 2451545 : 1/1/2000 \xE0 12h0mn0.000s TU ou
//   le 1.50000/1/2000".
//   Notes:
//   1. A label without a line feed (the template's "Date", shown before any Julian day has been
//      typed) goes into the sentence as it stands.
//   2. Only the label's first 98 characters are searched: a line feed beyond them is not in the
//      sentence anyway.
void FormatJulianDayConversionSentence(const char* input, const char* calendarLabel, char* out, size_t size);

// FormatCalendarConversionSentence: "Conversion du %s %s %s \xE0 %sh%smn%ss : %s %s".
//   Given: the day, month, year, hour, minute and second fields' texts, the "JJ=" label and the
//   "Jour d\xE9" "cimal=" label, as the dialog shows them; out, a buffer of size bytes
//   (kCalendarSentenceSize).
//   Writes: the sentence of the texts in that order, each cut to its length (2 characters of
//   each date and time field, 4 of the year after its minus sign if it has one, 50 of the "JJ="
//   label, 49 of the other label). "21",
//   "02", "2000", "21", "36", "00", "JJ=2451596.40000", "Jour d\xE9" "cimal=21.90000000" give
//   "Conversion du 21 02 2000 \xE0 21h36mn00s : JJ=2451596.40000 Jour d\xE9" "cimal=21.90000000".
//   Notes:
//   1. The labels the dialog writes keep the sentence within 99 characters; longer texts cut
//      the sentence at the buffer's end.
//   2. Empty fields leave empty places: "Conversion du    \xE0 hmns : JJ= Jour d\xE9" "cimal=".
void FormatCalendarConversionSentence(const char* day, const char* month, const char* year, const char* hour,
                                      const char* minute, const char* second, const char* julianDayLabel,
                                      const char* decimalDayLabel, char* out, size_t size);

// FormatFractionConversionSentence: "Conversion de la partie d\xE9" "cimale %s : %s".
//   Given: digits, the day-fraction field's text; hmsLabel, the hours-minutes-seconds label's
//   text; out, a buffer of size bytes (kFractionSentenceSize).
//   Writes: the sentence of the digits (first 48 characters) and the label (first 98). "0658"
//   and "1h34mn45.120s" give "Conversion de la partie d\xE9" "cimale 0658 : 1h34mn45.120s".
void FormatFractionConversionSentence(const char* digits, const char* hmsLabel, char* out, size_t size);
