// The exact decimal conversion behind ReadDecimalNumber: the nearest double, ties to even, for
// any number of digits and any exponent. The expected bit patterns are those of a correctly
// rounding strtod (glibc's; natively the tests also ask glibc itself). Exact halfway points are
// built here from powers of five, so that both builds check them without any C library's help.
#include "astro/DecimalToDouble.h"
#include "astro/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOf(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Decimal digits (most significant first) times a factor, by hand.
std::string Times(const std::string& digits, uint32_t factor) {
    std::string product(digits.size(), '0');
    uint64_t carry = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        const uint64_t d = uint64_t(digits[i] - '0') * factor + carry;
        product[i] = char('0' + d % 10);
        carry = d / 10;
    }
    for (; carry != 0; carry /= 10) product.insert(product.begin(), char('0' + carry % 10));
    return product;
}

// A number as text: digits * 10^exponent.
struct DecimalText {
    std::string digits;
    int exponent;
    std::string Text() const { return digits + "e" + std::to_string(exponent); }
};

// The exact decimal value of m * 2^e (2^-1 being 5 * 10^-1), in steps of 2^31 and 5^13.
DecimalText ExactDecimal(uint64_t m, int e) {
    DecimalText d{std::to_string(m), 0};
    for (; e >= 31; e -= 31) d.digits = Times(d.digits, uint32_t(1) << 31);
    d.digits = Times(d.digits, uint32_t(1) << (e > 0 ? e : 0));
    for (; e <= -13; e += 13, d.exponent -= 13) d.digits = Times(d.digits, 1220703125);  // 5^13
    for (; e < 0; ++e, --d.exponent) d.digits = Times(d.digits, 5);
    return d;
}

// The same value less one unit of its last digit (digits not all zeros).
DecimalText LessOneUnit(DecimalText d) {
    size_t i = d.digits.size();
    while (d.digits[--i] == '0') d.digits[i] = '9';
    --d.digits[i];
    return d;
}

double Read(const std::string& text) { return ReadDecimalNumber(text.c_str()); }

// The texts that defeat simple conversions, with glibc strtod's answers.
TEST(DecimalToDouble, RoundsTheHardCasesAsStrtod) {
    const std::string halfSmallestSubnormal = ExactDecimal(1, -1075).Text();  // 752 digits
    const std::string belowHalfSmallest = LessOneUnit(ExactDecimal(1, -1075)).Text();
    const DecimalText halfSmallest = ExactDecimal(1, -1075);
    const std::string aboveHalfSmallest =
        halfSmallest.digits + "1e" + std::to_string(halfSmallest.exponent - 1);
    // Halfway between the largest subnormal and the smallest normal: 768 significant digits.
    const std::string subnormalTop = ExactDecimal((uint64_t(1) << 53) - 1, -1075).Text();
    // Halfway between DBL_MAX and 2^1024: a tie whose even side is infinity.
    const std::string pastMax = ExactDecimal((uint64_t(1) << 54) - 1, 970).Text();
    const std::string belowPastMax = LessOneUnit(ExactDecimal((uint64_t(1) << 54) - 1, 970)).Text();
    const std::string zeros(400, '0');
    struct Case {
        std::string text;
        uint64_t bits;
    } const cases[] = {
        {"9007199254740993", 0x4340000000000000},  // 2^53 + 1: a tie, to even
        {"9007199254740995", 0x4340000000000002},
        {"9007199254740993.00000000000000000001", 0x4340000000000001},
        {"1e23", 0x44B52D02C7E14AF6},
        {"8.98846567431158e307", 0x7FE0000000000000},
        {"2.2250738585072011e-308", 0x000FFFFFFFFFFFFF},
        {"2.2250738585072012e-308", 0x0010000000000000},
        {"4.9406564584124654e-324", 0x0000000000000001},
        {"3e-324", 0x0000000000000001},
        {"123e-326", 0x0000000000000000},
        {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF},
        {"1.7976931348623158e308", 0x7FEFFFFFFFFFFFFF},
        {"1.00000000000000011102230246251565404236316680908203125", 0x3FF0000000000000},  // 1 + 2^-53
        {"1.00000000000000011102230246251565404236316680908203124", 0x3FF0000000000000},
        {"1.000000000000000111022302462515654042363166809082031251", 0x3FF0000000000001},
        {"0.30000000000000004", 0x3FD3333333333334},
        {"7.2057594037927933e16", 0x4370000000000000},
        {halfSmallestSubnormal, 0x0000000000000000},
        {belowHalfSmallest, 0x0000000000000000},
        {aboveHalfSmallest, 0x0000000000000001},
        {subnormalTop, 0x0010000000000000},
        {pastMax, 0x7FF0000000000000},
        {belowPastMax, 0x7FEFFFFFFFFFFFFF},
        // Long runs of zeros on either side of the digits.
        {"1" + zeros + "e-400", 0x3FF0000000000000},
        {"0." + zeros + "1e401", 0x3FF0000000000000},
        {"1" + zeros + "1e-401", 0x3FF0000000000000},
        {"9007199254740993" + zeros + "e-400", 0x4340000000000000},
        {"9007199254740993" + zeros + "1e-401", 0x4340000000000001},
        // Exponents far past the range, and digits that bring them back.
        {"1e-350", 0},
        {"1e310", 0x7FF0000000000000},
        {"0.000000000000000000000000000001e-300", 0x0000000000000000},
        {"0." + zeros + "17976931348623157e709", 0x7FEFFFFFFFFFFFFF},
        {"1" + zeros + "e-724", 0x0000000000000000},  // 1e-324: under half the smallest
        {"5" + zeros + "e-724", 0x0000000000000001},
        {"-2.4703282292062328e-324", 0x8000000000000001},
        {"-1e999999", 0xFFF0000000000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BitsOf(Read(c.text)), c.bits) << c.text;
#ifndef _WIN32
        EXPECT_EQ(BitsOf(std::strtod(c.text.c_str(), nullptr)), c.bits) << "glibc: " << c.text;
#endif
    }
    EXPECT_EQ(DecimalToDouble("", 0, 5), 0.0);
}

// Every exact halfway point between two neighbouring doubles rounds to the even one, and one
// unit of the last digit above or below it decides for the neighbour on that side: doubles of
// every binary exponent, subnormals and the largest included.
TEST(DecimalToDouble, DecidesEveryHalfwayPoint) {
    std::mt19937_64 random(1075);
    for (int i = 0; i < 3000; ++i) {
        // A positive finite double, its biased exponent uniformly spread.
        const uint64_t biased = random() % 2047, fraction = random() & ((uint64_t(1) << 52) - 1);
        const uint64_t low = (biased << 52) | fraction;  // above DBL_MAX, low + 1 is infinity
        const uint64_t significand = biased == 0 ? fraction : (fraction | (uint64_t(1) << 52));
        const int exponent = biased == 0 ? -1074 : int(biased) - 1075;
        // low = significand * 2^exponent; the halfway point is (2 * significand + 1) * 2^(exponent - 1).
        const DecimalText half = ExactDecimal(2 * significand + 1, exponent - 1);
        const uint64_t even = (low & 1) == 0 ? low : low + 1;
        ASSERT_EQ(BitsOf(Read(half.Text())), even) << half.Text();
        ASSERT_EQ(BitsOf(Read(LessOneUnit(half).Text())), low) << half.Text();
        const DecimalText above{half.digits + "1", half.exponent - 1};
        ASSERT_EQ(BitsOf(Read(above.Text())), low + 1) << above.Text();
        ASSERT_EQ(DoubleOf(BitsOf(Read("-" + half.Text()))), -DoubleOf(even)) << half.Text();
    }
}

#ifndef _WIN32
// Random digits and exponents over the whole range, short and long, against glibc; both the
// reader and the conversion itself (which the reader keeps for texts its fast path cannot take).
TEST(DecimalToDouble, AgreesWithGlibcStrtodOnRandomDigits) {
    std::mt19937_64 random(310);
    for (int i = 0; i < 100000; ++i) {
        const bool longOne = i % 50 == 0;
        const int count = longOne ? 41 + int(random() % 900) : 1 + int(random() % 40);
        std::string digits(size_t(count), '0');
        for (char& d : digits) d = char('0' + random() % 10);
        if (digits[0] == '0') digits[0] = '1';
        // A quarter of them with a run of nines or zeros after the first digit: near the ties.
        if (random() % 4 == 0) {
            const size_t run = size_t(random() % size_t(count));
            const char fill = random() % 2 == 0 ? '9' : '0';
            for (size_t k = 1; k < run; ++k) digits[k] = fill;
        }
        const int exponent = int(random() % 661) - 350 - (longOne ? count : 0);
        const std::string text = digits + "e" + std::to_string(exponent);
        const uint64_t expected = BitsOf(std::strtod(text.c_str(), nullptr));
        ASSERT_EQ(BitsOf(Read(text)), expected) << text;
        if (count <= kMaxExactDecimalDigits) {
            ASSERT_EQ(BitsOf(DecimalToDouble(digits.data(), count, exponent)), expected) << text;
        }
    }
}
#endif

}  // namespace
