// Day fractions, longitude and local mean sidereal time.
//
// Three small computations of the conversion dialog: the digits of a decimal fraction of a day
// as hours, minutes and seconds; the observer's longitude, kept as degrees, minutes and seconds
// with an East/West choice, as one signed number of degrees; and the local mean sidereal time of
// an instant at that longitude. The dialog relies on them for texts that are the same in every
// build and never exceed its buffers, whatever the user typed.
#pragma once

#include <cstddef>

// Buffer sizes the program gives these functions (bytes, terminating NUL included).
constexpr size_t kFractionDigitsInputLength = 8;  // characters the dialog reads from its field
constexpr size_t kSiderealTimeTextSize = 64;      // same form as FormatHms

// FractionDigitsToHms: the digits of a fraction of a day, typed without "0.", as a time of day.
//   Given: digits, NUL-terminated ("0658" stands for 0.0658 day); out, a buffer of size bytes
//   (the dialog uses kHmsTextSize).
//   Writes: FormatHms of (x / 10^n) * 24 hours, x being the text read by the atof rules and n
//   the number of characters of the text, every character counted: "0658" gives
//   "1h34mn45.120s", "5" gives "12h0mn0.000s", the empty text "0h0mn0.000s". A fraction that
//   rounds up to a whole day is the day's start: "9999999999" gives "0h0mn0.000s", and so do
//   digits whose reading rounds up to 10^n (nineteen nines and more).
//   Notes:
//   1. Texts that are not digits follow the same rule (a text without a number reads as 0, "-5"
//      gives negative hours); 10^n is the double nearest to it, infinity beyond 10^308, so a
//      text of more than 308 characters gives 0 hours unless its value overflows too, which
//      gives "0h0mnnans" (infinity over infinity).
void FractionDigitsToHms(const char* digits, char* out, size_t size);

// LongitudeFromDms: the observer's longitude in degrees from its three parts.
//   Given: degrees, minutes and seconds texts, each read by the atoi rules (ReadInteger: a text
//   without digits reads as 0); east, true when the "Est" box is checked.
//   Returns: d + m/60 + s/3600 degrees, negated when east is true: positive to the West,
//   negative to the East; an unmarked longitude counts as West.
double LongitudeFromDms(const char* degrees, const char* minutes, const char* seconds, bool east);

// LocalSiderealTimeText: local mean sidereal time of an instant, as FormatHms text.
//   Given: julianDay (JJ) and decimalDay (JD) of the instant as CalendarToJulianDay gives them;
//   longitude in degrees, positive to the West (LongitudeFromDms); out, a buffer of size bytes
//   (kSiderealTimeTextSize).
//   Writes: FormatHms of the sidereal time in hours, brought into [0, 24): the Greenwich mean
//   sidereal time at 0h UT of the date (polynomial in Julian centuries from JJ 2415020, 1900
//   January 0.5), plus the time of day in sidereal hours, minus longitude / 15.
//   Notes:
//   1. 1987 April 10, 0h UT at longitude 0 gives "13h10mn46.300s".
//   2. The time of day is JD's fraction: past noon it still counts from the date's 0h UT.
//   3. A sidereal time that rounds up to 24h is written "0h0mn0.000s" (FormatHms).
//   4. Non-finite inputs give FormatHms of NaN.
void LocalSiderealTimeText(double julianDay, double decimalDay, double longitude, char* out, size_t size);
