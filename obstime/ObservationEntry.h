// The texts of the "Temps de l'observation" dialog: what the observer types there, read and
// checked as they type, and the results written as the dialog shows and copies them.
//
// The dialog reads the start of an exposure (UT date and time, to the millisecond), its length
// and the star's coordinates, and shows the middle of the exposure with its JJ (UTC), HJD (UTC)
// and BJD (TDB). Every keystroke runs the field's check here: a field is empty, still being
// typed (a beginning of a valid text), valid, or refused with a reason in French that the dialog
// shows beside the field (no box: the user is still typing). The arithmetic is the observation
// times' core (TimeScales.h, ObservationTimes.h); this file only reads and writes texts.
// Texts are code page 1252. No platform header; the same bytes in every build.
#pragma once

#include <cstddef>
#include <cstdint>

#include "obstime/ObservationTimes.h"
#include "obstime/TimeScales.h"

// What a check made of a field's text.
enum class EntryVerdict {
    Empty,       // nothing typed (blanks only): no reason, no result
    Incomplete,  // the beginning of a valid text: no reason yet, no result
    Valid,       // read; the value is set
    Refused,     // cannot become valid by typing on: the reason says why
};

struct EntryCheck {
    EntryVerdict verdict;
    const char* reason;  // French, 1252; "" unless Refused
};

// Field capacities (bytes, NUL included): what the dialog reads of each field and keeps in
// "./info.ini". The object's name keeps what the report's object field keeps, 48 characters.
constexpr size_t kStartDateFieldSize = 16;   // "2023-03-14" and room for a stray character
constexpr size_t kStartTimeFieldSize = 24;   // "21:05:33.250"
constexpr size_t kExposureFieldSize = 24;    // "120", "0.5", "1800.000"
constexpr size_t kObjectNameFieldSize = 49;  // 48 characters
constexpr size_t kCoordinateFieldSize = 32;  // "05:55:10.3", "+07:24:25", "39.3582"

// The longest exposure read: one day. Longer "exposures" are typing slips (a stray digit).
constexpr double kLongestExposureSeconds = 86400.0;
// Decimals of the seconds typed or shown: the millisecond.
constexpr int kStartSecondDecimals = 3;
// Decimals of the Julian dates shown and copied: 8, the 16 characters of the AAVSO's date field.
constexpr int kShownJulianDateDecimals = 8;

struct CalendarDate {
    int32_t year;
    int32_t month;
    int32_t day;
};

struct TimeOfDay {
    int32_t hour;
    int32_t minute;
    double second;  // [0, 61): 60.xxx only in a leap second, which the date decides
};

// ReadStartDate: "YYYY-MM-DD", the form of FITS DATE-OBS (a year of four digits, month and day
// of two), blanks around it allowed.
//   Returns: Valid with *date set when the date exists in the Gregorian calendar (years 1000 to
//   9999); Incomplete for a beginning of that form; Refused otherwise, the reason naming what
//   is wrong (the form, the month, the day of that month). *date is untouched unless Valid.
EntryCheck ReadStartDate(const char* text, CalendarDate* date);

// ReadStartTime: "hh:mm:ss" with up to three decimals of seconds ("21:05:33.250"), blanks
// around it allowed. Seconds 60.xxx are accepted here; whether the date has a leap second is
// for the caller, who knows the date (UtcFromCalendar refuses it on other days).
//   Returns: Valid with *time set; Incomplete for a beginning of the form; Refused otherwise
//   (the form, hours above 23, minutes or seconds above 59, more than three decimals).
EntryCheck ReadStartTime(const char* text, TimeOfDay* time);

// ReadExposureSeconds: a length in seconds, digits with an optional point and decimals ("120",
// "0.5"), blanks around it allowed; 0 is accepted (a snapshot).
//   Returns: Valid with *seconds set; Refused for a sign, a letter, a second point or a length
//   above kLongestExposureSeconds. (No text of digits is Incomplete: "1" is a length already.)
EntryCheck ReadExposureSeconds(const char* text, double* seconds);

// The reason shown beside the start time when the date has no leap second at 23:59:60.
extern const char kNoLeapSecondReason[];
// The reason shown beside the date when the instant is outside the years the program computes
// (kObservationTimesFirstMjd to kObservationTimesLastMjd, 1800 to 2199).
extern const char kOutsideComputedYearsReason[];

// Texts of the size of a field's contents, made by the functions below.
constexpr size_t kStartDateTextSize = 16;  // "2023-03-14"
constexpr size_t kStartTimeTextSize = 16;  // "21:05:33.250"
constexpr size_t kExposureTextSize = 24;   // "120", "0.5"

// FormatStartDate: "YYYY-MM-DD" of a date (as ReadStartDate reads it back).
void FormatStartDate(CalendarDate date, char* out, size_t size);
// FormatStartTime: "hh:mm:ss.sss" of a time of day, the seconds rounded to the millisecond
// (the caller rounds the instant first, RoundToMillisecond, so that 59.9996 s is never shown
// as 60.000 s).
void FormatStartTime(TimeOfDay time, char* out, size_t size);
// FormatExposureSeconds: the shortest text of at most three decimals that reads back as the
// length rounded to the millisecond ("120", "0.5", "1.25").
void FormatExposureSeconds(double seconds, char* out, size_t size);

// RoundToMillisecond: the instant rounded to the nearest millisecond of its day, carried into
// the next day when it reaches the day's end.
//   Given: utc; dayLength, the length of its UTC day in seconds (UtcDayLength(utc.mjd)).
DayAndSeconds RoundToMillisecond(DayAndSeconds utc, double dayLength);

// FormatUtcJulianDate: JD (UTC) of an instant with a number of decimals, rounded once from the
// instant itself (never from a rounded Julian date: 0.379551504629 gives .37955150 with eight
// decimals, where rounding through nine would give .37955151). The day is stretched on a
// leap-second day, as UtcJulianDate has it.
//   Given: utc; dayLength, the length of its UTC day in seconds (UtcDayLength(utc.mjd));
//   decimals, 1 to 9; out, a buffer of size bytes (kShownJulianDateSize).
void FormatUtcJulianDate(DayAndSeconds utc, double dayLength, int decimals, char* out, size_t size);

// Text of the middle of the exposure: "2023-03-14 21:06:33.250".
constexpr size_t kInstantTextSize = 32;
void FormatInstantText(CalendarDate date, TimeOfDay time, char* out, size_t size);

// FormatShownJulianDate: a Julian date with kShownJulianDateDecimals decimals, rounded from its
// nine-decimal parts on integers (no double in between): "2460018.37955150". (The nine decimals
// were rounded once already: the eighth may then be off by one unit of the ninth, 86 µs.)
constexpr size_t kShownJulianDateSize = 24;
void FormatShownJulianDate(JulianDateParts parts, char* out, size_t size);

// The two result-label texts of the conversion dialog that the report's date stamp is made
// from ("JJ=" with five decimals, "Jour d\xE9" "cimal=" with eight), for the middle of the
// exposure, and the year and month texts: FormatDateStamp then gives the report the same stamp
// the conversion dialog would give for that instant.
//   Given: date, the middle's UTC date; utc, the middle; dayLength, the length of its day
//   (86,401 on a leap-second day: the decimal day then runs as JD (UTC) does).
struct DateStampInputs {
    char year[8];
    char month[8];
    char decimalDayLabel[48];
    char julianDayLabel[48];
};
void MakeDateStampInputs(CalendarDate date, DayAndSeconds utc, double dayLength, DateStampInputs* inputs);

// The section of "./info.ini" that keeps the object between openings, beside the conversion's
// "COORD" and the report's "INFO"; its keys hold the fields' texts as typed.
extern const char kObjectSettingsSection[];
extern const char kObjectNameKey[];
extern const char kRightAscensionKey[];
extern const char kDeclinationKey[];

// SameObjectName: the two names are the same object's, as an observer writes it: letter case
// and blanks aside ("SS Cyg", "ss  cyg", "SSCyg"). The dialog keeps the coordinates the user
// typed for an object when an image of that same object is opened.
bool SameObjectName(const char* a, const char* b);
