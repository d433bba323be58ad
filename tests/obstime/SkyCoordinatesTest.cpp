// Right ascension and declination texts: every accepted form, and every refusal with its reason.
// Values within 1e-12 degree of the exact sexagesimal sum.
#include "obstime/SkyCoordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// A text, the degrees it must give when accepted, and the reason it must be refused with; kOk as
// the reason marks a case that must be accepted.
struct Reading {
    const char* text;
    double degrees;  // when accepted
    CoordinateError error;
};

constexpr CoordinateError kOk = CoordinateError::kNone;
// Worked: 5 + 55/60 + 10.3/3600 = 5.9195278 hours, times 15 degrees per hour = 88.792917 degrees.
constexpr double kStarRa = (5 + 55 / 60.0 + 10.3 / 3600) * 15;  // 5h55m10.3s
// Worked: 7 + 0.4 + 0.0069444 = 7.4069444 degrees.
constexpr double kStarDec = 7 + 24 / 60.0 + 25 / 3600.0;        // +7 24 25

// Runs one reader on the text with its strlen length, so the terminator is never part of the
// value. It checks that the reader accepts exactly when kOk is expected and that the reported
// reason matches. An accepted text must land within 1e-12 degree, and a refused one must leave the
// -999 sentinel in place.
void Check(bool (*read)(const char*, size_t, double*, CoordinateError*), const Reading& r) {
    double degrees = -999.0;
    CoordinateError error = CoordinateError::kNone;
    const bool accepted = read(r.text, std::strlen(r.text), &degrees, &error);
    EXPECT_EQ(accepted, r.error == kOk) << "\"" << r.text << "\"";
    EXPECT_EQ(int(error), int(r.error)) << "\"" << r.text << "\"";
    if (r.error == kOk) {
        EXPECT_NEAR(degrees, r.degrees, 1e-12) << "\"" << r.text << "\"";
    } else {
        EXPECT_EQ(degrees, -999.0) << "\"" << r.text << "\"";  // never a value on a refusal
    }
}

// Accepted forms are sexagesimal hours with colons, blanks or h/m/s units, hours with decimal
// minutes, decimal hours marked with h, and a plain number taken as degrees. Each refused case
// carries the reason for the first rule it breaks, and an out-of-range value must never be read as
// 0.
TEST(SkyCoordinates, ReadsRightAscensionInEveryForm) {
    const Reading cases[] = {
        {"05:55:10.3", kStarRa, kOk},
        {"05 55 10.3", kStarRa, kOk},
        {"5h55m10.3s", kStarRa, kOk},
        {"5h55m10.3", kStarRa, kOk},
        {"5H 55M 10.3S", kStarRa, kOk},
        {"  05\t55  10,3 ", kStarRa, kOk},  // tabs, extra blanks, decimal comma
        {"05 : 55 : 10.3", kStarRa, kOk},
        {"+05:55:10.3", kStarRa, kOk},
        {"05:55.5", (5 + 55.5 / 60) * 15, kOk},  // hours and decimal minutes
        {"5.9195h", 5.9195 * 15, kOk},
        {"5.9195 h", 5.9195 * 15, kOk},
        {"88.7929", 88.7929, kOk},  // plain number: degrees, as FITS RA
        {"0", 0.0, kOk},
        {".5", 0.5, kOk},
        {"359.999999", 359.999999, kOk},
        {"23:59:59.999", (23 + 59 / 60.0 + 59.999 / 3600) * 15, kOk},
        {"00:00:00", 0.0, kOk},
        // Out of range and malformed: refused, never read as 0.
        {"24:00:00", 0, CoordinateError::kRightAscensionOutOfRange},
        {"24h", 0, CoordinateError::kRightAscensionOutOfRange},
        {"360", 0, CoordinateError::kRightAscensionOutOfRange},
        {"-05:55:10", 0, CoordinateError::kRightAscensionOutOfRange},
        {"-1.5", 0, CoordinateError::kRightAscensionOutOfRange},
        {"99999999999999999999999", 0, CoordinateError::kRightAscensionOutOfRange},
        {"05:60:00", 0, CoordinateError::kMinutesOutOfRange},
        {"05:59:60", 0, CoordinateError::kSecondsOutOfRange},
        {"05:59:60.0", 0, CoordinateError::kSecondsOutOfRange},
        {"", 0, CoordinateError::kEmpty},
        {"   ", 0, CoordinateError::kEmpty},
        {"abc", 0, CoordinateError::kUnreadable},
        {"05:55:10:3", 0, CoordinateError::kUnreadable},  // four fields
        {"05:55 10", 0, CoordinateError::kUnreadable},    // mixed separators
        {"5h55:10", 0, CoordinateError::kUnreadable},
        {"05.5:55:10", 0, CoordinateError::kUnreadable},  // a fraction before the last field
        {"5m55h", 0, CoordinateError::kUnreadable},       // units out of order
        {"5d55m", 0, CoordinateError::kUnreadable},       // a declination's unit
        {"05::55", 0, CoordinateError::kUnreadable},
        {"05:55:", 0, CoordinateError::kUnreadable},
        {"5.9.1", 0, CoordinateError::kUnreadable},
        {".", 0, CoordinateError::kUnreadable},
        {"+", 0, CoordinateError::kUnreadable},
        {"12abc", 0, CoordinateError::kUnreadable},
        {"1e2", 0, CoordinateError::kUnreadable},
        {"5h55m10.3s x", 0, CoordinateError::kUnreadable},
    };
    for (const Reading& r : cases) Check(ReadRightAscension, r);
}

// The sign comes from the text rather than the degree field, so "-00 30 00" gives -0.5 even though
// its degrees are zero. Hours units, a sign after the number, two signs, and trailing words are
// refused as unreadable.
TEST(SkyCoordinates, ReadsDeclinationWithTheSignOfTheText) {
    const Reading cases[] = {
        {"+07:24:25", kStarDec, kOk},
        {"07 24 25", kStarDec, kOk},
        {"+7d24m25s", kStarDec, kOk},
        {"+7\xB0"
         "24'25\"",
         kStarDec, kOk},  // code page 1252 degree sign
        {"+7.4069", 7.4069, kOk},
        {"7.4069d", 7.4069, kOk},
        {"-00 30 00", -0.5, kOk},  // the sign of "-00" is kept
        {"-0 30 00", -0.5, kOk},
        {"-00:00:01", -1 / 3600.0, kOk},
        {"-0d30m", -0.5, kOk},
        {"- 12 30 00", -12.5, kOk},
        {"-12,5", -12.5, kOk},
        {"+90:00:00", 90.0, kOk},
        {"-90", -90.0, kOk},
        {"0", 0.0, kOk},
        {"+90:00:00.1", 0, CoordinateError::kDeclinationOutOfRange},
        {"-90.0001", 0, CoordinateError::kDeclinationOutOfRange},
        {"91 00 00", 0, CoordinateError::kDeclinationOutOfRange},
        {"+45:60:00", 0, CoordinateError::kMinutesOutOfRange},
        {"+45:30:60", 0, CoordinateError::kSecondsOutOfRange},
        {"", 0, CoordinateError::kEmpty},
        {"-", 0, CoordinateError::kUnreadable},
        {"+-5", 0, CoordinateError::kUnreadable},
        {"--5", 0, CoordinateError::kUnreadable},
        {"5-", 0, CoordinateError::kUnreadable},
        {"+7h24m", 0, CoordinateError::kUnreadable},  // hours are a right ascension's
        {"N 7 24", 0, CoordinateError::kUnreadable},
        {"+07:24:25 extra", 0, CoordinateError::kUnreadable},
    };
    for (const Reading& r : cases) Check(ReadDeclination, r);
}

// A length of 10 covers exactly "05:55:10.3" and must read as the star's right ascension. Passing
// the whole card, comment included, must be refused as unreadable, so the reader takes the length
// it is given and does not stop at the first blank on its own.
TEST(SkyCoordinates, ReadsOnlyTheGivenLength) {
    // The FITS reader hands over a value inside a card: the bytes after it are not the value's.
    const char card[] = "05:55:10.3 / comment";
    double degrees = 0;
    CoordinateError error;
    ASSERT_TRUE(ReadRightAscension(card, 10, &degrees, &error));
    EXPECT_NEAR(degrees, kStarRa, 1e-12);
    EXPECT_FALSE(ReadRightAscension(card, sizeof card - 1, &degrees, &error));
    EXPECT_EQ(error, CoordinateError::kUnreadable);
}

// Every refusal reason must have a text longer than 8 bytes, while kNone maps to the empty string.
// The declination text is compared byte for byte in code page 1252, where \xE9, \xEA and \xB0
// stand for é, ê and the degree sign.
TEST(SkyCoordinates, NamesEveryReasonInFrench) {
    const CoordinateError reasons[] = {
        CoordinateError::kEmpty,
        CoordinateError::kUnreadable,
        CoordinateError::kRightAscensionOutOfRange,
        CoordinateError::kDeclinationOutOfRange,
        CoordinateError::kMinutesOutOfRange,
        CoordinateError::kSecondsOutOfRange,
    };
    for (CoordinateError e : reasons) EXPECT_GT(std::strlen(CoordinateErrorText(e)), 8u) << int(e);
    EXPECT_STREQ(CoordinateErrorText(CoordinateError::kNone), "");
    EXPECT_STREQ(CoordinateErrorText(CoordinateError::kDeclinationOutOfRange),
                 "la d\xE9"
                 "clinaison doit \xEAtre comprise entre -90\xB0 et +90\xB0");
    // Right ascension degrees form a half-open range that includes 0 but excludes 360. Declination
    // stops short of -90.5, and both checks refuse NaN.
    EXPECT_TRUE(IsRightAscensionDegrees(0.0));
    EXPECT_FALSE(IsRightAscensionDegrees(360.0));
    EXPECT_FALSE(IsDeclinationDegrees(-90.5));
    EXPECT_FALSE(IsRightAscensionDegrees(double(NAN)));
    EXPECT_FALSE(IsDeclinationDegrees(double(NAN)));
}

}  // namespace
