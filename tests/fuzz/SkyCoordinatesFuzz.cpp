// Fuzz target: ReadRightAscension and ReadDeclination on any bytes (the text as typed in the
// dialog, given on the command line or found in a FITS string), passed with their exact length
// and no terminating NUL so that a read past the end is caught.
// Checks: an accepted text gives a finite angle in its range ([0, 360) for a right ascension,
// [-90, +90] for a declination) and no error; a refused one gives a reason with its French text
// and leaves the angle untouched (never a 0 taken for a value).
#include "FuzzSupport.h"

#include "obstime/SkyCoordinates.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kUntouched = -1234.5;

void CheckReading(bool accepted, double degrees, CoordinateError error, bool rightAscension,
                  const char* text) {
    if (accepted) {
        if (error != CoordinateError::kNone) FuzzFailure("accepted with an error", text);
        const bool inRange =
            rightAscension ? (degrees >= 0.0 && degrees < 360.0) : (degrees >= -90.0 && degrees <= 90.0);
        if (!std::isfinite(degrees) || !inRange) FuzzFailure("accepted angle out of range", text);
    } else {
        if (error == CoordinateError::kNone) FuzzFailure("refused without a reason", text);
        if (CoordinateErrorText(error)[0] == '\0') FuzzFailure("reason without a text", text);
        if (degrees != kUntouched) FuzzFailure("refused, yet the angle was written", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256) return 0;
    // A heap copy of exactly size bytes: AddressSanitizer reports any read past it.
    std::unique_ptr<char[]> text(new char[size == 0 ? 1 : size]);
    for (size_t i = 0; i < size; ++i) text[i] = char(data[i]);
    const std::string shown(text.get(), size);

    double degrees = kUntouched;
    CoordinateError error = CoordinateError::kNone;
    bool accepted = ReadRightAscension(text.get(), size, &degrees, &error);
    CheckReading(accepted, degrees, error, true, shown.c_str());

    degrees = kUntouched;
    error = CoordinateError::kNone;
    accepted = ReadDeclination(text.get(), size, &degrees, &error);
    CheckReading(accepted, degrees, error, false, shown.c_str());
    return 0;
}
