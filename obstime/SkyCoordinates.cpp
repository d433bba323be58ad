#include "obstime/SkyCoordinates.h"

#include "astro/AngleUnits.h"
#include "astro/AsciiDigits.h"
#include "astro/NumberText.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kMinutesPerUnit = 60.0;  // minutes per hour or per degree
constexpr double kSecondsPerUnit = 3600.0;
constexpr double kHoursPerCircle = 24.0;
// Integer digits beyond this many make a number taken as "too large", whatever its value.
constexpr int kMaxIntegerDigits = 18;
constexpr int kMaxFractionDigits = 19;  // further digits change nothing a double can hold
constexpr double kTooLarge = 1.0e300;
constexpr int kMaxFields = 3;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

struct Field {
    double value;
    bool hasFraction;
};

// How the fields of a sexagesimal text are separated; one text uses one kind.
enum class Separator { kNone, kColon, kBlank, kUnit };

struct Angle {
    bool negative;
    Field fields[kMaxFields];
    int count;
    Separator separator;
    bool firstUnit;  // the first field is followed by its unit ("5.9195h", "7d")
};

class CAngleScanner {
public:
    CAngleScanner(const char* text, size_t length, const char* const units[kMaxFields])
        : m_text(text), m_length(length), m_units(units) {}

    // Splits the text into a sign and one to three numeric fields; false when it is none of the
    // accepted forms (*error says whether it was empty or unreadable).
    bool Scan(Angle* angle, CoordinateError* error) {
        *angle = Angle{};
        SkipBlanks();
        if (m_pos == m_length) return Fail(CoordinateError::kEmpty, error);
        if (m_text[m_pos] == '+' || m_text[m_pos] == '-') {
            angle->negative = m_text[m_pos] == '-';
            ++m_pos;
            SkipBlanks();
        }
        for (int index = 0; index < kMaxFields; ++index) {
            if (!ReadNumber(&angle->fields[index])) return Fail(CoordinateError::kUnreadable, error);
            angle->count = index + 1;
            const size_t afterNumber = m_pos;
            SkipBlanks();
            if (m_pos == m_length) return true;
            Separator separator = Separator::kBlank;
            if (IsUnit(index, m_text[m_pos])) {
                separator = Separator::kUnit;
                ++m_pos;
                if (index == 0) angle->firstUnit = true;
                SkipBlanks();
                if (m_pos == m_length) return true;  // the last field's unit
            } else if (m_text[m_pos] == ':') {
                separator = Separator::kColon;
                ++m_pos;
                SkipBlanks();
            } else if (m_pos == afterNumber) {
                return Fail(CoordinateError::kUnreadable, error);  // a number runs into something else
            }
            if (angle->separator != Separator::kNone && angle->separator != separator) {
                return Fail(CoordinateError::kUnreadable, error);  // "05:55 10": one kind of separator only
            }
            angle->separator = separator;
        }
        return Fail(CoordinateError::kUnreadable, error);  // more after the third field
    }

private:
    static bool Fail(CoordinateError reason, CoordinateError* error) {
        *error = reason;
        return false;
    }

    void SkipBlanks() {
        while (m_pos < m_length && IsBlank(m_text[m_pos])) ++m_pos;
    }

    bool IsUnit(int index, char c) const {
        for (const char* u = m_units[index]; *u != '\0'; ++u) {
            if (*u == c) return true;
        }
        return false;
    }

    // digits [mark digits] or mark digits; the mark is '.' or ','.
    bool ReadNumber(Field* field) {
        const size_t start = m_pos;
        uint64_t integer = 0;
        int integerDigits = 0;
        bool tooLarge = false;
        while (m_pos < m_length && IsAsciiDigit(m_text[m_pos])) {
            if (integer != 0 || m_text[m_pos] != '0') ++integerDigits;
            if (integerDigits > kMaxIntegerDigits) tooLarge = true;
            if (!tooLarge) integer = integer * 10 + uint64_t(m_text[m_pos] - '0');
            ++m_pos;
        }
        const bool hadInteger = m_pos > start;
        uint64_t fraction = 0;
        double scale = 1.0;
        int fractionDigits = 0;
        field->hasFraction = false;
        if (m_pos < m_length && (m_text[m_pos] == '.' || m_text[m_pos] == ',')) {
            const size_t mark = m_pos++;
            while (m_pos < m_length && IsAsciiDigit(m_text[m_pos])) {
                if (fractionDigits < kMaxFractionDigits) {
                    fraction = fraction * 10 + uint64_t(m_text[m_pos] - '0');
                    scale *= 10.0;
                    ++fractionDigits;
                }
                ++m_pos;
            }
            if (m_pos == mark + 1 && !hadInteger) return false;  // a lone mark
            field->hasFraction = m_pos > mark + 1;
        } else if (!hadInteger) {
            return false;
        }
        field->value = tooLarge ? kTooLarge : double(integer) + double(fraction) / scale;
        return true;
    }

    const char* m_text;
    size_t m_length;
    const char* const* m_units;
    size_t m_pos = 0;
};

// The sexagesimal value of two or three fields in units of the first (hours or degrees).
// Fields before the last must be whole; minutes and seconds below 60.
bool SexagesimalValue(const Angle& angle, double* value, CoordinateError* error) {
    for (int i = 0; i + 1 < angle.count; ++i) {
        if (angle.fields[i].hasFraction) {
            *error = CoordinateError::kUnreadable;
            return false;
        }
    }
    if (angle.fields[1].value >= kMinutesPerUnit) {
        *error = CoordinateError::kMinutesOutOfRange;
        return false;
    }
    if (angle.count == 3 && angle.fields[2].value >= kMinutesPerUnit) {
        *error = CoordinateError::kSecondsOutOfRange;
        return false;
    }
    *value = angle.fields[0].value + angle.fields[1].value / kMinutesPerUnit;
    if (angle.count == 3) *value += angle.fields[2].value / kSecondsPerUnit;
    return true;
}

const char* const kRightAscensionUnits[kMaxFields] = {"hH", "mM", "sS"};
// The degree sign is code page 1252's.
const char* const kDeclinationUnits[kMaxFields] = {"dD\xB0", "mM'", "sS\""};

}  // namespace

bool ReadRightAscension(const char* text, size_t length, double* degrees, CoordinateError* error) {
    Angle angle;
    CAngleScanner scanner(text, length, kRightAscensionUnits);
    if (!scanner.Scan(&angle, error)) return false;
    double value = 0.0;
    if (angle.count == 1) {
        value = angle.firstUnit ? angle.fields[0].value * kDegreesPerHour : angle.fields[0].value;
    } else {
        double hours = 0.0;
        if (!SexagesimalValue(angle, &hours, error)) return false;
        if (angle.fields[0].value >= kHoursPerCircle) {
            *error = CoordinateError::kRightAscensionOutOfRange;
            return false;
        }
        value = hours * kDegreesPerHour;
    }
    if (angle.negative || !(value < kFullCircleDegrees)) {
        // Under 24 h to the last digit typed, yet 360 once rounded: the largest angle below it.
        const bool roundedUp = !angle.negative && angle.count > 1 && value == kFullCircleDegrees;
        if (!roundedUp) {
            *error = CoordinateError::kRightAscensionOutOfRange;
            return false;
        }
        value = NextTowardZero(kFullCircleDegrees);
    }
    *degrees = value;
    *error = CoordinateError::kNone;
    return true;
}

bool ReadDeclination(const char* text, size_t length, double* degrees, CoordinateError* error) {
    Angle angle;
    CAngleScanner scanner(text, length, kDeclinationUnits);
    if (!scanner.Scan(&angle, error)) return false;
    double value = angle.fields[0].value;
    if (angle.count > 1 && !SexagesimalValue(angle, &value, error)) return false;
    if (!(value <= kQuarterCircleDegrees)) {
        *error = CoordinateError::kDeclinationOutOfRange;
        return false;
    }
    // The sign is the text's: "-00 30 00" is below the equator though its degrees are 0.
    *degrees = angle.negative ? -value : value;
    *error = CoordinateError::kNone;
    return true;
}

const char* CoordinateErrorText(CoordinateError error) {
    switch (error) {
        case CoordinateError::kNone:
            return "";
        case CoordinateError::kEmpty:
            return "aucune valeur";
        case CoordinateError::kUnreadable:
            return "valeur illisible";
        case CoordinateError::kRightAscensionOutOfRange:
            return "l'ascension droite doit \xEAtre positive et inf\xE9rieure \xE0 24 h (360\xB0)";
        case CoordinateError::kDeclinationOutOfRange:
            return "la d\xE9"
                   "clinaison doit \xEAtre comprise entre -90\xB0 et +90\xB0";
        case CoordinateError::kMinutesOutOfRange:
            return "les minutes doivent \xEAtre inf\xE9rieures \xE0 60";
        case CoordinateError::kSecondsOutOfRange:
            return "les secondes doivent \xEAtre inf\xE9rieures \xE0 60";
    }
    return "valeur illisible";
}
