/*
 * Checks and writes the texts of the observation-time fields. Each Read function trims blanks and
 * matches the text against a pattern of digits and literal characters. It refuses a digit as soon
 * as no later typing can make the field right, and converts the digits and writes the value
 * through the pointer only on a full match. Each verdict comes back as an EntryCheck whose reason
 * is one of the French texts below, or "" unless refused. The Format and Make functions build
 * texts with CBoundedText, rounding once on whole milliseconds or whole units of a day, and
 * SameObjectName compares two names while skipping blanks and ignoring ASCII case.
 */
#include "obstime/ObservationEntry.h"

#include <cmath>

#include "astro/AsciiDigits.h"
#include "astro/BoundedText.h"
#include "astro/CivilCalendar.h"
#include "astro/NumberText.h"
#include "report/ReportLine.h"

const char kNoLeapSecondReason[] = "Pas de seconde intercalaire ce jour-l\xE0";
const char kOutsideComputedYearsReason[] = "Date hors de 1800 \xE0 2199";

const char kObjectSettingsSection[] = "OBJET";
const char kObjectNameKey[] = "Nom";
const char kRightAscensionKey[] = "Ascension droite";
const char kDeclinationKey[] =
    "D\xE9"
    "clinaison";

namespace {

// These shared verdicts carry "" as their reason; only Refused supplies one.
constexpr EntryCheck kEmpty = {EntryVerdict::Empty, ""};
constexpr EntryCheck kIncomplete = {EntryVerdict::Incomplete, ""};
constexpr EntryCheck kValid = {EntryVerdict::Valid, ""};
EntryCheck Refused(const char* reason) { return {EntryVerdict::Refused, reason}; }

const char kDateFormReason[] = "Forme attendue : AAAA-MM-JJ";
const char kMonthReason[] = "Mois de 01 \xE0 12";
const char kDayReason[] = "Ce jour n'existe pas dans ce mois";
const char kYearReason[] =
    "Ann\xE9"
    "e de 1000 \xE0 9999";
const char kTimeFormReason[] = "Forme attendue : hh:mm:ss.sss";
const char kHourReason[] = "Heures de 00 \xE0 23";
const char kMinuteReason[] = "Minutes de 00 \xE0 59";
const char kSecondReason[] = "Secondes de 00 \xE0 59";
const char kDecimalsReason[] =
    "Au plus 3 d\xE9"
    "cimales (ms)";
const char kExposureFormReason[] = "Des secondes, ex. 120 ou 0.5";
const char kExposureLengthReason[] = "Au plus 86400 s (un jour)";

// Only the lower bound is checked: four pattern digits already cap the year at 9999.
constexpr int32_t kFirstYear = 1000;
constexpr int kYearDigits = 4;  // years are written with four digits, zeros included

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text without its surrounding blanks, as [*begin, *end).
void Trim(const char* text, const char** begin, const char** end) {
    // A null text reads as the empty text, so it comes back Empty.
    const char* b = text ? text : "";
    while (IsBlank(*b)) ++b;
    const char* e = b;
    while (*e) ++e;
    while (e > b && IsBlank(e[-1])) --e;
    *begin = b;
    *end = e;
}

// Matches [begin, end) against a pattern of 'd' (a digit) and literal characters.
//   Returns: 1 when the text is the whole pattern; 0 when it is a proper beginning of it; -1
//   when it departs from it.
int MatchPattern(const char* begin, const char* end, const char* pattern) {
    const char* p = pattern;
    for (const char* c = begin; c < end; ++c, ++p) {
        // The text is longer than the pattern, as in "2023-03-145": refused, not incomplete.
        if (*p == '\0') return -1;
        if (*p == 'd' ? !IsAsciiDigit(*c) : *c != *p) return -1;
    }
    // If the text ran out before the pattern, this returns 0: "2023-0" against "dddd-dd-dd" stops
    // with p on a 'd'.
    return *p == '\0' ? 1 : 0;
}

// Precondition: the count characters were already matched as 'd', so no sign or stray character
// reaches the sum.
int32_t DigitsValue(const char* text, int count) {
    int32_t value = 0;
    for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

EntryCheck ReadStartDate(const char* text, CalendarDate* date) {
    const char *begin, *end;
    Trim(text, &begin, &end);
    if (begin == end) return kEmpty;
    const int match = MatchPattern(begin, end, "dddd-dd-dd");
    if (match < 0) return Refused(kDateFormReason);
    // A month or a day that can no longer become right is said at once, not at the last digit.
    const size_t length = size_t(end - begin);
    // begin[5] is the month's tens digit; anything above '1' can never give 01 to 12, so "2023-2"
    // is refused at once.
    if (length >= 6 && begin[5] > '1') return Refused(kMonthReason);
    if (length >= 7) {
        const int32_t month = DigitsValue(begin + 5, 2);
        // Catches "2023-13" and "2023-00" once both month digits are in.
        if (month < 1 || month > 12) return Refused(kMonthReason);
    }
    // A day's tens digit above '3' never exists; "2023-02-3" still waits for the full date and the
    // check below.
    if (length >= 9 && begin[8] > '3') return Refused(kDayReason);
    if (match == 0) return kIncomplete;

    const CalendarDate read = {DigitsValue(begin, 4), DigitsValue(begin + 5, 2), DigitsValue(begin + 8, 2)};
    if (read.year < kFirstYear) return Refused(kYearReason);
    // The month's real length decides: 2023-02-29 is refused here, 2024-02-29 accepted.
    if (read.day < 1 || read.day > DaysInCivilMonth(read.year, read.month)) return Refused(kDayReason);
    *date = read;
    return kValid;
}

EntryCheck ReadStartTime(const char* text, TimeOfDay* time) {
    const char *begin, *end;
    Trim(text, &begin, &end);
    if (begin == end) return kEmpty;
    // "hh:mm:ss", then an optional point and up to three decimals.
    const char* fraction = begin + 8 < end ? begin + 8 : end;
    const int match = MatchPattern(begin, fraction, "dd:dd:dd");
    if (match < 0) return Refused(kTimeFormReason);
    const size_t length = size_t(fraction - begin);
    // An hour's tens digit above '2' is hopeless; "24" to "29" fall to the next line.
    if (length >= 1 && begin[0] > '2') return Refused(kHourReason);
    if (length >= 2 && DigitsValue(begin, 2) > 23) return Refused(kHourReason);
    if (length >= 4 && begin[3] > '5') return Refused(kMinuteReason);
    // 60 is a leap second (the date decides); 61 and more never are.
    if (length >= 7 && begin[6] > '6') return Refused(kSecondReason);
    // Seconds up to 60 pass so that a leap second can be typed; "61" is refused here.
    if (length >= 8 && DigitsValue(begin + 6, 2) > 60) return Refused(kSecondReason);
    if (match == 0) return kIncomplete;

    int32_t millis = 0;
    if (fraction < end) {
        // A point followed by no digits, as in "21:05:33.", reads as .000.
        if (*fraction != '.') return Refused(kTimeFormReason);
        const char* digit = fraction + 1;
        int count = 0;
        for (; digit < end; ++digit, ++count) {
            if (!IsAsciiDigit(*digit)) return Refused(kTimeFormReason);
            // A fourth decimal is refused before it is added.
            if (count == kStartSecondDecimals) return Refused(kDecimalsReason);
            millis = millis * 10 + (*digit - '0');
        }
        // Pads to milliseconds: ".25" gives 25, then 250.
        for (; count < kStartSecondDecimals; ++count) millis *= 10;
    }
    time->hour = DigitsValue(begin, 2);
    time->minute = DigitsValue(begin + 3, 2);
    // "21:05:33.250" gives 33 + 250 / 1000 = 33.25 seconds.
    time->second = DigitsValue(begin + 6, 2) + millis / double(kMillisecondsPerSecond);
    return kValid;
}

EntryCheck ReadExposureSeconds(const char* text, double* seconds) {
    const char *begin, *end;
    Trim(text, &begin, &end);
    if (begin == end) return kEmpty;
    bool point = false, digit = false;
    for (const char* c = begin; c < end; ++c) {
        if (IsAsciiDigit(*c)) {
            digit = true;
        } else if (*c == '.' && !point) {
            point = true;
        } else {
            return Refused(kExposureFormReason);
        }
    }
    // Digits and at most one point remain here, so only a text without digits, which can only be
    // ".", is Incomplete; "1." is valid.
    if (!digit) return kIncomplete;  // "." alone: the digits come next
    // Digits and one point only, so the C rules read the whole text.
    const double value = ReadDecimalNumber(begin, nullptr);
    // Exactly 86400 is accepted; only larger values are refused.
    if (value > kLongestExposureSeconds) return Refused(kExposureLengthReason);
    *seconds = value;
    return kValid;
}

void FormatStartDate(CalendarDate date, char* out, size_t size) {
    CBoundedText text(out, size);
    text.AppendInt(date.year, kYearDigits);
    text.AppendChar('-');
    text.AppendInt(date.month, 2);
    text.AppendChar('-');
    text.AppendInt(date.day, 2);
}

void FormatStartTime(TimeOfDay time, char* out, size_t size) {
    CBoundedText text(out, size);
    text.AppendInt(time.hour, 2);
    text.AppendChar(':');
    text.AppendInt(time.minute, 2);
    text.AppendChar(':');
    // Whole milliseconds, so that the digits are those of the rounded value and never "59.1000".
    const int32_t millis = FloorToInt32(time.second * kMillisecondsPerSecond + 0.5);
    text.AppendInt(int32_t(millis / kMillisecondsPerSecond), 2);
    text.AppendChar('.');
    text.AppendInt(int32_t(millis % kMillisecondsPerSecond), kStartSecondDecimals);
}

void FormatExposureSeconds(double seconds, char* out, size_t size) {
    char fixed[kExposureTextSize];
    FormatFixed(seconds, kStartSecondDecimals, fixed, sizeof fixed);
    // Trailing zeros of the decimals go, and the point with them.
    size_t length = 0;
    while (fixed[length]) ++length;
    bool hasPoint = false;
    for (size_t i = 0; i < length; ++i) hasPoint = hasPoint || fixed[i] == '.';
    // Zeros are stripped only after a point, so a text without one keeps its trailing zeros.
    if (hasPoint) {
        while (length > 0 && fixed[length - 1] == '0') --length;
        if (length > 0 && fixed[length - 1] == '.') --length;
    }
    // Writes only the kept prefix: "1.250" becomes "1.25", and "120.000" becomes "120." and then
    // "120".
    CBoundedText(out, size).AppendPrefix(fixed, length);
}

DayAndSeconds RoundToMillisecond(DayAndSeconds utc, double dayLength) {
    DayAndSeconds rounded = utc;
    // Rounds half up to the millisecond; 86399.9996 s on an 86400 s day becomes 86400.0 and
    // carries to second 0 of the next day, while an 86401 s day keeps it.
    rounded.seconds = FloorToWhole(utc.seconds * kMillisecondsPerSecond + 0.5) / kMillisecondsPerSecond;
    if (rounded.seconds >= dayLength) {
        rounded.mjd += 1;
        rounded.seconds -= dayLength;
    }
    return rounded;
}

void FormatUtcJulianDate(DayAndSeconds utc, double dayLength, int decimals, char* out, size_t size) {
    constexpr int kMostDecimals = 9;
    if (decimals < 1) decimals = 1;
    if (decimals > kMostDecimals) decimals = kMostDecimals;
    int32_t unitsPerDay = 1;
    // unitsPerDay is at most 1e9, and units at most about 1.5e9, both within int32.
    for (int i = 0; i < decimals; ++i) unitsPerDay *= 10;
    // The Julian day of MJD 0's midnight is 2400000.5: the half day goes into the units.
    int32_t whole = utc.mjd + kModifiedJulianDayZeroWhole;
    // The half day moves midnight to Julian noon: with 5 decimals, 43200 s of 86400 gives 50000 +
    // 50000 = 100000, which carries to the next whole day with units 0.
    int32_t units = FloorToInt32(utc.seconds / dayLength * unitsPerDay + 0.5) + unitsPerDay / 2;
    while (units >= unitsPerDay) {
        units -= unitsPerDay;
        whole += 1;
    }
    CBoundedText text(out, size);
    text.AppendInt(whole);
    text.AppendChar('.');
    text.AppendInt(units, decimals);
}

void FormatInstantText(CalendarDate date, TimeOfDay time, char* out, size_t size) {
    char dateText[kStartDateTextSize];
    char timeText[kStartTimeTextSize];
    FormatStartDate(date, dateText, sizeof dateText);
    FormatStartTime(time, timeText, sizeof timeText);
    CBoundedText text(out, size);
    text.Append(dateText);
    text.AppendChar(' ');
    text.Append(timeText);
}

// The parts hold billionths of a day; the text shows hundred-millionths, rounded half up on the
// integers (a tie is exactly representable there, unlike in a double near 2.4 million).
void FormatShownJulianDate(JulianDateParts parts, char* out, size_t size) {
    constexpr int32_t kBillionthsPerShownUnit = 10;
    constexpr int32_t kShownUnitsPerDay = 100000000;
    int32_t whole = parts.whole;
    // Integer half-up: billionths 379551504 give (379551504 + 5) / 10 = 37955150; 999999996 gives
    // 100000000 and carries.
    int32_t units = (parts.billionths + kBillionthsPerShownUnit / 2) / kBillionthsPerShownUnit;
    if (units >= kShownUnitsPerDay) {
        units -= kShownUnitsPerDay;
        whole += 1;
    }
    CBoundedText text(out, size);
    text.AppendInt(whole);
    text.AppendChar('.');
    text.AppendInt(units, kShownJulianDateDecimals);
}

void MakeDateStampInputs(CalendarDate date, DayAndSeconds utc, double dayLength, DateStampInputs* inputs) {
    CBoundedText(inputs->year, sizeof inputs->year).AppendInt(date.year, kYearDigits);
    CBoundedText(inputs->month, sizeof inputs->month).AppendInt(date.month, 2);
    {
        CBoundedText text(inputs->decimalDayLabel, sizeof inputs->decimalDayLabel);
        text.Append(kDecimalDayCaption);
        // The decimal day is the day plus the day's fraction: day 14 at 43200 s of 86400 gives
        // 14.5.
        text.AppendFixed(date.day + utc.seconds / dayLength, kDecimalDayLabelDecimals);
    }
    {
        // "JJ=" and the Julian date with as many decimals as the conversion dialog writes.
        char julianDate[kShownJulianDateSize];
        // Rounded once from the instant, as FormatUtcJulianDate does for the dialog, so the stamp
        // matches it.
        FormatUtcJulianDate(utc, dayLength, kJulianDayLabelDecimals, julianDate, sizeof julianDate);
        CBoundedText text(inputs->julianDayLabel, sizeof inputs->julianDayLabel);
        text.Append(kJulianDayCaption);
        text.Append(julianDate);
    }
}

bool SameObjectName(const char* a, const char* b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // Null names read as empty, so null matches a name of blanks only.
    const char* p = a ? a : "";
    const char* q = b ? b : "";
    for (;;) {
        while (IsBlank(*p)) ++p;
        while (IsBlank(*q)) ++q;
        // Blanks are skipped on both sides at every step, so the names match only when both run
        // out together: "SS Cyg" and "sscyg" match.
        if (*p == '\0' || *q == '\0') return *p == *q;
        if (lower(*p) != lower(*q)) return false;
        ++p;
        ++q;
    }
}
