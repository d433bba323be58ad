// Code page 1252 and UTF-8. Tolerance: exact bytes.
#include "commandline/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Byte 0 is left out because it would end the string. Each of the other 255 bytes must come back
// unchanged from its UTF-8 form, including the five bytes that 1252 leaves undefined.
TEST(TextEncoding, EveryByteOf1252GoesToUtf8AndBack) {
    for (int byte = 1; byte < 256; ++byte) {
        const char text[2] = {char(byte), '\0'};
        char utf8[8];
        const size_t length = Cp1252ToUtf8(text, 1, utf8, sizeof utf8);
        // The returned length must equal the output's strlen, so the converter writes a
        // terminating NUL and does not count it.
        ASSERT_EQ(length, std::strlen(utf8)) << byte;
        char back[4];
        // A null bad-offset pointer is accepted. The 4-byte buffer must hold the single byte and
        // its NUL, which the next check confirms.
        ASSERT_EQ(Utf8ToCp1252(utf8, back, sizeof back, nullptr), Utf8ToCp1252Result::kConverted) << byte;
        EXPECT_EQ(static_cast<unsigned char>(back[0]), byte);
        EXPECT_EQ(back[1], '\0');
    }
}

TEST(TextEncoding, WritesTheProgramsLettersInUtf8) {
    struct Case {
        const char* cp1252;
        const char* utf8;
    } const cases[] = {
        {"Jour d\xE9"
         "cimal",
         "Jour d\xC3\xA9"
         "cimal"},
        {"\xAB\xA0now\xA0\xBB", "\xC2\xAB\xC2\xA0now\xC2\xA0\xC2\xBB"},
        {"\x80", "\xE2\x82\xAC"},  // the euro sign
        {"\x9C", "\xC5\x93"},      // oe
        {"\x81", "\xC2\x81"},      // undefined in 1252: the C1 control, as Windows makes it
        {"", ""},
    };
    for (const Case& c : cases) {
        char utf8[64];
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252, std::strlen(c.cp1252), utf8, sizeof utf8), std::strlen(c.utf8));
        EXPECT_STREQ(utf8, c.utf8);
    }
}

TEST(TextEncoding, CutsUtf8BeforeACharacterThatDoesNotFit) {
    char utf8[4];
    // The return is 5, the length the whole text would need (1 + 2 + 2). The 4-byte buffer keeps
    // "a", one e-acute and the NUL, and the second e-acute is dropped whole rather than split.
    EXPECT_EQ(Cp1252ToUtf8("a\xE9\xE9", 3, utf8, sizeof utf8), 5u);
    EXPECT_STREQ(utf8, "a\xC3\xA9");  // the second e-acute would need two bytes more
}

TEST(TextEncoding, RefusesWhat1252CannotHoldWithoutReplacingIt) {
    struct Case {
        const char* utf8;
        Utf8ToCp1252Result result;
        size_t badOffset;
    } const cases[] = {
        {"Fran\xC3\xA7ois", Utf8ToCp1252Result::kConverted, 0},
        {"Dvo\xC5\x99\xC3\xA1k", Utf8ToCp1252Result::kNotIn1252, 3},  // r caron
        {"\xE2\x98\x83", Utf8ToCp1252Result::kNotIn1252, 0},          // a snowman
        {"ab\xF0\x9F\x94\xAD", Utf8ToCp1252Result::kNotIn1252, 2},    // a telescope, four bytes
        {"ab\xC3", Utf8ToCp1252Result::kInvalidUtf8, 2},              // cut short
        {"\xC0\xAF", Utf8ToCp1252Result::kInvalidUtf8, 0},            // overlong
        {"\xED\xA0\x80", Utf8ToCp1252Result::kInvalidUtf8, 0},        // a surrogate
        {"\xE9t\xE9", Utf8ToCp1252Result::kInvalidUtf8, 0},           // already 1252
        {"\xC2\x81", Utf8ToCp1252Result::kConverted, 0},
    };
    for (const Case& c : cases) {
        char out[32] = "x";
        size_t bad = 99;
        // The offset is counted in bytes up to the first refused character; in the r-caron case,
        // "Dvo" takes 3 bytes, so the offset is 3. On success the offset is set to 0, replacing
        // the 99.
        EXPECT_EQ(Utf8ToCp1252(c.utf8, out, sizeof out, &bad), c.result) << c.utf8;
        EXPECT_EQ(bad, c.badOffset) << c.utf8;
        if (c.result != Utf8ToCp1252Result::kConverted) {
            // A refusal leaves an empty string in place of the "x", never a partial or replaced
            // text.
            EXPECT_STREQ(out, "");
        }
    }
    char out[4];
    // kTooLong arrives when the text and its NUL exceed the buffer: "abcd" needs 5 bytes in 4,
    // while "abc" fits exactly.
    EXPECT_EQ(Utf8ToCp1252("abcd", out, sizeof out, nullptr), Utf8ToCp1252Result::kTooLong);
    EXPECT_EQ(Utf8ToCp1252("abc", out, sizeof out, nullptr), Utf8ToCp1252Result::kConverted);
}

TEST(TextEncoding, CountsCharactersNotBytes) {
    const std::string text =
        "d\xC3\xA9"
        "cimal \xE2\x82\xAC";
    // The text takes 12 bytes but holds 9 characters: e-acute takes 2 bytes and the euro sign
    // takes 3.
    EXPECT_EQ(Utf8CharacterCount(text.data(), text.size()), 9u);
}

}  // namespace
