#include "astro/NumberText.h"

#include "astro/AsciiDigits.h"
#include "astro/DecimalToDouble.h"

#include <cmath>
#include <cstring>

namespace {

// Exactly representable powers of ten: 10^0 to 10^22 are whole doubles.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPowerOfTen = 22;

// The scales of FormatFixed's decimals as integers, looked up rather than converted from the
// doubles above: every text of a date goes through that scaling.
constexpr uint64_t kDecimalScales[] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull,
                                       10000000000000000ull,
                                       100000000000000000ull};
static_assert(sizeof kDecimalScales / sizeof kDecimalScales[0] == kMaxFixedDecimals + 1,
              "one scale for each number of decimals FormatFixed writes");

// Decimal numbers of at most this many significant digits fit a double's 53-bit significand.
constexpr int kExactSignificandDigits = 15;

// Significant digits kept when reading: a double's rounding is decided within 768 digits; beyond
// this count one sticky digit stands for everything that was dropped.
constexpr int kMaxReadDigits = 780;
static_assert(kMaxReadDigits + 1 <= kMaxExactDecimalDigits, "the kept digits and the sticky one");

// Explicit exponents are saturated here: anything this large already over- or underflows.
constexpr int64_t kExponentSaturation = 100000;

// An unsigned 128-bit number as two halves: written out so that the 32-bit builds, which have
// no native 128-bit type, compute exactly the same digits.
struct U128 {
    uint64_t hi;
    uint64_t lo;
};

U128 Multiply64(uint64_t a, uint64_t b) {
    const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
    const uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    U128 r;
    r.lo = (middle << 32) | (ll & 0xFFFFFFFFu);
    r.hi = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
    return r;
}

// Rounds p / 2^shift to the nearest integer, ties to even (oddPreceding tells whether the digit
// before the rounded ones is odd when the quotient itself carries no digit). 1 <= shift < 128 and
// the quotient must fit 64 bits.
uint64_t ShiftRoundHalfEven(U128 p, int shift, bool oddPreceding, bool quotientHoldsLastDigit) {
    uint64_t q, remHi, remLo, halfHi, halfLo;
    if (shift < 64) {
        q = (p.lo >> shift) | (p.hi << (64 - shift));
        remHi = 0;
        remLo = p.lo & ((uint64_t(1) << shift) - 1);
        halfHi = 0;
        halfLo = uint64_t(1) << (shift - 1);
    } else if (shift == 64) {
        q = p.hi;
        remHi = 0;
        remLo = p.lo;
        halfHi = 0;
        halfLo = uint64_t(1) << 63;
    } else {
        q = p.hi >> (shift - 64);
        remHi = p.hi & ((uint64_t(1) << (shift - 64)) - 1);
        remLo = p.lo;
        halfHi = uint64_t(1) << (shift - 65);
        halfLo = 0;
    }
    const bool above = remHi > halfHi || (remHi == halfHi && remLo > halfLo);
    const bool tie = remHi == halfHi && remLo == halfLo;
    const bool odd = quotientHoldsLastDigit ? (q & 1) != 0 : oddPreceding;
    if (above || (tie && odd)) ++q;
    return q;
}

// Writes the decimal digits of v backwards, ending just before end; returns the first digit.
char* WriteDigitsBackwards(uint64_t v, char* end) {
    do {
        *--end = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return end;
}

// Copies a built text into the caller's buffer, cut to its capacity; returns the whole length.
size_t CopyCut(const char* text, size_t length, char* out, size_t size) {
    if (size == 0 || out == nullptr) return length;
    const size_t n = length < size - 1 ? length : size - 1;
    for (size_t i = 0; i < n; ++i) out[i] = text[i];  // short texts: a plain loop beats a call
    out[n] = '\0';
    return length;
}

// Decimal digits of a whole number m * 2^shift that does not fit 64 bits (up to 2^1024), by a
// small bignum: 32-bit words, repeatedly divided by 10^9. Writes backwards before end.
char* WriteBigIntegerBackwards(uint64_t m, int shift, char* end) {
    constexpr int kWords = 1024 / 32 + 2;
    uint32_t words[kWords] = {};
    const int wordShift = shift / 32, bitShift = shift % 32;
    // m < 2^53 spans at most three words once shifted by bitShift.
    const uint64_t low = m << bitShift;
    const uint64_t high = bitShift == 0 ? 0 : m >> (64 - bitShift);
    words[wordShift] = uint32_t(low);
    words[wordShift + 1] = uint32_t(low >> 32);
    words[wordShift + 2] = uint32_t(high);
    int top = wordShift + 2;
    while (top >= 0 && words[top] == 0) --top;
    constexpr uint32_t kChunk = 1000000000u;  // 10^9: nine digits per division
    while (top >= 0) {
        uint64_t rem = 0;
        for (int i = top; i >= 0; --i) {
            const uint64_t cur = (rem << 32) | words[i];
            words[i] = uint32_t(cur / kChunk);
            rem = cur % kChunk;
        }
        while (top >= 0 && words[top] == 0) --top;
        // Nine digits with leading zeros, except for the most significant chunk.
        if (top >= 0) {
            for (int d = 0; d < 9; ++d) {
                *--end = char('0' + rem % 10);
                rem /= 10;
            }
        } else {
            end = WriteDigitsBackwards(rem, end);
        }
    }
    return end;
}

bool IsCWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Correctly rounded conversion of digits * 10^exponent, digits being a text of significant
// digits without leading or trailing zeros.
double ConvertDecimal(const char* digits, int count, int64_t exponent) {
    if (count == 0) return 0.0;
    if (count <= kExactSignificandDigits && exponent >= -kLargestExactPowerOfTen &&
        exponent <= kLargestExactPowerOfTen) {
        // Both operands are exact doubles: one correctly rounded operation gives the answer.
        uint64_t m = 0;
        for (int i = 0; i < count; ++i) m = m * 10 + uint64_t(digits[i] - '0');
        const double dm = double(m);
        return exponent >= 0 ? dm * kExactPowersOfTen[exponent] : dm / kExactPowersOfTen[-exponent];
    }
    return DecimalToDouble(digits, count, exponent);
}

}  // namespace

double FloorToWhole(double x) {
    constexpr double kFirstWithoutFraction = 4503599627370496.0;  // 2^52
    if (!(std::fabs(x) < kFirstWithoutFraction)) return x;
    const double t = double(int64_t(x));  // truncated toward zero, exactly
    if (t == x) return x;                 // keeps the sign of -0
    return t > x ? t - 1.0 : t;
}

double NextTowardZero(double x) {
    if (x == 0.0) return 0.0;  // +0 for either zero, as nextafter gives its target
    if (std::isnan(x)) return x;
    // Below the sign bit, a double's bits count its magnitude up: one less is the next one down.
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    --bits;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

int64_t RoundToInt64(double x) {
    constexpr double kBeyondInt64 = 9223372036854775808.0;  // 2^63
    if (!(std::fabs(x) < kBeyondInt64)) return std::isnan(x) ? 0 : (x > 0 ? INT64_MAX : INT64_MIN);
    const int64_t t = int64_t(x);       // truncated toward zero
    const double rest = x - double(t);  // exact: |rest| < 1, and 0 from 2^52 on
    if (rest >= 0.5) return t + 1;
    return rest <= -0.5 ? t - 1 : t;
}

size_t FormatFixed(double value, int decimals, char* out, size_t size) {
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxFixedDecimals) decimals = kMaxFixedDecimals;

    char text[kMaxFixedTextLength + 1];
    char* const end = text + sizeof text;
    const bool negative = std::signbit(value);

    if (!std::isfinite(value)) {
        // NaN's sign bit depends on how it arose and on the processor: it is not written.
        const char* word = std::isnan(value) ? "nan" : (negative ? "-inf" : "inf");
        return CopyCut(word, std::strlen(word), out, size);
    }

    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biasedExponent = int((bits >> 52) & 0x7FF);
    const uint64_t fractionBits = bits & ((uint64_t(1) << 52) - 1);
    // value = m * 2^e exactly.
    const uint64_t m = biasedExponent == 0 ? fractionBits : (fractionBits | (uint64_t(1) << 52));
    const int e = biasedExponent == 0 ? -1074 : biasedExponent - 1075;

    char* p = end;
    if (m == 0 || e >= 0) {
        // A whole number: the decimals are all zeros.
        for (int i = 0; i < decimals; ++i) *--p = '0';
        if (decimals > 0) *--p = '.';
        if (m == 0) {
            *--p = '0';
        } else if (e <= 11) {  // m < 2^53, so m * 2^11 < 2^64
            p = WriteDigitsBackwards(m << e, p);
        } else {
            p = WriteBigIntegerBackwards(m, e, p);
        }
    } else {
        const int k = -e;  // value = m / 2^k, 1 <= k <= 1074
        uint64_t integerPart, fraction;
        if (k < 64) {
            integerPart = m >> k;
            fraction = m & ((uint64_t(1) << k) - 1);
        } else {
            integerPart = 0;
            fraction = m;
        }
        // Decimals = round(fraction * 10^decimals / 2^k). fraction < 2^53 and 10^17 < 2^57, so
        // the product fits 110 bits; for k >= 128 it is below half a unit and rounds to 0.
        const uint64_t decimalScale = kDecimalScales[decimals];
        uint64_t decimalDigits = 0;
        if (k < 128) {
            const U128 product = Multiply64(fraction, decimalScale);
            decimalDigits = ShiftRoundHalfEven(product, k, (integerPart & 1) != 0, decimals > 0);
        }
        if (decimalDigits == decimalScale) {  // rounding carried into the integer part
            decimalDigits = 0;
            ++integerPart;
        }
        if (decimals > 0) {
            char* const stop = p - decimals;
            p = WriteDigitsBackwards(decimalDigits, p);
            while (p > stop) *--p = '0';
            *--p = '.';
        }
        p = WriteDigitsBackwards(integerPart, p);
    }
    if (negative) *--p = '-';
    return CopyCut(p, size_t(end - p), out, size);
}

size_t FormatInt32(int32_t value, char* out, size_t size, int width) {
    char text[kMaxInt32TextLength + 1];
    char* const end = text + sizeof text;
    const int64_t wide = value;
    char* p = WriteDigitsBackwards(uint64_t(wide < 0 ? -wide : wide), end);
    if (width > 1) {  // most numbers are written unpadded: they skip this
        if (width > int(kMaxInt32TextLength)) width = int(kMaxInt32TextLength);
        const int digits = width - (wide < 0 ? 1 : 0);  // the sign counts in the width
        while (end - p < digits) *--p = '0';
    }
    if (wide < 0) *--p = '-';
    return CopyCut(p, size_t(end - p), out, size);
}

double ReadDecimalNumber(const char* text, size_t* consumed) {
    if (consumed != nullptr) *consumed = 0;
    if (text == nullptr) return 0.0;
    const char* p = text;
    while (IsCWhiteSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';

    char digits[kMaxReadDigits + 1];
    int count = 0;
    int64_t exponent = 0;  // value = digits * 10^exponent
    bool sawDigit = false, sticky = false;

    for (; IsAsciiDigit(*p); ++p) {
        sawDigit = true;
        if (count == 0 && *p == '0') continue;  // leading zero
        if (count < kMaxReadDigits) {
            digits[count++] = *p;
        } else {
            ++exponent;
            sticky |= *p != '0';
        }
    }
    if (*p == '.') {
        const char* afterPoint = p + 1;
        if (sawDigit || IsAsciiDigit(*afterPoint)) {
            for (p = afterPoint; IsAsciiDigit(*p); ++p) {
                sawDigit = true;
                if (count == 0 && *p == '0') {
                    --exponent;
                } else if (count < kMaxReadDigits) {
                    digits[count++] = *p;
                    --exponent;
                } else {
                    sticky |= *p != '0';
                }
            }
        }
    }
    if (!sawDigit) return 0.0;

    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-') negativeExponent = *q++ == '-';
        if (IsAsciiDigit(*q)) {
            int64_t explicitExponent = 0;
            for (; IsAsciiDigit(*q); ++q) {
                if (explicitExponent < kExponentSaturation)
                    explicitExponent = explicitExponent * 10 + (*q - '0');
            }
            exponent += negativeExponent ? -explicitExponent : explicitExponent;
            p = q;
        }
    }
    if (consumed != nullptr) *consumed = size_t(p - text);

    if (sticky) {
        // Something non-zero was dropped: one more digit keeps the value strictly above the
        // truncated digits and below their next step, which is all the rounding needs.
        digits[count++] = '1';
        --exponent;
    } else {
        while (count > 0 && digits[count - 1] == '0') {
            --count;
            ++exponent;
        }
    }
    const double magnitude = ConvertDecimal(digits, count, exponent);
    return negative ? -magnitude : magnitude;
}

int32_t ReadInteger(const char* text) {
    if (text == nullptr) return 0;
    const char* p = text;
    while (IsCWhiteSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t magnitude = 0;
    constexpr int64_t kBeyondInt32 = int64_t(1) << 32;  // saturation happens past this anyway
    for (; IsAsciiDigit(*p); ++p) {
        if (magnitude < kBeyondInt32) magnitude = magnitude * 10 + (*p - '0');
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}
