#include "commandline/InstantText.h"

#include <cmath>

#include "astro/AsciiDigits.h"
#include "astro/BoundedText.h"
#include "astro/CivilCalendar.h"
#include "astro/NumberText.h"
#include "astro/TimeUnits.h"
#include "obstime/ObservationTimes.h"

namespace {

constexpr int64_t kMillisecondsPerMinute = kMillisecondsPerSecond * kSecondsPerMinute;
constexpr int64_t kMillisecondsPerHour = kMillisecondsPerSecond * kSecondsPerHour;
constexpr int64_t kMillisecondsPerDay = kMillisecondsPerSecond * kSecondsPerDay;
// Julian days are read to at most this many whole digits, which an int32_t holds; the year 9999
// ends before JD 5.4 million, so a longer number is out of range anyway.
constexpr size_t kMaxJulianDayWholeDigits = 9;
// The longest text read as an instant: longer ones are refused rather than cut.
constexpr size_t kMaxInstantTextLength = 128;

// The reasons, in the program's words (code page 1252).
constexpr char kReasonEmpty[] = "instant vide";
constexpr char kReasonNotAnInstant[] =
    "ni une date ISO 8601 (AAAA-MM-JJThh:mm:ss) ni un jour julien (2451596.4) ni \xAB\xA0now\xA0\xBB";
constexpr char kReasonDecimalComma[] =
    "le s\xE9parateur d\xE9"
    "cimal est le point (2451596.4)";
constexpr char kReasonTimeZone[] =
    "pas de fuseau horaire : donnez l'instant en temps universel (UTC), sans d\xE9"
    "calage";
constexpr char kReasonMonth[] = "mois hors de 01 \xE0 12";
constexpr char kReasonDay[] = "ce jour n'existe pas dans ce mois";
constexpr char kReasonHour[] = "heure hors de 00 \xE0 23";
constexpr char kReasonMinute[] = "minutes hors de 00 \xE0 59";
constexpr char kReasonSecond[] = "secondes hors de 00 \xE0 59";
constexpr char kReasonLeapSecond[] =
    "23:59:60 n'existe qu'\xE0 la fin d'un jour de seconde intercalaire, et ce jour n'en a pas";
constexpr char kReasonJulianDayRange[] =
    "jour julien hors de l'intervalle trait\xE9 (de 0 \xE0 la fin de l'an 9999)";
constexpr char kReasonTooLong[] = "texte trop long pour un instant";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads exactly count digits at *p into *value and moves *p past them.
bool ReadDigits(const char** p, size_t count, int32_t* value) {
    int32_t v = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!IsAsciiDigit((*p)[i])) return false;
        v = v * 10 + ((*p)[i] - '0');
    }
    *p += count;
    *value = v;
    return true;
}

// The value of ".ddd..." at p (p at the point) as a fraction in [0, 1]; *end after the digits.
// False when no digit follows the point.
bool ReadFraction(const char* p, const char** end, double* fraction) {
    const char* q = p + 1;
    while (IsAsciiDigit(*q)) ++q;
    if (q == p + 1) return false;
    // "0.ddd" read by the correctly rounding reader; the digits end where the text ends or at
    // the character that follows them, which the reader stops at.
    char number[kMaxInstantTextLength + 2];
    CBoundedText text(number, sizeof number);
    text.AppendChar('0');
    text.AppendPrefix(p, size_t(q - p));
    *fraction = ReadDecimalNumber(number);
    *end = q;
    return true;
}

bool Refuse(const char* why, const char** reason) {
    *reason = why;
    return false;
}

bool ReadJulianDay(const char* p, const char* end, DayAndSeconds* utc, const char** reason) {
    const char* q = p;
    while (q < end && IsAsciiDigit(*q)) ++q;
    if (q == p) return Refuse(kReasonNotAnInstant, reason);
    const char* wholeEnd = q;
    double fraction = 0;
    if (q < end && *q == '.') {
        if (q + 1 == end) {
            ++q;  // "2451596." is a whole day
        } else if (!ReadFraction(q, &q, &fraction)) {
            return Refuse(kReasonNotAnInstant, reason);
        }
    }
    if (q < end && *q == ',') return Refuse(kReasonDecimalComma, reason);
    if (q != end) return Refuse(kReasonNotAnInstant, reason);
    while (wholeEnd - p > 1 && *p == '0') ++p;  // leading zeros are no digits of the value
    if (size_t(wholeEnd - p) > kMaxJulianDayWholeDigits) return Refuse(kReasonJulianDayRange, reason);
    int32_t whole = 0;
    ReadDigits(&p, size_t(wholeEnd - p), &whole);
    if (fraction >= 1.0) {  // nines beyond the double's precision round up to the next day
        whole += 1;
        fraction = 0;
    }
    // The range is the one the time scales handle.
    DayAndSeconds check;
    if (!UtcFromJulianDate(double(whole) + fraction, &check)) return Refuse(kReasonJulianDayRange, reason);
    // The UTC day runs from JD x.5 to JD x+1.5: its MJD and the fraction of it elapsed.
    int32_t mjd;
    double dayFraction;
    if (fraction >= 0.5) {
        mjd = whole - kModifiedJulianDayZeroWhole;
        dayFraction = fraction - 0.5;  // exact
    } else {
        mjd = whole - kModifiedJulianDayZeroWhole - 1;
        dayFraction = fraction + 0.5;
    }
    utc->mjd = mjd;
    utc->seconds = dayFraction * UtcDayLength(mjd);
    return true;
}

bool ReadCalendar(const char* p, const char* end, DayAndSeconds* utc, const char** reason) {
    int32_t year, month, day, hour = 0, minute = 0;
    double second = 0;
    if (!ReadDigits(&p, 4, &year) || *p++ != '-' || !ReadDigits(&p, 2, &month) || *p++ != '-' ||
        !ReadDigits(&p, 2, &day)) {
        return Refuse(kReasonNotAnInstant, reason);
    }
    if (p < end && (*p == 'T' || *p == ' ')) {
        ++p;
        if (!ReadDigits(&p, 2, &hour) || *p++ != ':' || !ReadDigits(&p, 2, &minute)) {
            return Refuse(kReasonNotAnInstant, reason);
        }
        if (p < end && *p == ':') {
            ++p;
            int32_t whole = 0;
            if (!ReadDigits(&p, 2, &whole)) return Refuse(kReasonNotAnInstant, reason);
            second = whole;
            if (p < end && *p == ',') return Refuse(kReasonDecimalComma, reason);
            if (p < end && *p == '.') {
                double fraction = 0;
                if (!ReadFraction(p, &p, &fraction)) return Refuse(kReasonNotAnInstant, reason);
                second += fraction;
            }
        }
    }
    if (p < end && (*p == 'Z' || *p == 'z')) {
        ++p;
    } else if (p < end && (*p == '+' || *p == '-')) {
        return Refuse(kReasonTimeZone, reason);
    }
    if (p != end) return Refuse(kReasonNotAnInstant, reason);
    if (month < 1 || month > 12) return Refuse(kReasonMonth, reason);
    if (day < 1 || !UtcFromCalendar(year, month, day, 0, 0, 0, utc)) return Refuse(kReasonDay, reason);
    if (hour > 23) return Refuse(kReasonHour, reason);
    if (minute > 59) return Refuse(kReasonMinute, reason);
    // A 61st second exists only as the last of a day: 23:59:60.
    if (second >= 61 || (second >= 60 && (hour != 23 || minute != 59))) return Refuse(kReasonSecond, reason);
    if (!UtcFromCalendar(year, month, day, hour, minute, second, utc)) {
        return Refuse(second >= 60 ? kReasonLeapSecond : kReasonSecond, reason);
    }
    return true;
}

}  // namespace

bool ReadInstant(const char* text, InstantForm* form, DayAndSeconds* utc, const char** reason) {
    const char* p = text != nullptr ? text : "";
    while (IsSpace(*p)) ++p;
    const char* end = p;
    while (*end != '\0') ++end;
    while (end > p && IsSpace(end[-1])) --end;
    if (end == p) return Refuse(kReasonEmpty, reason);
    if (size_t(end - p) > kMaxInstantTextLength) return Refuse(kReasonTooLong, reason);
    if (end - p == 3 && p[0] == 'n' && p[1] == 'o' && p[2] == 'w') {
        *form = InstantForm::kNow;
        return true;
    }
    // A date has its "-" after four digits; a Julian day has none.
    const bool calendar = end - p >= 5 && IsAsciiDigit(p[0]) && IsAsciiDigit(p[1]) && IsAsciiDigit(p[2]) &&
                          IsAsciiDigit(p[3]) && p[4] == '-';
    if (calendar) {
        if (!ReadCalendar(p, end, utc, reason)) return false;
        *form = InstantForm::kCalendar;
        return true;
    }
    if (!ReadJulianDay(p, end, utc, reason)) return false;
    *form = InstantForm::kJulianDay;
    return true;
}

DayAndSeconds UtcFromUnixTime(int64_t seconds, double fraction) {
    const int64_t days = FloorDivide(seconds, kSecondsPerDay);
    const int64_t rest = seconds - days * kSecondsPerDay;
    return DayAndSeconds{int32_t(kMjdOfUnixEpoch + days), double(rest) + fraction};
}

void FormatIsoInstant(DayAndSeconds utc, char* out, size_t size) {
    // Rounded to the millisecond first, so that the carry reaches the date.
    const int64_t dayLength = int64_t(std::llround(UtcDayLength(utc.mjd) * kMillisecondsPerSecond));
    int64_t ms = int64_t(std::llround(utc.seconds * kMillisecondsPerSecond));
    int32_t mjd = utc.mjd;
    if (ms >= dayLength) {
        ms -= dayLength;
        mjd += 1;
    }
    int32_t year, month, day, hour, minute;
    double second;
    CalendarFromUtc(DayAndSeconds{mjd, 0.0}, &year, &month, &day, &hour, &minute, &second);
    int64_t h = ms / kMillisecondsPerHour;
    int64_t m = (ms % kMillisecondsPerHour) / kMillisecondsPerMinute;
    int64_t s = ms % kMillisecondsPerMinute;
    if (ms >= kMillisecondsPerDay) {  // within a leap second: 23:59:60.sss
        h = 23;
        m = 59;
        s = ms - kMillisecondsPerDay + kMillisecondsPerMinute;
    }
    CBoundedText text(out, size);
    // Four digits at least; negative years (reached from Julian days) with their sign.
    if (year < 0) text.AppendChar('-');
    text.AppendInt(year < 0 ? -year : year, 4);
    text.AppendChar('-');
    text.AppendInt(month, 2);
    text.AppendChar('-');
    text.AppendInt(day, 2);
    text.AppendChar('T');
    text.AppendInt(int32_t(h), 2);
    text.AppendChar(':');
    text.AppendInt(int32_t(m), 2);
    text.AppendChar(':');
    text.AppendInt(int32_t(s / kMillisecondsPerSecond), 2);
    text.AppendChar('.');
    text.AppendInt(int32_t(s % kMillisecondsPerSecond), 3);
}

void JulianDateNineDecimals(DayAndSeconds utc, char* out, size_t size) {
    // JD = MJD + 2400000.5 + the elapsed fraction of the (possibly stretched) day.
    int32_t whole = utc.mjd + kModifiedJulianDayZeroWhole;
    double fraction = utc.seconds / UtcDayLength(utc.mjd) + 0.5;
    if (fraction >= 1.0) {
        fraction -= 1.0;
        whole += 1;
    }
    int32_t billionths = int32_t(RoundToInt64(fraction * kBillionthsPerDay));
    if (billionths >= kBillionthsPerDay) {
        billionths -= kBillionthsPerDay;
        whole += 1;
    }
    CBoundedText text(out, size);
    text.AppendInt(whole);
    text.AppendChar('.');
    text.AppendInt(billionths, kJulianDatePartsDecimals);
}
