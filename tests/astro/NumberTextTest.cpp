// The program's own number text: exact bytes in every build, correctly rounded both ways, and a
// defined result for every input. Natively, FormatFixed and ReadDecimalNumber are also compared
// with glibc's snprintf and strtod, which are correctly rounded; msvcrt's printf is not, so those
// comparisons are left out of the Windows build, which checks the same tables and round trips.
#include "astro/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Fixed(double value, int decimals) {
    char text[kMaxFixedTextLength + 1];
    const size_t length = FormatFixed(value, decimals, text, sizeof text);
    EXPECT_EQ(length, std::strlen(text));
    return text;
}

std::string Int(int32_t value, int width = 0) {
    char text[kMaxInt32TextLength + 1];
    const size_t length = FormatInt32(value, text, sizeof text, width);
    EXPECT_EQ(length, std::strlen(text));
    return text;
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Exact bytes; expected texts are those of a correctly rounding printf("%.*f").
TEST(FormatFixed, WritesExactBytesOfCorrectlyRoundedPrintf) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } const cases[] = {
        {0.0, 3, "0.000"},
        {-0.0, 3, "-0.000"},
        {-0.0001, 3, "-0.000"},  // rounds to zero, keeps its sign
        {0.125, 2, "0.12"},      // exact tie: to even
        {0.375, 2, "0.38"},      // exact tie: to even
        {0.045, 2, "0.04"},      // not a tie: 0.045 is 0.04499999... in binary
        {0.0005, 3, "0.001"},    // 0.00050000000000000001... in binary
        {1.0005, 3, "1.000"},    // 1.00049999999999998... in binary
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        {-2.5, 0, "-2"},
        {3.5, 0, "4"},
        {9.9996, 3, "10.000"},  // carry into the integer part
        {0.1, 17, "0.10000000000000001"},
        {5e-324, 17, "0.00000000000000000"},
        {1e-5, 5, "0.00001"},
        {2.5e-6, 5, "0.00000"},
        {123456789.125, 2, "123456789.12"},
        {2451545.0, 5, "2451545.00000"},
        {2451596.4, 3, "2451596.400"},
        {31.99998843, 8, "31.99998843"},
        {2436116.31, 6, "2436116.310000"},
        {18446744073709551616.0, 3, "18446744073709551616.000"},  // 2^64: the bignum path
        {1e22, 0, "10000000000000000000000"},
        {1e300, 3,
         "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447"
         "8640437044438328838781769425232353604305756447921847867069828483872009265758037378302337947880900"
         "59368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459"
         "400540160.000"},
        {-1.7976931348623157e308, 0,
         "-17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687"
         "8171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944"
         "0758685084551339423045832369032229481658085593321233482747978262041447231687381771809192998812504"
         "04026184124858368"},
        {kInf, 3, "inf"},
        {-kInf, 5, "-inf"},
        {kNaN, 5, "nan"},
        {-kNaN, 5, "nan"},  // whatever the sign of the NaN
        {1.25, -4, "1"},    // decimals clamped into [0, 17]
        {1.25, 40, "1.25000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fixed(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
    }
}

TEST(FormatFixed, CutsToTheBufferAndReportsTheWholeLength) {
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(FormatFixed(123.456, 3, buffer, 4), 7u);
    EXPECT_STREQ(buffer, "123");
    EXPECT_EQ(buffer[4], 'X');  // nothing past the capacity
    EXPECT_EQ(FormatFixed(-1.0, 1, buffer, 1), 4u);
    EXPECT_STREQ(buffer, "");
    buffer[0] = 'X';
    EXPECT_EQ(FormatFixed(1.0, 1, buffer, 0), 3u);
    EXPECT_EQ(buffer[0], 'X');
    EXPECT_EQ(FormatFixed(1.0, 1, nullptr, 0), 3u);
    // The longest text of all fits the documented length.
    EXPECT_EQ(FormatFixed(-1.7976931348623157e308, kMaxFixedDecimals, nullptr, 0), kMaxFixedTextLength);
}

#ifndef _WIN32
// glibc's printf is correctly rounded: every double, every decimal count, same bytes.
TEST(FormatFixed, AgreesWithGlibcPrintfOnRandomDoubles) {
    std::mt19937_64 random(20240601);
    const int decimalCounts[] = {0, 1, 3, 5, 6, 8, 12, 17};
    char expected[400];
    auto check = [&](double value) {
        for (int decimals : decimalCounts) {
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            ASSERT_EQ(Fixed(value, decimals), expected) << std::hexfloat << value;
        }
    };
    for (int i = 0; i < 60000; ++i) {
        // Any bit pattern: every exponent, subnormals and huge values included.
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) check(value);
        // Values of the program's size, and decimal fractions that sit near rounding ties.
        const double scale = std::ldexp(1.0, int(random() % 80) - 40);
        check(double(random() >> 11) * 0x1p-53 * scale);
        check(double(random() % 100000000) / 1000.0 + 0.0005);
        check(double(int64_t(random() % 4000000000) - 2000000000) / 100000.0);
    }
}
#endif

TEST(FormatInt32, WritesPrintfDecimal) {
    EXPECT_EQ(Int(0), "0");
    EXPECT_EQ(Int(-4712), "-4712");
    EXPECT_EQ(Int(2000), "2000");
    EXPECT_EQ(Int(INT32_MAX), "2147483647");
    EXPECT_EQ(Int(INT32_MIN), "-2147483648");
}

// printf("%0*d"): zeros after the sign, the sign inside the width, never a digit lost.
TEST(FormatInt32, PadsWithZerosToAWidth) {
    struct Case {
        int32_t value;
        int width;
        const char* text;
    } const cases[] = {
        {402422464, 9, "402422464"},
        {5, 9, "000000005"},
        {0, 9, "000000000"},
        {-1, 9, "-00000001"},
        {-12, 3, "-12"},
        {123, 2, "123"},
        {7, 1, "7"},
        {7, -3, "7"},
        {INT32_MIN, 11, "-2147483648"},
        {42, 99, "00000000042"},  // wider than any int32 text: clamped
    };
    for (const Case& c : cases) EXPECT_EQ(Int(c.value, c.width), c.text) << c.value << " width " << c.width;
}

TEST(TruncateToInt32, IsDefinedForEveryDouble) {
    struct Case {
        double value;
        int32_t truncated;
        int32_t floored;
    } const cases[] = {
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {1.5, 1, 1},
        {-1.5, -1, -2},
        {-1.0, -1, -1},
        {-0.5, 0, -1},
        {2147483647.9, INT32_MAX, INT32_MAX},
        {2147483648.0, INT32_MAX, INT32_MAX},
        {-2147483648.0, INT32_MIN, INT32_MIN},
        {-2147483648.5, INT32_MIN, INT32_MIN},
        {-2147483647.5, -2147483647, INT32_MIN},
        {1e300, INT32_MAX, INT32_MAX},
        {-1e300, INT32_MIN, INT32_MIN},
        {kInf, INT32_MAX, INT32_MAX},
        {-kInf, INT32_MIN, INT32_MIN},
        {kNaN, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateToInt32(c.value), c.truncated) << c.value;
        EXPECT_EQ(FloorToInt32(c.value), c.floored) << c.value;
    }
}

TEST(ReadDecimalNumber, ReadsTheAtofPrefixInTheCLocale) {
    struct Case {
        const char* text;
        double value;
        size_t consumed;
    } const cases[] = {
        {"", 0.0, 0},
        {"abc", 0.0, 0},
        {"inf", 0.0, 0},
        {"-infinity", 0.0, 0},
        {"nan", 0.0, 0},
        {"0x10", 0.0, 1},
        {"2451545,75", 2451545.0, 7},
        {"2451545.75", 2451545.75, 10},
        {"  \t\n\v\f\r-12.5e2xyz", -1250.0, 14},
        {"+3", 3.0, 2},
        {".5", 0.5, 2},
        {"-.5", -0.5, 3},
        {"5.", 5.0, 2},
        {".", 0.0, 0},
        {"-", 0.0, 0},
        {"- 5", 0.0, 0},
        {"1e", 1.0, 1},
        {"1e+", 1.0, 1},
        {"1E-2", 0.01, 4},
        {"1e5.5", 1e5, 3},
        {"007", 7.0, 3},
        {"0.000", 0.0, 5},
        {"0.1", 0.1, 3},
        {"21.90000000", 21.9, 11},
        {"1e400", kInf, 5},
        {"-1e400", -kInf, 6},
        {"1e-400", 0.0, 6},
        {"1e99999999999999999999", kInf, 22},
        {"0e99999999999999999999", 0.0, 22},
        {"1.7976931348623157e308", 1.7976931348623157e308, 22},
        {"1.7976931348623159e308", kInf, 22},  // past the rounding boundary
        {"2.2250738585072011e-308", 2.2250738585072011e-308, 23},
        {"4.9406564584124654e-324", 4.9406564584124654e-324, 23},
        {"2.4703282292062328e-324", 4.9406564584124654e-324, 23},  // just above half the smallest
        {"2.4703282292062327e-324", 0.0, 23},
        {"9007199254740993", 9007199254740992.0, 16},  // exact tie: to even
        {"9007199254740995", 9007199254740996.0, 16},
        {"0.30000000000000001665", 0.3, 22},                   // just below the midpoint
        {"0.300000000000000016654", 0.30000000000000004, 23},  // just above it
        {"123456789012345678901234567890", 1.2345678901234568e29, 30},
    };
    for (const Case& c : cases) {
        size_t consumed = 99;
        const double value = ReadDecimalNumber(c.text, &consumed);
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(consumed, c.consumed) << '"' << c.text << '"';
    }
    EXPECT_TRUE(std::signbit(ReadDecimalNumber("-0")));
    EXPECT_FALSE(std::signbit(ReadDecimalNumber("-")));
    EXPECT_EQ(ReadDecimalNumber(nullptr), 0.0);
}

// Beyond the digits kept, one sticky digit must still decide a tie the right way.
TEST(ReadDecimalNumber, DecidesTiesBehindAThousandDigits) {
    const std::string tie = "9007199254740993." + std::string(1000, '0');
    EXPECT_EQ(ReadDecimalNumber(tie.c_str()), 9007199254740992.0);
    EXPECT_EQ(ReadDecimalNumber((tie + "1").c_str()), 9007199254740994.0);
    const std::string longInteger = "9007199254740993" + std::string(1000, '0');
    EXPECT_EQ(ReadDecimalNumber((longInteger + "e-1000").c_str()), 9007199254740992.0);
    EXPECT_EQ(ReadDecimalNumber(("9007199254740993" + std::string(900, '0') + "1e-901").c_str()),
              9007199254740994.0);
    const std::string tinyFraction = "0." + std::string(2000, '0') + "5";
    EXPECT_EQ(ReadDecimalNumber(tinyFraction.c_str()), 0.0);
}

// Runs in both builds, through the exact slow path: 17 significant digits always read back to
// the same double, and numbers above 1e15 have no more than three binary places.
TEST(ReadDecimalNumber, ReadsBackEveryFormattedDouble) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        const double value = std::ldexp(double(random() >> 11) * 0x1p-53 + 0.5, int(random() % 1000) + 1);
        const int decimals = value < 1e15 ? kMaxFixedDecimals : 3;  // above 1e15 the spacing is 1/8 or more
        const std::string text = Fixed(value, decimals);
        ASSERT_EQ(ReadDecimalNumber(text.c_str()), value) << text;
        ASSERT_EQ(ReadDecimalNumber(("-" + text).c_str()), -value) << text;
    }
}

#ifndef _WIN32
TEST(ReadDecimalNumber, AgreesWithGlibcStrtodOnRandomTexts) {
    std::mt19937_64 random(99);
    const char alphabet[] = "0123456789012345678901234567890123456789..eE+-- ,";
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const size_t length = random() % 30;
        for (size_t k = 0; k < length; ++k) text += alphabet[random() % (sizeof alphabet - 1)];
        char* end = nullptr;
        const double expected = std::strtod(text.c_str(), &end);
        size_t consumed = 0;
        const double value = ReadDecimalNumber(text.c_str(), &consumed);
        ASSERT_EQ(value, expected) << '"' << text << '"';
        ASSERT_EQ(std::signbit(value), std::signbit(expected)) << '"' << text << '"';
        ASSERT_EQ(consumed, size_t(end - text.c_str())) << '"' << text << '"';
    }
}
#endif

TEST(ReadInteger, ReadsTheAtoiPrefixAndSaturates) {
    struct Case {
        const char* text;
        int32_t value;
    } const cases[] = {
        {"", 0},
        {"abc", 0},
        {" \t-12x", -12},
        {"+7", 7},
        {"- 5", 0},
        {"3.9", 3},
        {"0x10", 0},
        {"020", 20},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999", INT32_MAX},
        {"-99999999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadInteger(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ReadInteger(nullptr), 0);
}

// The program's own floor and llround: the C library's floor, zeros' signs included, and the C
// standard's llround (halves away from zero), on the edges (halves, the last doubles with a
// fraction, the 64-bit limits) and on random doubles of every size. mingw-w64's llround rounds
// 0.49999999999999994 up to 1, so the Windows build checks llround's values from the table and
// compares with the library natively only.
TEST(FloorToWholeAndRoundToInt64, AgreeWithTheCLibrary) {
    struct Case {
        double x, floor;
        int64_t rounded;
    } const cases[] = {
        {0.0, 0.0, 0},
        {-0.0, -0.0, 0},
        {0.5, 0.0, 1},
        {-0.5, -1.0, -1},
        {1.5, 1.0, 2},
        {-1.5, -2.0, -2},
        {2.5, 2.0, 3},
        {-2.5, -3.0, -3},
        {0.49999999999999994, 0.0, 0},
        {-0.49999999999999994, -1.0, 0},
        {1e-300, 0.0, 0},
        {-1e-300, -1.0, 0},
        {4503599627370495.5, 4503599627370495.0, 4503599627370496},
        {-4503599627370495.5, -4503599627370496.0, -4503599627370496},
        {4503599627370496.0, 4503599627370496.0, 4503599627370496},
        {9007199254740993.0, 9007199254740992.0, 9007199254740992},
        {-9223372036854775808.0, -9223372036854775808.0, INT64_MIN},
        {9223372036854774784.0, 9223372036854774784.0, 9223372036854774784},
        {2451596402422463.5, 2451596402422463.0, 2451596402422464},
    };
    auto bitsOf = [](double x) {
        uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        return bits;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bitsOf(FloorToWhole(c.x)), bitsOf(c.floor)) << std::hexfloat << c.x;
        EXPECT_EQ(bitsOf(std::floor(c.x)), bitsOf(c.floor)) << "C library: " << std::hexfloat << c.x;
        EXPECT_EQ(RoundToInt64(c.x), c.rounded) << std::hexfloat << c.x;
    }
    std::mt19937_64 random(52);
    for (int i = 0; i < 100000; ++i) {
        const double x = std::ldexp(double(int64_t(random()) >> 11), int(random() % 120) - 100);
        const double half = std::ldexp(double(int64_t(random() % 2000001) - 1000000), -1);
        for (double v : {x, half}) {
            ASSERT_EQ(bitsOf(FloorToWhole(v)), bitsOf(std::floor(v))) << std::hexfloat << v;
#ifndef _WIN32
            if (std::fabs(v) < 9223372036854775808.0)
                ASSERT_EQ(RoundToInt64(v), std::llround(v)) << std::hexfloat << v;
#endif
        }
    }
    EXPECT_EQ(RoundToInt64(1e300), INT64_MAX);
    EXPECT_EQ(RoundToInt64(-kInf), INT64_MIN);
    EXPECT_EQ(RoundToInt64(9223372036854775808.0), INT64_MAX);
    EXPECT_EQ(RoundToInt64(kNaN), 0);
    EXPECT_EQ(FloorToWhole(-kInf), -kInf);
    EXPECT_TRUE(std::isnan(FloorToWhole(kNaN)));
}

TEST(NextTowardZero, StepsAsNextafterTowardZero) {
    const double values[] = {86400.0,
                             86401.0,
                             360.0,
                             1.0,
                             4.9406564584124654e-324,
                             2.2250738585072014e-308,
                             -1.5,
                             -4.9406564584124654e-324,
                             1.7976931348623157e308,
                             kInf,
                             -kInf,
                             0.0,
                             -0.0};
    for (double x : values) {
        const double expected = std::nextafter(x, 0.0), stepped = NextTowardZero(x);
        uint64_t a, b;
        std::memcpy(&a, &expected, sizeof a);
        std::memcpy(&b, &stepped, sizeof b);
        EXPECT_EQ(b, a) << x;
    }
    EXPECT_TRUE(std::isnan(NextTowardZero(kNaN)));
}

}  // namespace
