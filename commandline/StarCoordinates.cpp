#include "commandline/StarCoordinates.h"

#include <cstring>

#include "astro/AngleUnits.h"
#include "commandline/TextEncoding.h"
#include "obstime/SkyCoordinates.h"

namespace {

constexpr size_t kMaxCoordinateTextSize = 64;

// The readers take code page 1252 ("+7\xB0" "24'25\""); the argument is UTF-8.
bool To1252(const char* text, char* out, size_t size, const char** reason) {
    if (Utf8ToCp1252(text, out, size, nullptr) == Utf8ToCp1252Result::kConverted) return true;
    *reason = CoordinateErrorText(CoordinateError::kUnreadable);
    return false;
}

}  // namespace

bool ReadStarRightAscension(const char* text, double* radians, const char** reason) {
    char converted[kMaxCoordinateTextSize];
    if (!To1252(text, converted, sizeof converted, reason)) return false;
    double degrees = 0;
    CoordinateError error = CoordinateError::kNone;
    if (!ReadRightAscension(converted, std::strlen(converted), &degrees, &error)) {
        *reason = CoordinateErrorText(error);
        return false;
    }
    *radians = degrees * kRadiansPerDegree;
    return true;
}

bool ReadStarDeclination(const char* text, double* radians, const char** reason) {
    char converted[kMaxCoordinateTextSize];
    if (!To1252(text, converted, sizeof converted, reason)) return false;
    double degrees = 0;
    CoordinateError error = CoordinateError::kNone;
    if (!ReadDeclination(converted, std::strlen(converted), &degrees, &error)) {
        *reason = CoordinateErrorText(error);
        return false;
    }
    *radians = degrees * kRadiansPerDegree;
    return true;
}
