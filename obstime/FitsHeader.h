// The observation time, target and direction written in a FITS file's primary header.
//
// Photometry is done on FITS images, and their headers say when the exposure started and how
// long it lasted: the time an observer reports is the middle of it. The header is plain text
// (2880-byte blocks of 80-character cards, up to the END card), so the program reads it itself:
// CFITSIO, the usual library, has no Windows build among Debian's packages, and nothing else of
// a FITS file is needed.
//
// The parser works on bytes in memory, so that each caller reads the file its own way (the
// dialog with CreateFileW, the command line with stdio: FitsFileReader.h). Whatever the bytes,
// it gives either a complete result or one refusal naming its reason and keyword; nothing is
// taken from a header it refuses.
// No platform header; the texts are code page 1252.
#pragma once

#include "obstime/SkyCoordinates.h"
#include "obstime/TimeScales.h"

#include <cstddef>
#include <cstdint>

constexpr size_t kFitsBlockSize = 2880;      // bytes
constexpr size_t kFitsCardSize = 80;         // bytes
constexpr size_t kFitsKeywordSize = 9;       // a keyword's 8 characters and a NUL
constexpr size_t kFitsStringValueSize = 69;  // the longest string value of one card (68) and a NUL
// The header blocks read before giving up on finding END: 360 blocks are 12,960 cards, far more
// than any camera writes.
constexpr size_t kMaxFitsHeaderBlocks = 360;
// The longest exposure taken as meaning one: anything longer is an unreadable value.
constexpr double kMaxExposureSeconds = 1.0e6;
// The most keywords one result names (time, exposure, scale, two coordinates, equinox, frame,
// object and a spare).
constexpr size_t kMaxFitsKeywordsUsed = 10;

// How the middle of the exposure was found.
enum class FitsTimeSource {
    kAverageDate,            // DATE-AVG: the middle itself
    kStartPlusHalfExposure,  // DATE-OBS or DATE-BEG (with TIME-OBS, UT or UTSTART) + EXPTIME/2 or EXPOSURE/2
    kStartToEnd,             // the middle of DATE-OBS (or DATE-BEG) and DATE-END
    kJulianDatePlusHalfExposure,  // JD or MJD-OBS (the start) + EXPTIME/2 or EXPOSURE/2
};

// The time scale of the header's times (TIMESYS; UTC when absent).
enum class FitsTimeScale { kUtc, kTt, kTai };

// The reference frame of the header's coordinates.
enum class FitsFrame {
    kIcrs,  // RADESYS ICRS: used as they are
    kFk5,   // RADESYS FK5, or no RADESYS with an equinox of 1984 or later, or no equinox at all
};

struct FitsObservation {
    // The middle of the exposure, in UTC (times in TT or TAI converted).
    DayAndSeconds middleUtc;
    FitsTimeSource timeSource;
    FitsTimeScale timeScale;
    bool timeScaleAssumed;   // no TIMESYS: UTC assumed
    double exposureSeconds;  // the length used (0 with DATE-AVG); DATE-END - start for kStartToEnd

    // The star's direction, when the header gives one (RA/DEC, else OBJCTRA/OBJCTDEC).
    bool hasCoordinates;
    double rightAscension;  // degrees, as read
    double declination;     // degrees, as read
    double equinox;         // Julian epoch of the coordinates as read (2000 when assumed)
    bool equinoxAssumed;    // FK5 with no EQUINOX or EPOCH: J2000 assumed
    FitsFrame frame;
    bool frameAssumed;           // no RADESYS: the frame follows from the equinox
    double rightAscensionJ2000;  // degrees [0, 360): precessed when the equinox is not 2000
    double declinationJ2000;     // degrees [-90, 90]

    // OBJECT, when present (its trailing blanks removed; control bytes shown as '?').
    bool hasObject;
    char object[kFitsStringValueSize];

    // Every keyword the result was taken from, in the order used, e.g. DATE-OBS, EXPTIME,
    // RA, DEC, EQUINOX, OBJECT.
    char keywords[kMaxFitsKeywordsUsed][kFitsKeywordSize];
    size_t keywordCount;
};

// Why a header was refused.
enum class FitsRefusalReason {
    kNone,
    kCannotRead,            // the file could not be opened or read (FitsFileReader)
    kNotFits,               // it does not start with the card SIMPLE = T
    kCutShort,              // it ends inside a header block
    kNoEnd,                 // no END card in the header's blocks (or in the first kMaxFitsHeaderBlocks)
    kMissingKeyword,        // a needed keyword is absent (keyword: which)
    kUnreadableValue,       // a keyword's value cannot be read or is out of range (keyword: which)
    kUnsupportedTimeScale,  // TIMESYS other than UTC, TT or TAI
    kUnsupportedFrame,      // RADESYS (or an equinox before 1984) other than ICRS or FK5
};

struct FitsRefusal {
    FitsRefusalReason reason;
    char keyword[kFitsKeywordSize];  // the keyword concerned; empty when none is
    // For an unreadable coordinate, what was wrong with it (else kNone).
    CoordinateError coordinateError;
};

// ReadFitsObservation: the middle of the exposure and the target of a FITS primary header.
//   Given: bytes, size: the file's first bytes, at least up to the end of the block holding
//   END (the whole file will do).
//   Returns: true with *observation filled; false with *refusal filled and *observation
//   unspecified.
//   Notes:
//   1. Time: DATE-AVG when present; else the start from DATE-OBS, else DATE-BEG
//      ("YYYY-MM-DDThh:mm:ss[.s...]", or a date "YYYY-MM-DD" or "DD/MM/YY" (19YY) with the
//      time "hh:mm:ss[.s...]" in TIME-OBS, else UTSTART, else UT) plus half of EXPTIME, else
//      EXPOSURE, else the middle between the start and DATE-END; with none of these dates,
//      JD, else MJD-OBS, as the start plus half the exposure. A start without any length is
//      refused (missing EXPTIME): a start is not the time of the observation.
//   2. TIMESYS: UTC, TT or TAI (UTC when absent); the others are refused. "23:59:60" is read
//      on a leap-second day in UTC only.
//   3. Coordinates: RA and DEC (numbers in degrees, or texts in the forms SkyCoordinates.h
//      reads), else OBJCTRA and OBJCTDEC (texts: sexagesimal hours and degrees, or the forms
//      above). EQUINOX, else EPOCH, a Julian epoch (a number, or a text "J2000.0"); RADESYS
//      (RADECSYS, its old spelling, too): ICRS or FK5; absent, an equinox before 1984 means
//      FK4, which is refused. Coordinates of another equinox are precessed to J2000
//      (Precession.h). Coordinates are optional; one of a pair without the other is refused.
//   4. A keyword present twice: the first is used. Values are read as the FITS standard writes
//      them (strings in quotes, numbers with an optional exponent E or D).
bool ReadFitsObservation(const uint8_t* bytes, size_t size, FitsObservation* observation,
                         FitsRefusal* refusal);

// FitsRefusalText: the reason for a refusal as a French sentence (code page 1252) naming the
// file and the keyword, e.g. "m42.fits : mot-cl\xE9 EXPTIME absent.".
//   Given: refusal, fileName (a display name, may be null), out, a buffer of size bytes.
//   Writes: the text, cut to the buffer and NUL-terminated (nothing when size is 0).
void FitsRefusalText(const FitsRefusal& refusal, const char* fileName, char* out, size_t size);
