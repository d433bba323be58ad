// Number text: the program's own reading and writing of numbers.
//
// Every number the program shows, copies or stores, and every number it reads from what the user
// typed, goes through these functions instead of the C runtime's printf/atof, because glibc and
// the Windows C runtime disagree on printf rounding and on what atof accepts. The program relies on
// them to give the same bytes in every build:
//  - FormatFixed writes a double exactly as a correctly rounding printf("%.Nf") does (the exact
//    binary value, round half to even on exact ties, "-0.000" keeps its sign);
//  - ReadDecimalNumber and ReadInteger read text by the C atof/atoi rules of the C locale, decimal
//    only, correctly rounded, with a defined result for every input;
//  - TruncateToInt32, FloorToInt32, FloorToWhole, RoundToInt64 and NextTowardZero round and
//    step for the time arithmetic: defined for every double (no undefined behaviour for 1e300,
//    infinities or NaN), and with no C library function behind them.
// All functions are pure and thread-safe.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

// Largest number of decimals FormatFixed writes; larger requests are written with this many.
constexpr int kMaxFixedDecimals = 17;

// Longest text FormatFixed can produce, without the terminating NUL: sign, 309 integer digits
// of the largest double, the point and kMaxFixedDecimals decimals.
constexpr size_t kMaxFixedTextLength = 1 + 309 + 1 + kMaxFixedDecimals;

// Longest text FormatInt32 can produce, without the terminating NUL ("-2147483648").
constexpr size_t kMaxInt32TextLength = 11;

// TruncateToInt32: integer part of x, truncated toward zero, as a signed 32-bit integer.
//   Given: x, any double.
//   Returns: trunc(x) when it lies in [INT32_MIN, INT32_MAX]; INT32_MAX for larger values and
//   +infinity, INT32_MIN for smaller values and -infinity; 0 for NaN.
inline int32_t TruncateToInt32(double x) {
    // One test for the common case; NaN fails it too.
    if (x > -2147483649.0 && x < 2147483648.0) return int32_t(x);  // truncates toward zero
    if (std::isnan(x)) return 0;
    return x > 0 ? INT32_MAX : INT32_MIN;
}

// FloorToInt32: greatest integer not above x, as a signed 32-bit integer.
//   Given: x, any double.
//   Returns: floor(x), saturated and with NaN giving 0 exactly as TruncateToInt32.
inline int32_t FloorToInt32(double x) {
    const int32_t t = TruncateToInt32(x);
    // Below zero, a value with a fraction lies under its truncation; INT32_MIN is already a floor.
    return (x < 0 && double(t) > x && t != INT32_MIN) ? t - 1 : t;
}

// FloorToWhole: the greatest whole number not above x, as std::floor gives it.
//   Given: x, any double.
//   Returns: floor(x); -0 for -0, and x itself when it is NaN, infinite or beyond 2^52 (where
//   every double is whole).
double FloorToWhole(double x);

// NextTowardZero: the double next to x on the side of zero, as std::nextafter(x, 0.0).
//   Given: x, any double.
//   Returns: for finite x not zero, the double of the next smaller magnitude and the same sign
//   (DBL_MAX for an infinity); +0 for either zero; NaN as it is.
double NextTowardZero(double x);

// RoundToInt64: x rounded to the nearest integer, halves away from zero, as std::llround.
//   Given: x, any double.
//   Returns: llround(x) when it lies in the signed 64-bit range; INT64_MAX beyond it and for
//   +infinity, INT64_MIN below it and for -infinity; 0 for NaN.
int64_t RoundToInt64(double x);

// FormatFixed: value written as printf("%.*f", decimals, value) of a correctly rounding C library.
//   Given: value, any double; decimals, 0 to kMaxFixedDecimals (clamped into that range).
//   Writes: into out (capacity size bytes, terminating NUL included) as much of the text as fits,
//   always NUL-terminated when size > 0; nothing when size is 0.
//   Returns: the length of the whole text (without NUL), which may exceed size - 1 when cut.
//   Notes:
//   1. The digits are those of the exact binary value of the double, rounded half to even on an
//      exact tie (0.125 with two decimals gives "0.12", 0.375 gives "0.38").
//   2. A negative value, and negative zero, carry a "-" ("-0.000" for -0.0001 with 3 decimals).
//   3. Every finite double is written in full (1e300 gives its 301 integer digits).
//   4. Infinities give "inf" or "-inf"; NaN gives "nan" whatever its sign bit.
size_t FormatFixed(double value, int decimals, char* out, size_t size);

// FormatInt32: value written as printf("%0*d", width, value): at least width characters, the
// sign included, zeros put between the sign and the digits ("%d" for width 0 or 1).
//   Given: value, any; width, 0 to kMaxInt32TextLength (clamped into that range).
//   Writes and returns as FormatFixed.
size_t FormatInt32(int32_t value, char* out, size_t size, int width = 0);

// ReadDecimalNumber: text read as a number by the C library's atof rules in the C locale.
//   Given: text, a NUL-terminated single-byte text (null reads as the empty text).
//   Returns: the double nearest to the longest decimal-number prefix of the text after leading
//   white space (space, tab, line feed, vertical tab, form feed, carriage return): an optional
//   sign, digits with an optional "." (at least one digit in all), then an optional exponent
//   "e" or "E" with an optional sign, taken only when at least one digit follows it.
//   When consumed is not null, it receives the number of bytes read, white space included
//   (0 when the text holds no number).
//   Notes:
//   1. Correctly rounded (nearest, ties to even), whatever the number of digits.
//   2. A text without such a prefix reads as 0: the empty text, "abc", "inf", "nan" and "." all
//      give 0; "0x10" gives 0 (the "x" ends the number); "2451545,75" gives 2451545.
//   3. Values beyond the double range give +-infinity; values below half the smallest
//      subnormal give +-0. "-0" gives negative zero.
double ReadDecimalNumber(const char* text, size_t* consumed = nullptr);

// ReadInteger: text read as an integer by the C library's atoi rules in the C locale.
//   Given: text, a NUL-terminated single-byte text (null reads as the empty text).
//   Returns: the value of the leading white space, optional sign and decimal digits, up to the
//   first other character; 0 when no digit follows. Values beyond the signed 32-bit range are
//   saturated to INT32_MIN or INT32_MAX.
int32_t ReadInteger(const char* text);
