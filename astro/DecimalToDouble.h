// DecimalToDouble: the exact conversion of a decimal number to the nearest double.
//
// ReadDecimalNumber answers short numbers (the dates, exposures and fields the user types) with
// one exact floating-point operation; this is its answer for everything else: long digit strings,
// powers of ten beyond 10^22, subnormals. It uses no C library conversion (their code is larger
// than the program's own, and a build's C runtime may not round correctly), only whole-number
// arithmetic on the exact value. Pure and thread-safe.
#pragma once

#include <cstdint>

// Most digits DecimalToDouble takes (ReadDecimalNumber passes at most 781).
constexpr int kMaxExactDecimalDigits = 800;

// DecimalToDouble: digits * 10^exponent, rounded to the nearest double, ties to even.
//   Given: digits, count decimal digits '0' to '9' (not NUL-terminated), the first one not zero
//   when count > 0, count at most kMaxExactDecimalDigits; exponent, any.
//   Returns: the double nearest the exact value, as a correctly rounding strtod gives it: ties
//   to the even significand; subnormals below 2^-1022; +0 below half the smallest subnormal
//   (exactly half rounds to +0 too); HUGE_VAL (+infinity) from halfway between DBL_MAX and
//   2^1024 upwards. 0 for count 0.
//   Notes:
//   1. The value is compared exactly: digits and power of ten as whole numbers of up to ~3,800
//      bits, the quotient taken bit by bit. Some tens of microseconds a call: not for hot paths.
double DecimalToDouble(const char* digits, int count, int64_t exponent);
