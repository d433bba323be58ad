// The report line's text rules. Tolerance: exact bytes (code page 1252).
#include "report/ReportLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Formats into a stack buffer of exactly kDateStampSize and converts it to a string, so each case
// runs at the real capacity and relies on FormatDateStamp always ending the text with a
// terminator.
std::string Stamp(const char* year, const char* month, const char* decimalDayLabel,
                  const char* julianDayLabel) {
    char text[kDateStampSize];
    FormatDateStamp(year, month, decimalDayLabel, julianDayLabel, text, sizeof text);
    return text;
}

// Same pattern for the whole report line at kReportLineSize.
std::string Line(const char* object, const char* stamp, const char* magnitude, const char* filter,
                 const char* observer) {
    char text[kReportLineSize];
    FormatReportLine(object, stamp, magnitude, filter, observer, text, sizeof text);
    return text;
}

// The captions of the conversion dialog's labels, as it shows them (code page 1252).
#define DECIMAL_DAY \
    "Jour d\xE9"    \
    "cimal="
#define JULIAN_DAY "JJ="

TEST(FormatDateStamp, GivesTheWorkedExamplesAndEdgeCases) {
    struct Case {
        const char* year;
        const char* month;
        const char* decimalDayLabel;
        const char* julianDayLabel;
        // Worked example for the first case: the year's third and fourth characters "00", the
        // month "2" padded to "02", the decimal day rounded to "21.900", a space, then the Julian
        // day to three places; a month or day under 10 gets one "0" in front, so "-5" becomes
        // "0-5".
        const char* expected;
    } const cases[] = {
        {"2000", "2", DECIMAL_DAY "21.90000000", JULIAN_DAY "2451596.40000", "000221.900 2451596.400"},
        {"2000", "11", DECIMAL_DAY "5.25000000", JULIAN_DAY "2451853.75000", "001105.250 2451853.750"},
        {"2000", "02", DECIMAL_DAY "10.00000000", JULIAN_DAY "1", "000210.000 1.000"},
        {"2000", "10", DECIMAL_DAY "31.99998843", JULIAN_DAY "0", "001032.000 0.000"},  // no "0" before 32
        {"2000", "123", DECIMAL_DAY "9.9996", JULIAN_DAY "0",
         "00123010.000 0.000"},                                     // "0" before the rounded 10
        {"2000", "", DECIMAL_DAY, JULIAN_DAY, "000000.000 0.000"},  // captions alone
        {"2000", "0", DECIMAL_DAY, JULIAN_DAY, "000000.000 0.000"},
        {"20001", "2", DECIMAL_DAY "1", JULIAN_DAY "2", "000201.000 2.000"},
        {"99", "2", DECIMAL_DAY "1", JULIAN_DAY "2", "0201.000 2.000"},    // no year characters
        {"199", "2", DECIMAL_DAY "1", JULIAN_DAY "2", "90201.000 2.000"},  // its third only
        {"", " -5x", DECIMAL_DAY "1", JULIAN_DAY "2", "0-501.000 2.000"},
        {"2000", "2", DECIMAL_DAY "1,5", JULIAN_DAY " 2451545.0005", "000201.000 2451545.001"},
        {"2000", "2", "Jour", "J", "000200.000 0.000"},  // labels shorter than captions
        {nullptr, nullptr, nullptr, nullptr, "0000.000 0.000"},
    };
    for (const Case& c : cases) {
        // Null pointers are shown as "null", because inserting a null char pointer into a stream
        // is undefined.
        EXPECT_EQ(Stamp(c.year, c.month, c.decimalDayLabel, c.julianDayLabel), c.expected)
            << (c.year ? c.year : "null") << " " << (c.month ? c.month : "null") << " "
            << (c.decimalDayLabel ? c.decimalDayLabel : "null");
    }
}

TEST(FormatDateStamp, NeverExceedsItsBuffer) {
    // The day has far more digits than the buffer can hold, so only the cut is tested.
    const std::string huge = DECIMAL_DAY "1e300";  // 301 digits before the point
    char text[kDateStampSize + 4];
    // The 'X' fill marks bytes the function must not touch; text[kDateStampSize] is the first byte
    // past the length it is given.
    std::memset(text, 'X', sizeof text);
    FormatDateStamp("2000", "2147483647", huge.c_str(), JULIAN_DAY "-1e300", text, kDateStampSize);
    EXPECT_EQ(std::strlen(text), kDateStampSize - 1);
    // Year "00", the largest int month unpadded, then the first digits of the huge day.
    EXPECT_EQ(std::string(text).substr(0, 15), "002147483647100");
    EXPECT_EQ(text[kDateStampSize], 'X');
}

TEST(FormatReportLine, JoinsTheFieldsWithSingleSpaces) {
    // The magnitude and filter are joined with no space between them, unlike the other fields.
    EXPECT_EQ(Line("OBJ1", "000221.900 2451596.400", "12.3", "V", "ABC"),
              "OBJ1 000221.900 2451596.400 12.3V ABC");
    EXPECT_EQ(Line("", "S", "12.3", "C", "ABC"), " S 12.3C ABC");                          // empty object
    EXPECT_EQ(Line("O", "S", "", "Rc", "ABC"), "O S Rc ABC");                              // empty magnitude
    EXPECT_EQ(Line("O", "S", "1", "I", ""), "O S 1I ");                                    // empty observer
    EXPECT_EQ(Line("R\xE9gis", "S", " 1 ", "C", "\xC9lise"), "R\xE9gis S  1 C \xC9lise");  // untouched
    // Null fields are formatted as empty, which leaves only the three separating spaces.
    EXPECT_EQ(Line(nullptr, nullptr, nullptr, nullptr, nullptr), "   ");
}

TEST(FormatReportLine, CutsAtTheBufferCapacity) {
    // The dialog's field maxima (48, 49, 9, 2, 48) fit; longer texts are cut, never overflow.
    const std::string object(48, 'o'), stamp(49, 's'), magnitude(9, 'm'), observer(48, 'b');
    // 48+1+49+1+9+2+1+48 gives 159 characters, so this line fits only if kReportLineSize is at
    // least 160.
    const std::string full = Line(object.c_str(), stamp.c_str(), magnitude.c_str(), "Rc", observer.c_str());
    EXPECT_EQ(full, object + " " + stamp + " " + magnitude + "Rc " + observer);
    const std::string longObject(500, 'o');
    char text[kReportLineSize + 4];
    std::memset(text, 'X', sizeof text);
    FormatReportLine(longObject.c_str(), "S", "1", "V", "B", text, kReportLineSize);
    // The over-long object alone fills the capacity, so no later field appears.
    EXPECT_EQ(std::string(text), std::string(kReportLineSize - 1, 'o'));
    EXPECT_EQ(text[kReportLineSize], 'X');
}

TEST(FilterCode, FollowsTheListAndKeepsThePreviousCodeOutsideIt) {
    EXPECT_STREQ(kFilterChoices[0].code, "C");  // the code the dialog starts with
    struct Case {
        int32_t index;
        const char* shown;
        const char* code;
    } const cases[] = {
        {0, "Pas de filtre", "C"}, {1, "Filtre R", "Rc"}, {2, "Filtre V", "V"}, {3, "Filtre I", "I"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(kFilterChoices[c.index].shownText, c.shown);
        // The "previous" argument is never returned for indices 0 to 3.
        EXPECT_STREQ(FilterCodeForIndex(c.index, "previous"), c.code);
    }
    // Indices outside 0 to 3, including the most negative int32_t, return the previous code
    // unchanged.
    for (int32_t index : {-1, 4, 100, INT32_MIN})
        EXPECT_STREQ(FilterCodeForIndex(index, "Rc"), "Rc") << index;
}

}  // namespace
