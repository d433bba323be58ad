#include "astro/DecimalToDouble.h"

#include <cmath>
#include <cstring>

namespace {

// Decimal exponents past which the answer is known from the digit count alone: a value of at
// least 10^310 exceeds every double, one below 10^-324 is under half the smallest subnormal.
constexpr int64_t kOverflowDecimalExponent = 310;
constexpr int64_t kUnderflowDecimalExponent = -324;

// A double's significand: 53 bits, the top one implicit in normal numbers.
constexpr int kSignificandBits = 53;
constexpr uint64_t kImplicitBit = uint64_t(1) << (kSignificandBits - 1);
// Binary exponent of the last significand bit: -1074 for subnormals (2^-1074 is the smallest
// double); a normal number's biased exponent field is this exponent + 1075, 2047 meaning infinity.
constexpr int kSmallestUnitExponent = -1074;
constexpr int kExponentBias = 1075;
constexpr int kInfiniteBiasedExponent = 2047;

// Sizes of the whole numbers: at most 10^(kMaxExactDecimalDigits + 324), shifted left by the
// 53 significand bits and the rounding bit (log2(10) < 3.322), and a word of room for a shift.
constexpr int kLog2TenThousandths = 3322;
constexpr int kMaxBits =
    int((int64_t(kMaxExactDecimalDigits) - kUnderflowDecimalExponent) * kLog2TenThousandths / 1000) + 64;
constexpr int kWordBits = 32;
constexpr int kMaxWords = kMaxBits / kWordBits + 3;

constexpr int kDigitsPerChunk = 9;  // 10^9 fits a 32-bit word

// An unsigned whole number in 32-bit words, least significant first; size counts the words in
// use, the top one non-zero (0 for zero).
struct BigNumber {
    uint32_t words[kMaxWords];
    int size;
};

// n = n * factor + addend.
void MultiplyAdd(BigNumber* n, uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (int i = 0; i < n->size; ++i) {
        const uint64_t product = uint64_t(n->words[i]) * factor + carry;
        n->words[i] = uint32_t(product);
        carry = product >> kWordBits;
    }
    if (carry != 0) n->words[n->size++] = uint32_t(carry);
}

// n = n * 10^power.
void MultiplyByPowerOfTen(BigNumber* n, int64_t power) {
    while (power > 0) {
        uint32_t factor = 1;
        for (int k = 0; k < kDigitsPerChunk && power > 0; ++k, --power) factor *= 10;
        MultiplyAdd(n, factor, 0);
    }
}

// n = n * 2^bits.
void ShiftLeft(BigNumber* n, int bits) {
    if (n->size == 0) return;
    const int wordShift = bits / kWordBits, bitShift = bits % kWordBits;
    const int size = n->size + wordShift + 1;
    for (int i = size - 1; i >= wordShift; --i) {
        // Word i takes the bits of the words i - wordShift and the one below it.
        const int from = i - wordShift;
        const uint64_t high = from < n->size ? n->words[from] : 0;
        const uint64_t low = from >= 1 ? n->words[from - 1] : 0;
        n->words[i] = uint32_t(((high << kWordBits) | low) >> (kWordBits - bitShift));
    }
    for (int i = 0; i < wordShift; ++i) n->words[i] = 0;
    n->size = n->words[size - 1] != 0 ? size : size - 1;
}

// Whether a >= b.
bool IsAtLeast(const BigNumber& a, const BigNumber& b) {
    if (a.size != b.size) return a.size > b.size;
    for (int i = a.size - 1; i >= 0; --i) {
        if (a.words[i] != b.words[i]) return a.words[i] > b.words[i];
    }
    return true;
}

// a = a - b, for a >= b.
void Subtract(BigNumber* a, const BigNumber& b) {
    uint64_t borrow = 0;
    for (int i = 0; i < a->size; ++i) {
        const uint64_t difference = uint64_t(a->words[i]) - (i < b.size ? b.words[i] : 0) - borrow;
        a->words[i] = uint32_t(difference);
        borrow = (difference >> kWordBits) & 1;
    }
    while (a->size > 0 && a->words[a->size - 1] == 0) --a->size;
}

// The number of bits of a less that of b, neither being zero.
int BitLengthDifference(const BigNumber& a, const BigNumber& b) {
    int difference = (a.size - b.size) * kWordBits;
    for (uint32_t top = a.words[a.size - 1]; top != 0; top >>= 1) ++difference;
    for (uint32_t top = b.words[b.size - 1]; top != 0; top >>= 1) --difference;
    return difference;
}

}  // namespace

double DecimalToDouble(const char* digits, int count, int64_t exponent) {
    if (count <= 0) return 0.0;
    // digits * 10^exponent lies in [10^(count + exponent - 1), 10^(count + exponent)).
    if (count + exponent > kOverflowDecimalExponent) return HUGE_VAL;
    if (count + exponent < kUnderflowDecimalExponent) return 0.0;

    // The exact value as a quotient of whole numbers: numerator / denominator.
    BigNumber numerator, denominator;  // words beyond size are never read
    numerator.size = 0;
    for (int i = 0; i < count;) {
        uint32_t chunk = 0, scale = 1;
        for (int k = 0; k < kDigitsPerChunk && i < count; ++k, ++i) {
            chunk = chunk * 10 + uint32_t(digits[i] - '0');
            scale *= 10;
        }
        MultiplyAdd(&numerator, scale, chunk);
    }
    denominator.words[0] = 1;
    denominator.size = 1;
    MultiplyByPowerOfTen(exponent > 0 ? &numerator : &denominator, exponent > 0 ? exponent : -exponent);

    // With b the difference of the bit lengths, the value lies in (2^(b-1), 2^(b+1)): its
    // leading bit is 2^b or 2^(b-1).
    int unitExponent = BitLengthDifference(numerator, denominator) - (kSignificandBits - 1);
    if (unitExponent < kSmallestUnitExponent) unitExponent = kSmallestUnitExponent;

    // quotient = floor(value / 2^(unitExponent - 1)): the significand and one rounding bit, below
    // 2^54, by long division one bit at a time; one bit more when the leading bit is 2^(b-1)
    // (not for a subnormal, whose last bit is fixed). The remainder tells whether anything lies
    // beyond the rounding bit.
    BigNumber& remainder = numerator;
    BigNumber& divisor = denominator;
    const int shift = 1 - unitExponent;
    ShiftLeft(shift > 0 ? &remainder : &divisor, shift > 0 ? shift : -shift);
    ShiftLeft(&divisor, kSignificandBits);
    constexpr uint64_t kLeadingQuotientBit = uint64_t(1) << kSignificandBits;
    uint64_t quotient = 0;
    for (int bit = 0;; ++bit) {
        if (bit > kSignificandBits) {
            if (quotient >= kLeadingQuotientBit || unitExponent == kSmallestUnitExponent) break;
            --unitExponent;
        }
        quotient <<= 1;
        if (IsAtLeast(remainder, divisor)) {
            Subtract(&remainder, divisor);
            quotient |= 1;
        }
        ShiftLeft(&remainder, 1);
    }

    // Round to nearest, ties to even.
    uint64_t significand = quotient >> 1;
    const bool roundBit = (quotient & 1) != 0, beyond = remainder.size != 0;
    if (roundBit && (beyond || (significand & 1) != 0)) ++significand;
    if (significand == kLeadingQuotientBit) {  // carried into a new leading bit
        significand >>= 1;
        ++unitExponent;
    }
    uint64_t bits = significand;  // a subnormal (or zero): no implicit bit, exponent field 0
    if (significand >= kImplicitBit) {
        const int biasedExponent = unitExponent + kExponentBias;
        if (biasedExponent >= kInfiniteBiasedExponent) return HUGE_VAL;
        bits = (uint64_t(biasedExponent) << (kSignificandBits - 1)) | (significand - kImplicitBit);
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
