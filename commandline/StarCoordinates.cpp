#include "commandline/StarCoordinates.h"

#include <cstring>

#include "astro/AngleUnits.h"
#include "commandline/TextEncoding.h"
#include "obstime/SkyCoordinates.h"

namespace {

constexpr size_t kMaxCoordinateTextSize = 64;

// A coordinate reader of obstime/SkyCoordinates.h: a 1252 text in, degrees out.
using CoordinateReader = bool (*)(const char* text, size_t length, double* degrees, CoordinateError* error);

// The argument (UTF-8) converted to code page 1252, which the readers take ("+7\xB0" "24'25\""),
// read, and turned into radians.
bool ReadStarAngle(CoordinateReader read, const char* text, double* radians, const char** reason) {
    char converted[kMaxCoordinateTextSize];
    if (Utf8ToCp1252(text, converted, sizeof converted, nullptr) != Utf8ToCp1252Result::kConverted) {
        *reason = CoordinateErrorText(CoordinateError::kUnreadable);
        return false;
    }
    double degrees = 0;
    CoordinateError error = CoordinateError::kNone;
    if (!read(converted, std::strlen(converted), &degrees, &error)) {
        *reason = CoordinateErrorText(error);
        return false;
    }
    *radians = degrees * kRadiansPerDegree;
    return true;
}

}  // namespace

bool ReadStarRightAscension(const char* text, double* radians, const char** reason) {
    return ReadStarAngle(ReadRightAscension, text, radians, reason);
}

bool ReadStarDeclination(const char* text, double* radians, const char** reason) {
    return ReadStarAngle(ReadDeclination, text, radians, reason);
}
