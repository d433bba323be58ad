// The command line of vesparo-temps: its options and its operands.
//
// Option names are in English, as the field's command-line programs have them; every message is
// French. Options take their value as the next argument or after "=" ("--ra=88.7929"); "--" ends
// the options. No platform header: the arguments arrive in UTF-8 on every platform.
#pragma once

#include <cstddef>

// The report dialog's field maxima, which bound the AUDE line's fields (characters).
constexpr size_t kAudeObjectMaxLength = 48;
constexpr size_t kAudeObserverMaxLength = 48;
constexpr size_t kAudeMagnitudeMaxLength = 9;
constexpr size_t kAudeFilterCodeMaxLength = 2;

// Room for one usage message (code page 1252).
constexpr size_t kUsageMessageSize = 512;

struct TempsOptions {
    bool help = false;
    bool version = false;
    bool csv = false;
    bool fits = false;  // the operands are FITS files
    bool hasExposure = false;
    double exposureSeconds = 0;
    bool hasRightAscension = false;
    bool hasDeclination = false;
    double rightAscension = 0;  // radians
    double declination = 0;     // radians
    bool hasLongitude = false;
    double longitudeWest = 0;  // degrees, positive to the West
    bool aude = false;
    bool hasObject = false;
    bool hasMagnitude = false;
    bool hasObserver = false;
    // The AUDE line's texts in code page 1252, as the report dialog holds them.
    char object[kAudeObjectMaxLength + 1] = "";
    char magnitude[kAudeMagnitudeMaxLength + 1] = "";
    char filterCode[kAudeFilterCodeMaxLength + 1] = "C";
    char observer[kAudeObserverMaxLength + 1] = "";
    const char* appendTo = nullptr;  // UTF-8 path
    // The operands (instants, "-", or file names), in order.
    const char* const* operands = nullptr;
    int operandCount = 0;
};

// ParseTempsArguments: the options and operands of argv[1..argc-1].
//   Given: argc, argv (UTF-8 texts; argv kept, the options point into it); operands, room for
//   argc pointers, where the operands are gathered (options->operands points to it); options,
//   defaults.
//   Returns: true with *options filled; false for a usage error, with message (size bytes,
//   code page 1252) saying what is wrong in one line, without the program's name.
//   Notes:
//   1. Usage errors: an unknown option, a missing value, a value that does not read (RA, Dec,
//      exposure, longitude, magnitude, filter code), a text 1252 cannot hold or longer than the
//      report dialog takes, --ra without --dec or the other way round, --append-to without
//      --aude, --aude without magnitude or observer, or without object outside --fits, and no
//      operand at all.
//   2. --help and --version need nothing else.
bool ParseTempsArguments(int argc, const char* const* argv, const char** operands, TempsOptions* options,
                         char* message, size_t size);
