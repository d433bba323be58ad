/*
 * Turns a FITS primary header held in memory into the observation the dialog needs: the middle of
 * the exposure in UTC, the exposure, the coordinates precessed to J2000, the object's name and the
 * keywords used, or else a refusal naming a reason and a keyword. ReadFitsObservation checks that
 * the first card is SIMPLE = T, finds END within the block limit and checks that the bytes cover
 * every header block. It then hands the cards before END to CHeaderReader, which reads the time,
 * then the coordinates, then the object, and stops at the first refusal. ParseCardValue turns each
 * card's value field into a typed value for every reader. FitsRefusalText turns a refusal into the
 * French message shown to the user.
 */
#include "obstime/FitsHeader.h"

#include "astro/AsciiDigits.h"
#include "astro/BoundedText.h"
#include "astro/NumberText.h"
#include "obstime/Precession.h"

#include <cmath>
#include <cstring>

namespace {

constexpr size_t kCardsPerBlock = kFitsBlockSize / kFitsCardSize;  // 36
constexpr size_t kKeywordLength = 8;
constexpr size_t kValueStart = 10;                                  // after "KEYWORD = "
constexpr size_t kValueTextSize = kFitsCardSize - kValueStart + 1;  // a whole value field and a NUL
// Equinoxes before this are FK4's (B1950 and the like) when RADESYS does not say otherwise.
constexpr double kFirstFk5Equinox = 1984.0;
constexpr double kJ2000Equinox = 2000.0;
// The old date form "DD/MM/YY" counts years from 1900.
constexpr int kOldFormCentury = 1900;

// ---------------------------------------------------------------------------------------------
// Cards and their values

enum class ValueKind {
    kNone,       // no "= " value indicator, or nothing after it
    kString,     // 'text' (quotes doubled inside)
    kLogical,    // T or F
    kNumber,     // an integer or real, exponent E or D allowed
    kMalformed,  // anything else: an unclosed string, a word, a number with trailing bytes
};

// Which fields mean something depends on kind: number only for kNumber, logical only for kLogical.
// text and length hold a string, or else the token as written. Value-initialised, a kNone value
// has empty text, length 0 and number 0.
struct CardValue {
    ValueKind kind;
    char text[kValueTextSize];  // the string (trailing blanks removed) or the token as written
    size_t length;
    double number;
    bool logical;
};

// Reads a number as FITS writes it: [+-]digits[.digits][(E|D)[+-]digits]; false otherwise, and
// false for a value beyond the double range. The value is the program's one decimal reading,
// correctly rounded; FORTRAN's D exponent is handed to it as an E.
bool ParseFitsNumber(const char* text, size_t length, double* value) {
    // The copy below needs length bytes and a NUL in a buffer of kValueTextSize. A token from
    // ParseCardValue is at most 70 bytes, so this only refuses longer texts given by other
    // callers.
    if (length >= kValueTextSize) return false;  // never longer than a card's value field
    char number[kValueTextSize];
    size_t i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    // digits counts the digits on both sides of the point, so "5." and ".5" are read, while "."
    // and "-" alone are refused.
    size_t digits = 0;
    for (; i < length && IsAsciiDigit(text[i]); ++i) ++digits;
    if (i < length && text[i] == '.') {
        for (++i; i < length && IsAsciiDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return false;
    // Remembers where the exponent letter is (or length when there is none), so that only that
    // byte is rewritten below.
    const size_t exponentAt = i;
    if (i < length && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent letter must be followed by at least one digit: "1E" and "1E+" are refused.
        if (i == length || !IsAsciiDigit(text[i])) return false;
        while (i < length && IsAsciiDigit(text[i])) ++i;
    }
    // Trailing bytes refuse the number: "12abc" and "1.5E3x" are not numbers.
    if (i != length) return false;
    std::memcpy(number, text, length);
    number[length] = '\0';
    // Example: "1.5D3" becomes "1.5E3" and is read as 1500.
    if (exponentAt < length) number[exponentAt] = 'E';
    *value = ReadDecimalNumber(number);
    return std::isfinite(*value);
}

CardValue ParseCardValue(const char* card) {
    CardValue value{};
    // A card without "= " in columns 9 and 10 (COMMENT, HISTORY, a blank card) has no value: the
    // zeroed value stays kNone.
    if (card[kKeywordLength] != '=' || card[kKeywordLength + 1] != ' ') return value;
    size_t i = kValueStart;
    while (i < kFitsCardSize && card[i] == ' ') ++i;
    // Only blanks, or a comment straight after "= ", count as no value (kNone) rather than as a
    // malformed one.
    if (i == kFitsCardSize || card[i] == '/') return value;  // no value written
    if (card[i] == '\'') {
        size_t length = 0;
        bool closed = false;
        for (++i; i < kFitsCardSize; ++i) {
            if (card[i] == '\'') {
                // A doubled quote stands for a single quote in the text: 'IT''S' gives IT'S.
                if (i + 1 < kFitsCardSize && card[i + 1] == '\'') {
                    ++i;  // a doubled quote stands for one
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            // Keeps room for the NUL. A string inside the card's 70 value bytes, less its opening
            // quote, never reaches the limit.
            if (length + 1 < sizeof value.text) value.text[length++] = card[i];
        }
        while (i < kFitsCardSize && card[i] == ' ') ++i;
        // After the closing quote only blanks, then a comment or the card's end, may follow. 'M31'
        // X is malformed, and so is a string that is never closed.
        if (!closed || (i < kFitsCardSize && card[i] != '/')) {
            value.kind = ValueKind::kMalformed;
            return value;
        }
        while (length > 0 && value.text[length - 1] == ' ') --length;  // trailing blanks mean nothing
        value.text[length] = '\0';
        value.length = length;
        value.kind = ValueKind::kString;
        return value;
    }
    size_t end = i;
    while (end < kFitsCardSize && card[end] != ' ' && card[end] != '/') ++end;
    size_t after = end;
    while (after < kFitsCardSize && card[after] == ' ') ++after;
    value.length = end - i;
    std::memcpy(value.text, card + i, value.length);
    value.text[value.length] = '\0';
    // A second word after the blanks makes the value malformed, even when the first word is a
    // valid number.
    if (after < kFitsCardSize && card[after] != '/') {
        value.kind = ValueKind::kMalformed;  // two words
    } else if (value.length == 1 && (card[i] == 'T' || card[i] == 'F')) {
        value.kind = ValueKind::kLogical;
        value.logical = card[i] == 'T';
    } else if (ParseFitsNumber(card + i, value.length, &value.number)) {
        value.kind = ValueKind::kNumber;
    } else {
        value.kind = ValueKind::kMalformed;
    }
    return value;
}

// The keyword must fill columns 1 to 8 with blank padding, so "RA" does not match a RADESYS card.
// The keyword given must be at most 8 characters.
bool KeywordIs(const char* card, const char* keyword) {
    const size_t length = std::strlen(keyword);
    if (std::memcmp(card, keyword, length) != 0) return false;
    for (size_t i = length; i < kKeywordLength; ++i) {
        if (card[i] != ' ') return false;
    }
    return true;
}

// Whether a text equals a word, letters compared without regard to case.
bool SameWord(const char* text, const char* word) {
    // Only the text is folded to capitals, so word must be written in capitals. The text must end
    // where word ends: "UTCX" does not match "UTC".
    for (; *word != '\0'; ++text, ++word) {
        char c = *text;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != *word) return false;
    }
    return *text == '\0';
}

// Truncates to kFitsKeywordSize - 1 characters and always ends out with a NUL.
void CopyKeyword(char (&out)[kFitsKeywordSize], const char* keyword) {
    size_t n = 0;
    for (; n + 1 < kFitsKeywordSize && keyword[n] != '\0'; ++n) out[n] = keyword[n];
    out[n] = '\0';
}

// ---------------------------------------------------------------------------------------------
// The header being read: its cards, the keywords used and the refusal, if any.

class CHeaderReader {
public:
    CHeaderReader(const uint8_t* bytes, size_t cardCount, FitsObservation* observation, FitsRefusal* refusal)
        : m_bytes(reinterpret_cast<const char*>(bytes)),
          m_cardCount(cardCount),
          m_observation(observation),
          m_refusal(refusal) {}

    // The first card of a keyword (after SIMPLE, before END), or null.
    const char* Find(const char* keyword) const {
        // Starts at 1 to skip the SIMPLE card. m_cardCount is END's index, so END and anything
        // after it are never searched. With a duplicated keyword, the first card wins.
        for (size_t i = 1; i < m_cardCount; ++i) {
            const char* card = m_bytes + i * kFitsCardSize;
            if (KeywordIs(card, keyword)) return card;
        }
        return nullptr;
    }

    // The first of two keywords present; *which names it.
    const char* FindEither(const char* first, const char* second, const char** which) const {
        // The second keyword is searched only when the first is absent, not when the first's value
        // is unreadable. *which is set either way, so after a null result it names the second
        // keyword.
        const char* card = Find(first);
        *which = first;
        if (card == nullptr) {
            card = Find(second);
            *which = second;
        }
        return card;
    }

    void Use(const char* keyword) {
        // Keywords beyond kMaxFitsKeywordsUsed are dropped without a refusal. The list keeps the
        // order of the Use calls.
        if (m_observation->keywordCount == kMaxFitsKeywordsUsed) return;
        CopyKeyword(m_observation->keywords[m_observation->keywordCount++], keyword);
    }

    // Returns false so that a reader can end with "return Refuse(...)". Reading stops at the first
    // false, so the refusal recorded is the one that stopped it.
    bool Refuse(FitsRefusalReason reason, const char* keyword,
                CoordinateError coordinateError = CoordinateError::kNone) {
        m_refusal->reason = reason;
        CopyKeyword(m_refusal->keyword, keyword);
        m_refusal->coordinateError = coordinateError;
        return false;
    }

    bool ReadTime();
    bool ReadCoordinates();
    bool ReadObject();

private:
    bool ReadTimeScale();
    bool ReadStart(const char* keyword, const char* card, DayAndSeconds* start);
    bool ReadDateTime(const char* keyword, const char* card, DayAndSeconds* instant);
    bool ReadExposure(const char** keyword, const char** card, double* seconds);
    bool InstantOf(const int fields[5], double second, DayAndSeconds* instant) const;
    double ElapsedSeconds(DayAndSeconds from, DayAndSeconds to) const;
    DayAndSeconds Middle(DayAndSeconds start, double halfLength) const;
    bool ReadAngle(const char* keyword, const char* card, bool rightAscension, double* degrees);
    bool ReadEquinox(const char* keyword, const char* card, double* equinox, bool* besselian);

    const char* m_bytes;
    size_t m_cardCount;
    FitsObservation* m_observation;
    FitsRefusal* m_refusal;
};

// ---------------------------------------------------------------------------------------------
// Dates and times

// Reads exactly count digits at text; false when one is not a digit.
bool ReadDigits(const char* text, size_t count, int* value) {
    *value = 0;
    // count bytes must be readable at text. On a non-digit, *value keeps the digits read so far,
    // and the result is false.
    for (size_t i = 0; i < count; ++i) {
        if (!IsAsciiDigit(text[i])) return false;
        *value = *value * 10 + (text[i] - '0');
    }
    return true;
}

// "hh:mm:ss[.s...]", NUL-terminated at length: hour, minute and the seconds with their fraction.
bool ParseTimeOfDay(const char* text, size_t length, int* hour, int* minute, double* second) {
    int whole = 0;
    // Fixed widths: "5:03:00" is refused because the first colon must be at index 2. No range
    // check on hour, minute or second is made here.
    if (length < 8 || text[2] != ':' || text[5] != ':') return false;
    if (!ReadDigits(text, 2, hour) || !ReadDigits(text + 3, 2, minute) || !ReadDigits(text + 6, 2, &whole)) {
        return false;
    }
    double fraction = 0.0;
    if (length > 8) {
        if (text[8] != '.') return false;
        for (size_t i = 9; i < length; ++i) {
            if (!IsAsciiDigit(text[i])) return false;
        }
        // Example: "12:30:45.25" gives whole 45 plus a fraction of 0.25, so 45.25. The fraction is
        // read from the '.' up to the NUL that ends the value's text.
        fraction = ReadDecimalNumber(text + 8);  // ".s...", up to the NUL at length
    }
    *second = double(whole) + fraction;
    return true;
}

// A date "YYYY-MM-DD[Thh:mm:ss[.s...]]" or "DD/MM/YY" (19YY), NUL-terminated at length. fields:
// year, month, day, hour, minute; *hasTime says whether the time was there.
bool ParseDate(const char* text, size_t length, int fields[5], double* second, bool* hasTime) {
    *hasTime = false;
    fields[3] = fields[4] = 0;
    *second = 0.0;
    // The old form carries no time. "15/03/98" gives year 1998, month 3 and day 15, with the time
    // left at zero and *hasTime false.
    if (length == 8 && text[2] == '/' && text[5] == '/') {
        int year = 0;
        if (!ReadDigits(text, 2, &fields[2]) || !ReadDigits(text + 3, 2, &fields[1]) ||
            !ReadDigits(text + 6, 2, &year)) {
            return false;
        }
        fields[0] = kOldFormCentury + year;
        return true;
    }
    if (length < 10 || text[4] != '-' || text[7] != '-') return false;
    if (!ReadDigits(text, 4, &fields[0]) || !ReadDigits(text + 5, 2, &fields[1]) ||
        !ReadDigits(text + 8, 2, &fields[2])) {
        return false;
    }
    if (length == 10) return true;
    // After "YYYY-MM-DD" only 'T' may follow: "2023-03-15T21:04:30.5" reads its time from index
    // 11, and "2023-03-15 21:04" is refused.
    if (text[10] != 'T') return false;
    *hasTime = true;
    return ParseTimeOfDay(text + 11, length - 11, &fields[3], &fields[4], second);
}

bool CHeaderReader::InstantOf(const int fields[5], double second, DayAndSeconds* instant) const {
    // The calendar conversion follows the scale read by ReadTimeScale, so the time scale must be
    // read before any date.
    if (m_observation->timeScale == FitsTimeScale::kUtc) {
        return UtcFromCalendar(fields[0], fields[1], fields[2], fields[3], fields[4], second, instant);
    }
    return ScaleFromCalendar(fields[0], fields[1], fields[2], fields[3], fields[4], second, instant);
}

// SI seconds from one instant of the header's scale to another.
double CHeaderReader::ElapsedSeconds(DayAndSeconds from, DayAndSeconds to) const {
    // Both ends are taken to TAI, a uniform scale, so that a leap second between two UTC instants
    // is counted in the difference. TT and TAI are uniform already.
    if (m_observation->timeScale == FitsTimeScale::kUtc) {
        from = TaiFromUtc(from);
        to = TaiFromUtc(to);
    }
    return double(to.mjd - from.mjd) * kSecondsPerDay + (to.seconds - from.seconds);
}

// The instant halfLength SI seconds after start, in UTC.
DayAndSeconds CHeaderReader::Middle(DayAndSeconds start, double halfLength) const {
    // UTC adds its half length with AddElapsedSeconds. TT and TAI add it uniformly in their own
    // scale, then the sum is converted to UTC. A zero half length in UTC returns start unchanged.
    switch (m_observation->timeScale) {
        case FitsTimeScale::kUtc:
            return halfLength == 0.0 ? start : AddElapsedSeconds(start, halfLength);
        case FitsTimeScale::kTt:
            return UtcFromTt(AddUniformSeconds(start, halfLength));
        case FitsTimeScale::kTai:
            break;
    }
    return UtcFromTai(AddUniformSeconds(start, halfLength));
}

bool CHeaderReader::ReadTimeScale() {
    // Without TIMESYS the scale is UTC, marked as assumed. An assumed scale is not listed among
    // the keywords used.
    m_observation->timeScale = FitsTimeScale::kUtc;
    m_observation->timeScaleAssumed = true;
    const char* card = Find("TIMESYS");
    if (card == nullptr) return true;
    const CardValue value = ParseCardValue(card);
    // A TIMESYS that is present but not a string is refused. The match ignores case, so 'utc' is
    // read as UTC.
    if (value.kind != ValueKind::kString) return Refuse(FitsRefusalReason::kUnreadableValue, "TIMESYS");
    if (SameWord(value.text, "UTC")) {
        m_observation->timeScale = FitsTimeScale::kUtc;
    } else if (SameWord(value.text, "TT")) {
        m_observation->timeScale = FitsTimeScale::kTt;
    } else if (SameWord(value.text, "TAI")) {
        m_observation->timeScale = FitsTimeScale::kTai;
    } else {
        return Refuse(FitsRefusalReason::kUnsupportedTimeScale, "TIMESYS");
    }
    m_observation->timeScaleAssumed = false;
    return true;
}

// A full date and time (DATE-AVG, DATE-END).
bool CHeaderReader::ReadDateTime(const char* keyword, const char* card, DayAndSeconds* instant) {
    const CardValue value = ParseCardValue(card);
    int fields[5];
    double second = 0.0;
    bool hasTime = false;
    // DATE-AVG and DATE-END must carry a time: "2023-03-15" alone is refused for them.
    if (value.kind != ValueKind::kString || !ParseDate(value.text, value.length, fields, &second, &hasTime) ||
        !hasTime || !InstantOf(fields, second, instant)) {
        return Refuse(FitsRefusalReason::kUnreadableValue, keyword);
    }
    Use(keyword);
    return true;
}

// The start: a date with its time, or a date and the time from TIME-OBS, UTSTART or UT.
bool CHeaderReader::ReadStart(const char* keyword, const char* card, DayAndSeconds* start) {
    const CardValue value = ParseCardValue(card);
    int fields[5];
    double second = 0.0;
    bool hasTime = false;
    if (value.kind != ValueKind::kString || !ParseDate(value.text, value.length, fields, &second, &hasTime)) {
        return Refuse(FitsRefusalReason::kUnreadableValue, keyword);
    }
    // A start that carries its own time never looks at TIME-OBS, UTSTART or UT.
    if (hasTime) {
        if (!InstantOf(fields, second, start)) return Refuse(FitsRefusalReason::kUnreadableValue, keyword);
        Use(keyword);
        return true;
    }
    DayAndSeconds day{};
    // The date is checked alone, at midnight, first. A bad date is then blamed on the date
    // keyword, not on the time keyword. ParseDate has left hour and minute at zero.
    if (!InstantOf(fields, 0.0, &day)) return Refuse(FitsRefusalReason::kUnreadableValue, keyword);
    Use(keyword);
    static const char* const kTimeKeywords[] = {"TIME-OBS", "UTSTART", "UT"};
    // The first of these keywords present is used. A TIME-OBS that is present but unreadable is
    // refused, even when UTSTART would do. The year, month and day of the date are kept in fields.
    for (const char* timeKeyword : kTimeKeywords) {
        const char* timeCard = Find(timeKeyword);
        if (timeCard == nullptr) continue;
        const CardValue time = ParseCardValue(timeCard);
        if (time.kind != ValueKind::kString ||
            !ParseTimeOfDay(time.text, time.length, &fields[3], &fields[4], &second) ||
            !InstantOf(fields, second, start)) {
            return Refuse(FitsRefusalReason::kUnreadableValue, timeKeyword);
        }
        Use(timeKeyword);
        return true;
    }
    // A date without a time and none of the time keywords: the refusal names TIME-OBS.
    return Refuse(FitsRefusalReason::kMissingKeyword, "TIME-OBS");
}

// EXPTIME, else EXPOSURE: false with no refusal when neither is there.
bool CHeaderReader::ReadExposure(const char** keyword, const char** card, double* seconds) {
    *card = FindEither("EXPTIME", "EXPOSURE", keyword);
    if (*card == nullptr) return false;
    const CardValue value = ParseCardValue(*card);
    // Zero is accepted. When the card exists but is refused, *card is left non-null, so the caller
    // can tell a refusal from an absence.
    if (value.kind != ValueKind::kNumber || !(value.number >= 0.0 && value.number <= kMaxExposureSeconds)) {
        Refuse(FitsRefusalReason::kUnreadableValue, *keyword);
        return false;
    }
    *seconds = value.number;
    return true;
}

bool CHeaderReader::ReadTime() {
    if (!ReadTimeScale()) return false;
    m_observation->exposureSeconds = 0.0;
    // DATE-AVG, when present, wins over every start keyword. exposureSeconds then stays 0.
    if (const char* card = Find("DATE-AVG")) {
        m_observation->timeSource = FitsTimeSource::kAverageDate;
        DayAndSeconds middle{};
        if (!ReadDateTime("DATE-AVG", card, &middle)) return false;
        // A zero half length only converts the average from the header's scale to UTC.
        m_observation->middleUtc = Middle(middle, 0.0);
    } else {
        const char* startKeyword = nullptr;
        const char* startCard = FindEither("DATE-OBS", "DATE-BEG", &startKeyword);
        DayAndSeconds start{};
        if (startCard != nullptr) {
            if (!ReadStart(startKeyword, startCard, &start)) return false;
        } else {
            // No date: a Julian date as the start.
            const char* julianKeyword = nullptr;
            const char* julianCard = FindEither("JD", "MJD-OBS", &julianKeyword);
            if (julianCard == nullptr) return Refuse(FitsRefusalReason::kMissingKeyword, "DATE-OBS");
            const CardValue value = ParseCardValue(julianCard);
            // MJD-OBS starts with 'M'. JD is a Julian date and loses the MJD offset first.
            const bool modified = julianKeyword[0] == 'M';
            const double offset = modified ? 0.0 : kModifiedJulianDayZero;
            // The day and its fraction are split before any sum, so an MJD keeps its precision.
            const double mjd = value.number - offset;
            const double day = FloorToWhole(mjd);
            // mjd >= -kModifiedJulianDayZero keeps the date at JD 0 or later.
            bool valid = value.kind == ValueKind::kNumber && mjd >= -kModifiedJulianDayZero &&
                         day <= double(2973483);  // JD 0 to the last day of 9999
            if (valid) {
                const int32_t mjdDay = int32_t(day);
                const double length =
                    m_observation->timeScale == FitsTimeScale::kUtc ? UtcDayLength(mjdDay) : kSecondsPerDay;
                start = DayAndSeconds{mjdDay, (mjd - day) * length};
                // Rounding can make fraction × length reach length. The seconds are then clamped
                // just below it, so the instant stays within its day.
                if (start.seconds >= length) start.seconds = NextTowardZero(length);
            }
            if (!valid) return Refuse(FitsRefusalReason::kUnreadableValue, julianKeyword);
            Use(julianKeyword);
        }
        const char* lengthKeyword = nullptr;
        const char* lengthCard = nullptr;
        double exposure = 0.0;
        // The exposure comes from EXPTIME or EXPOSURE. Failing both, it comes from DATE-END, which
        // is looked at only after a dated start and never after a Julian date. Otherwise the
        // refusal names EXPTIME.
        if (ReadExposure(&lengthKeyword, &lengthCard, &exposure)) {
            m_observation->timeSource = startCard != nullptr ? FitsTimeSource::kStartPlusHalfExposure
                                                             : FitsTimeSource::kJulianDatePlusHalfExposure;
            Use(lengthKeyword);
        } else if (lengthCard != nullptr) {
            // ReadExposure has recorded the refusal already.
            return false;  // an exposure that cannot be read
        } else if (const char* endCard = startCard != nullptr ? Find("DATE-END") : nullptr) {
            DayAndSeconds end{};
            if (!ReadDateTime("DATE-END", endCard, &end)) return false;
            exposure = ElapsedSeconds(start, end);
            // A DATE-END before the start gives a negative length and is refused, as is one longer
            // than kMaxExposureSeconds.
            if (!(exposure >= 0.0 && exposure <= kMaxExposureSeconds)) {
                return Refuse(FitsRefusalReason::kUnreadableValue, "DATE-END");
            }
            m_observation->timeSource = FitsTimeSource::kStartToEnd;
        } else {
            return Refuse(FitsRefusalReason::kMissingKeyword, "EXPTIME");
        }
        m_observation->exposureSeconds = exposure;
        // Example: a start at 21:00:00 UTC with EXPTIME 120 gives a middle at 21:01:00.
        m_observation->middleUtc = Middle(start, exposure / 2.0);
    }
    // TIMESYS is listed after the time keywords, and only when the header gave it.
    if (!m_observation->timeScaleAssumed) Use("TIMESYS");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Coordinates, equinox, frame, object

bool CHeaderReader::ReadAngle(const char* keyword, const char* card, bool rightAscension, double* degrees) {
    const CardValue value = ParseCardValue(card);
    CoordinateError error = CoordinateError::kNone;
    // A number is taken as degrees (83.63) and checked for range. *degrees keeps the value even
    // when it is out of range and refused.
    if (value.kind == ValueKind::kNumber) {
        *degrees = value.number;
        if (rightAscension ? IsRightAscensionDegrees(*degrees) : IsDeclinationDegrees(*degrees)) return true;
        error = rightAscension ? CoordinateError::kRightAscensionOutOfRange
                               : CoordinateError::kDeclinationOutOfRange;
    } else if (value.kind == ValueKind::kString) {
        const bool read = rightAscension ? ReadRightAscension(value.text, value.length, degrees, &error)
                                         : ReadDeclination(value.text, value.length, degrees, &error);
        if (read) return true;
    } else {
        // A logical, or a value that is missing or malformed, gets its coordinate error here. A
        // string that fails gets its error from the reader it went through.
        error = value.kind == ValueKind::kNone ? CoordinateError::kEmpty : CoordinateError::kUnreadable;
    }
    return Refuse(FitsRefusalReason::kUnreadableValue, keyword, error);
}

// A Julian epoch as a number (2023.2) or a text ("J2000.0", "2000"); a text "B1950" is a
// Besselian epoch, FK4's.
bool CHeaderReader::ReadEquinox(const char* keyword, const char* card, double* equinox, bool* besselian) {
    const CardValue value = ParseCardValue(card);
    *besselian = false;
    // A number is read as it stands. A string may start with J or B: "J2000.0" and "2000" are
    // Julian, "B1950" is Besselian. An empty string, a logical or no value is refused.
    bool read = value.kind == ValueKind::kNumber;
    *equinox = value.number;
    if (value.kind == ValueKind::kString && value.length > 0) {
        size_t skip = 0;
        if (value.text[0] == 'J' || value.text[0] == 'B') {
            *besselian = value.text[0] == 'B';
            skip = 1;
        }
        read = ParseFitsNumber(value.text + skip, value.length - skip, equinox);
    }
    // The equinox must lie within the span that the precession supports.
    if (!read || !(*equinox >= kFirstPrecessionEquinox && *equinox <= kLastPrecessionEquinox)) {
        return Refuse(FitsRefusalReason::kUnreadableValue, keyword);
    }
    return true;
}

bool CHeaderReader::ReadCoordinates() {
    FitsObservation& o = *m_observation;
    o.hasCoordinates = false;
    static const char* const kPairs[2][2] = {{"RA", "DEC"}, {"OBJCTRA", "OBJCTDEC"}};
    const char* raCard = nullptr;
    const char* decCard = nullptr;
    const char* const* pair = nullptr;
    // The pairs are tried in order, and the first pair with either member present decides. An RA
    // without DEC is refused even when OBJCTRA and OBJCTDEC are both there.
    for (const auto& candidate : kPairs) {
        raCard = Find(candidate[0]);
        decCard = Find(candidate[1]);
        if (raCard != nullptr || decCard != nullptr) {
            pair = candidate;
            break;
        }
    }
    // A header without coordinates is no refusal: hasCoordinates stays false.
    if (pair == nullptr) return true;  // no coordinates: the user gives them
    if (raCard == nullptr) return Refuse(FitsRefusalReason::kMissingKeyword, pair[0]);
    if (decCard == nullptr) return Refuse(FitsRefusalReason::kMissingKeyword, pair[1]);
    if (!ReadAngle(pair[0], raCard, true, &o.rightAscension)) return false;
    if (!ReadAngle(pair[1], decCard, false, &o.declination)) return false;
    Use(pair[0]);
    Use(pair[1]);

    // The frame: RADESYS when given; else the equinox decides (FK4 before 1984).
    const char* frameKeyword = nullptr;
    const char* frameCard = FindEither("RADESYS", "RADECSYS", &frameKeyword);
    o.frame = FitsFrame::kFk5;
    // The frame is assumed (FK5) only when neither RADESYS nor RADECSYS is present.
    o.frameAssumed = frameCard == nullptr;
    if (frameCard != nullptr) {
        const CardValue value = ParseCardValue(frameCard);
        if (value.kind != ValueKind::kString)
            return Refuse(FitsRefusalReason::kUnreadableValue, frameKeyword);
        if (SameWord(value.text, "ICRS")) {
            o.frame = FitsFrame::kIcrs;
        } else if (!SameWord(value.text, "FK5")) {
            return Refuse(FitsRefusalReason::kUnsupportedFrame, frameKeyword);
        }
    }
    o.equinox = kJ2000Equinox;
    // With ICRS the equinox keywords are never read, and the coordinates are taken as J2000.
    o.equinoxAssumed = o.frame == FitsFrame::kFk5;  // ICRS has no equinox to assume
    if (o.frame == FitsFrame::kFk5) {
        const char* equinoxKeyword = nullptr;
        const char* equinoxCard = FindEither("EQUINOX", "EPOCH", &equinoxKeyword);
        if (equinoxCard != nullptr) {
            bool besselian = false;
            if (!ReadEquinox(equinoxKeyword, equinoxCard, &o.equinox, &besselian)) return false;
            // A B prefix is always refused. Without a frame keyword, an equinox before 1984
            // (1950.0) is taken as FK4 and refused. With RADESYS = 'FK5', EQUINOX 1950 is accepted
            // and precessed.
            if (besselian || (o.frameAssumed && o.equinox < kFirstFk5Equinox)) {
                return Refuse(FitsRefusalReason::kUnsupportedFrame, equinoxKeyword);
            }
            o.equinoxAssumed = false;
            Use(equinoxKeyword);
        }
    }
    if (!o.frameAssumed) Use(frameKeyword);
    // The J2000 pair starts as a copy of the pair as read. Only an equinox other than 2000 (FK5,
    // 2023.2) is precessed.
    o.rightAscensionJ2000 = o.rightAscension;
    o.declinationJ2000 = o.declination;
    if (o.equinox != kJ2000Equinox && !PrecessToJ2000(o.rightAscension, o.declination, o.equinox,
                                                      &o.rightAscensionJ2000, &o.declinationJ2000)) {
        // A failed precession names EQUINOX, even when the value came from EPOCH.
        return Refuse(FitsRefusalReason::kUnreadableValue, "EQUINOX");
    }
    o.hasCoordinates = true;
    return true;
}

bool CHeaderReader::ReadObject() {
    m_observation->hasObject = false;
    m_observation->object[0] = '\0';
    const char* card = Find("OBJECT");
    if (card == nullptr) return true;
    const CardValue value = ParseCardValue(card);
    // Any kind but malformed is kept as its text, so a number written as OBJECT keeps its digits
    // as written. No value gives an empty name and hasObject false.
    if (value.kind == ValueKind::kMalformed) return Refuse(FitsRefusalReason::kUnreadableValue, "OBJECT");
    const size_t length = value.length < kFitsStringValueSize - 1 ? value.length : kFitsStringValueSize - 1;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(value.text[i]);
        // Control bytes become '?'. The name is cut to kFitsStringValueSize - 1 bytes.
        m_observation->object[i] = (c < 0x20 || c == 0x7F) ? '?' : char(c);
    }
    m_observation->object[length] = '\0';
    m_observation->hasObject = length > 0;
    if (m_observation->hasObject) Use("OBJECT");
    return true;
}

// For refusals found before a reader exists. It clears the keyword so that FitsRefusalText shows
// "?" for it.
bool Refuse(FitsRefusal* refusal, FitsRefusalReason reason) {
    refusal->reason = reason;
    refusal->keyword[0] = '\0';
    refusal->coordinateError = CoordinateError::kNone;
    return false;
}

}  // namespace

bool ReadFitsObservation(const uint8_t* bytes, size_t size, FitsObservation* observation,
                         FitsRefusal* refusal) {
    static const char kSimple[] = "SIMPLE  = ";
    const size_t simpleLength = sizeof kSimple - 1;
    // A file shorter than one card that starts as a FITS file does was cut short; anything else
    // that does not start with SIMPLE = T is not FITS.
    if (size < kFitsCardSize) {
        // A short file is checked against as much of "SIMPLE  = " as it holds. A 20-byte "SIMPLE
        // =          T" is cut short, and an empty file is not FITS.
        const bool fitsStart =
            size > 0 && std::memcmp(bytes, kSimple, size < simpleLength ? size : simpleLength) == 0;
        return Refuse(refusal, fitsStart ? FitsRefusalReason::kCutShort : FitsRefusalReason::kNotFits);
    }
    const char* first = reinterpret_cast<const char*>(bytes);
    const CardValue simple = ParseCardValue(first);
    // SIMPLE must be the first keyword, with the logical value T.
    if (!KeywordIs(first, "SIMPLE") || simple.kind != ValueKind::kLogical || !simple.logical) {
        return Refuse(refusal, FitsRefusalReason::kNotFits);
    }
    // Cards up to END, within whole cards of the bytes given and the block limit.
    const size_t wholeCards = size / kFitsCardSize;
    const size_t maxCards = kMaxFitsHeaderBlocks * kCardsPerBlock;
    size_t endCard = 0;
    // The search stops at the first END and never goes past the bytes given or past
    // kMaxFitsHeaderBlocks blocks.
    for (size_t i = 1; i < wholeCards && i < maxCards && endCard == 0; ++i) {
        if (KeywordIs(first + i * kFitsCardSize, "END")) endCard = i;
    }
    // Without END: at the block limit, or after whole blocks only (2880 bytes), the header has no
    // END. A partial last block (5000 bytes) means the file was cut short.
    if (endCard == 0) {
        if (wholeCards >= maxCards) return Refuse(refusal, FitsRefusalReason::kNoEnd);
        return Refuse(refusal,
                      size % kFitsBlockSize != 0 ? FitsRefusalReason::kCutShort : FitsRefusalReason::kNoEnd);
    }
    // Example: END at card 40 gives 40 / 36 + 1 = 2 blocks, so 5760 bytes are needed, the blanks
    // that pad the block after END included.
    const size_t headerBlocks = endCard / kCardsPerBlock + 1;
    if (size < headerBlocks * kFitsBlockSize) return Refuse(refusal, FitsRefusalReason::kCutShort);

    *observation = FitsObservation{};
    *refusal = FitsRefusal{};
    CHeaderReader reader(bytes, endCard, observation, refusal);
    // Short-circuit order: the coordinates are read only after the time succeeds, and the object
    // only after the coordinates succeed. On a refusal the observation may be partly filled.
    return reader.ReadTime() && reader.ReadCoordinates() && reader.ReadObject();
}

void FitsRefusalText(const FitsRefusal& refusal, const char* fileName, char* out, size_t size) {
    CBoundedText text(out, size);
    // A file name, when given, leads the message, followed by " : ". kNone adds nothing after it.
    if (fileName != nullptr && fileName[0] != '\0') {
        text.Append(fileName);
        text.Append(" : ");
    }
    const char* keyword = refusal.keyword[0] != '\0' ? refusal.keyword : "?";
    switch (refusal.reason) {
        case FitsRefusalReason::kNone:
            break;
        case FitsRefusalReason::kCannotRead:
            text.Append("lecture du fichier impossible.");
            break;
        case FitsRefusalReason::kNotFits:
            text.Append("ce n'est pas un fichier FITS.");
            break;
        case FitsRefusalReason::kCutShort:
            text.Append("fichier FITS tronqu\xE9.");
            break;
        case FitsRefusalReason::kNoEnd:
            text.Append("en-t\xEAte FITS sans carte END.");
            break;
        case FitsRefusalReason::kMissingKeyword:
            text.Append("mot-cl\xE9 ");
            text.Append(keyword);
            text.Append(" absent.");
            break;
        case FitsRefusalReason::kUnreadableValue:
            text.Append("mot-cl\xE9 ");
            text.Append(keyword);
            // For RA and DEC the coordinate reader's own reason replaces "valeur illisible".
            if (refusal.coordinateError != CoordinateError::kNone) {
                text.Append(" : ");
                text.Append(CoordinateErrorText(refusal.coordinateError));
                text.Append(".");
            } else {
                text.Append(" : valeur illisible.");
            }
            break;
        case FitsRefusalReason::kUnsupportedTimeScale:
            text.Append("mot-cl\xE9 ");
            text.Append(keyword);
            text.Append(
                " : \xE9"
                "chelle de temps non prise en charge (UTC, TT ou TAI seulement).");
            break;
        case FitsRefusalReason::kUnsupportedFrame:
            text.Append("mot-cl\xE9 ");
            text.Append(keyword);
            text.Append(" : rep\xE8re non pris en charge (ICRS ou FK5 seulement ; FK4/B1950 non).");
            break;
    }
}
