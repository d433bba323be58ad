/*
 * Parses a longitude whose side is written after the value. It trims the spaces around the text,
 * refuses a leading sign, and takes the final E, W or O as the side. It then reads up to three
 * colon-separated parts, degrees, minutes and seconds, checks each part's range and then their
 * sum, and returns the result West-positive.
 */
#include "commandline/LongitudeText.h"

#include <cstddef>

#include "astro/AngleUnits.h"
#include "astro/AsciiDigits.h"
#include "astro/NumberText.h"

namespace {

constexpr double kMaxLongitudeDegrees = 180.0;
constexpr double kUnitsPerSexagesimalUnit = 60.0;
constexpr int kMaxLongitudeParts = 3;

constexpr char kReasonSign[] =
    "pas de signe : \xE9"
    "crivez le c\xF4t\xE9 apr\xE8s la valeur, E (est) ou W (ouest), par exemple 2:20:14E";
constexpr char kReasonSide[] =
    "c\xF4t\xE9 manquant : E (est) ou W (ouest) apr\xE8s la valeur, par exemple 71.1W";
constexpr char kReasonForm[] = "longitude illisible : D, D:M ou D:M:S suivi de E ou W, par exemple 2:20:14E";
constexpr char kReasonRange[] = "longitude hors de 0 \xE0 180\xB0, ou minutes ou secondes hors de 0 \xE0 59";

}  // namespace

bool ReadLongitude(const char* text, double* westDegrees, const char** reason) {
    const char* p = text != nullptr ? text : "";
    while (*p == ' ') ++p;
    const char* end = p;
    while (*end != '\0') ++end;
    while (end > p && end[-1] == ' ') --end;
    // The sign is checked before emptiness, so "-" alone gets the sign reason; only spaces are
    // trimmed, so a tab stays and later fails as a form error.
    if (p < end && (*p == '+' || *p == '-')) {
        *reason = kReasonSign;
        return false;
    }
    if (end == p) {
        *reason = kReasonForm;
        return false;
    }
    const char side = end[-1];
    bool east;
    if (side == 'E' || side == 'e') {
        east = true;
    } else if (side == 'W' || side == 'w' || side == 'O' || side == 'o') {
        east = false;
    } else {
        *reason = IsAsciiDigit(side) ? kReasonSide : kReasonForm;
        return false;
    }
    --end;
    // The parts, each digits with an optional fraction; only the last may have a fraction.
    double parts[kMaxLongitudeParts] = {0, 0, 0};
    int count = 0;
    // Once a part has a fraction, any further part is refused: "2.5:10E" fails, while "2:20:14.5E"
    // is read.
    bool fraction = false;
    while (p < end) {
        if (count == kMaxLongitudeParts || fraction || !IsAsciiDigit(*p)) {
            *reason = kReasonForm;
            return false;
        }
        const char* start = p;
        while (p < end && IsAsciiDigit(*p)) ++p;
        if (p < end && *p == '.') {
            fraction = true;
            ++p;
            if (p == end || !IsAsciiDigit(*p)) {
                *reason = kReasonForm;
                return false;
            }
            while (p < end && IsAsciiDigit(*p)) ++p;
        }
        size_t consumed = 0;
        parts[count++] = ReadDecimalNumber(start, &consumed);
        if (p < end) {
            // A colon needs a part after it: in "2:E" the side is already cut off, so the colon is
            // last and is refused.
            if (*p != ':' || p + 1 == end) {
                *reason = kReasonForm;
                return false;
            }
            ++p;
        }
    }
    if (count == 0) {
        *reason = kReasonForm;
        return false;
    }
    // Parts are checked one by one, and unset parts stay 0, so "180:30E" passes here.
    if (parts[0] > kMaxLongitudeDegrees || parts[1] >= kUnitsPerSexagesimalUnit ||
        parts[2] >= kUnitsPerSexagesimalUnit) {
        *reason = kReasonRange;
        return false;
    }
    // The same sum, in the same order, as the dialog's LongitudeFromDms.
    const double degrees = parts[0] + parts[1] / kMinutesPerDegree + parts[2] / kSecondsPerDegree;
    // The sum catches what the parts allow: "180:30E" is 180.5 degrees and is refused.
    if (degrees > kMaxLongitudeDegrees) {
        *reason = kReasonRange;
        return false;
    }
    *westDegrees = east ? -degrees : degrees;
    return true;
}
