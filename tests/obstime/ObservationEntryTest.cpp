// The "Temps de l'observation" dialog's texts: each field read as the user types it (a verdict
// and, for a refusal, the reason shown beside the field), and the results written exactly.
#include <gtest/gtest.h>

#include <string>

#include "obstime/ObservationEntry.h"
#include "report/ReportLine.h"

namespace {

// One text as typed into a field, the verdict it must get and the reason shown for it.
struct EntryCase {
    const char* text;
    EntryVerdict verdict;
    const char* reason;  // null: no reason expected ("")
};

// Verdicts are compared by name, so a failure prints a readable word. "?" marks a value outside
// the four listed.
const char* VerdictName(EntryVerdict v) {
    switch (v) {
        case EntryVerdict::Empty:
            return "Empty";
        case EntryVerdict::Incomplete:
            return "Incomplete";
        case EntryVerdict::Valid:
            return "Valid";
        case EntryVerdict::Refused:
            return "Refused";
    }
    return "?";
}

// The reason is compared with "" when the case gives null; the typed text is streamed with either
// failure.
void ExpectCheck(const EntryCase& c, EntryCheck check) {
    EXPECT_STREQ(VerdictName(check.verdict), VerdictName(c.verdict)) << '"' << c.text << '"';
    EXPECT_STREQ(check.reason, c.reason ? c.reason : "") << '"' << c.text << '"';
}

TEST(ObservationEntryTest, StartDateAsTypedKeyByKey) {
    // The verdict comes at each keystroke. A prefix that can still become a valid date is
    // Incomplete, and a digit that rules one out is refused at once. "2023-2" cannot reach months
    // 01 to 12. "2023-03-4" cannot be a day of March. 1900 is no leap year (divisible by 100 but
    // not by 400), while 2000 is.
    const EntryCase cases[] = {
        {"", EntryVerdict::Empty, nullptr},
        {"   ", EntryVerdict::Empty, nullptr},
        {"2", EntryVerdict::Incomplete, nullptr},
        {"2023-0", EntryVerdict::Incomplete, nullptr},
        {"2023-03-1", EntryVerdict::Incomplete, nullptr},
        {"2023-03-14", EntryVerdict::Valid, nullptr},
        {" 2023-03-14 ", EntryVerdict::Valid, nullptr},
        {"2024-02-29", EntryVerdict::Valid, nullptr},
        {"2000-02-29", EntryVerdict::Valid, nullptr},
        {"1900-02-29", EntryVerdict::Refused, "Ce jour n'existe pas dans ce mois"},
        {"2023-02-29", EntryVerdict::Refused, "Ce jour n'existe pas dans ce mois"},
        {"2023-04-31", EntryVerdict::Refused, "Ce jour n'existe pas dans ce mois"},
        {"2023-03-00", EntryVerdict::Refused, "Ce jour n'existe pas dans ce mois"},
        // Said at the digit that makes it wrong, not when the field is full.
        {"2023-2", EntryVerdict::Refused, "Mois de 01 \xE0 12"},
        {"2023-13", EntryVerdict::Refused, "Mois de 01 \xE0 12"},
        {"2023-00", EntryVerdict::Refused, "Mois de 01 \xE0 12"},
        {"2023-03-4", EntryVerdict::Refused, "Ce jour n'existe pas dans ce mois"},
        {"0999-01-01", EntryVerdict::Refused,
         "Ann\xE9"
         "e de 1000 \xE0 9999"},
        {"14/03/2023", EntryVerdict::Refused, "Forme attendue : AAAA-MM-JJ"},
        {"2023-03-14T", EntryVerdict::Refused, "Forme attendue : AAAA-MM-JJ"},
        {"-2023", EntryVerdict::Refused, "Forme attendue : AAAA-MM-JJ"},
        {"2023 03 14", EntryVerdict::Refused, "Forme attendue : AAAA-MM-JJ"},
    };
    for (const EntryCase& c : cases) {
        // The -1 marks show whether ReadStartDate wrote the date; only a Valid verdict may write
        // it.
        CalendarDate date = {-1, -1, -1};
        ExpectCheck(c, ReadStartDate(c.text, &date));
        if (c.verdict != EntryVerdict::Valid) {
            EXPECT_EQ(date.year, -1) << "untouched: " << c.text;
        }
    }
    CalendarDate date = {};
    ASSERT_EQ(ReadStartDate("2023-03-14", &date).verdict, EntryVerdict::Valid);
    EXPECT_EQ(date.year, 2023);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.day, 14);
}

TEST(ObservationEntryTest, StartTimeToTheMillisecond) {
    // "3" and "24" are refused because no hour from 00 to 23 starts that way. "21:6" fails the
    // same way for minutes 00 to 59, and "21:05:7" and "21:05:61" for seconds 00 to 59. A trailing
    // "." still counts as Valid.
    const EntryCase cases[] = {
        {"", EntryVerdict::Empty, nullptr},
        {"2", EntryVerdict::Incomplete, nullptr},
        {"21:05:3", EntryVerdict::Incomplete, nullptr},
        {"21:05:33", EntryVerdict::Valid, nullptr},
        {"21:05:33.", EntryVerdict::Valid, nullptr},
        {"21:05:33.25", EntryVerdict::Valid, nullptr},
        {"21:05:33.250", EntryVerdict::Valid, nullptr},
        {"23:59:60.5", EntryVerdict::Valid, nullptr},  // the date decides whether it exists
        {"21:05:33.2501", EntryVerdict::Refused,
         "Au plus 3 d\xE9"
         "cimales (ms)"},
        {"3", EntryVerdict::Refused, "Heures de 00 \xE0 23"},
        {"24", EntryVerdict::Refused, "Heures de 00 \xE0 23"},
        {"21:6", EntryVerdict::Refused, "Minutes de 00 \xE0 59"},
        {"21:05:7", EntryVerdict::Refused, "Secondes de 00 \xE0 59"},
        {"21:05:61", EntryVerdict::Refused, "Secondes de 00 \xE0 59"},
        {"21h05", EntryVerdict::Refused, "Forme attendue : hh:mm:ss.sss"},
        {"21:05:33,250", EntryVerdict::Refused, "Forme attendue : hh:mm:ss.sss"},
        {"21:05:33.2x", EntryVerdict::Refused, "Forme attendue : hh:mm:ss.sss"},
        {"21:05:33.-1", EntryVerdict::Refused, "Forme attendue : hh:mm:ss.sss"},
    };
    for (const EntryCase& c : cases) {
        TimeOfDay time = {-1, -1, -1.0};
        ExpectCheck(c, ReadStartTime(c.text, &time));
    }
    TimeOfDay time = {};
    ASSERT_EQ(ReadStartTime("21:05:33.250", &time).verdict, EntryVerdict::Valid);
    EXPECT_EQ(time.hour, 21);
    EXPECT_EQ(time.minute, 5);
    // 33.25 and 7.5 are exact in binary, so equality is a fair test.
    EXPECT_EQ(time.second, 33.25);
    ASSERT_EQ(ReadStartTime("00:00:07.5", &time).verdict, EntryVerdict::Valid);
    EXPECT_EQ(time.second, 7.5);
}

TEST(ObservationEntryTest, ExposureLength) {
    // Plain decimals only. A sign, an exponent, a unit or a second point is refused, "." alone is
    // Incomplete, and 86400 s is the largest exposure allowed.
    const EntryCase cases[] = {
        {"", EntryVerdict::Empty, nullptr},
        {".", EntryVerdict::Incomplete, nullptr},
        {"0", EntryVerdict::Valid, nullptr},
        {"120", EntryVerdict::Valid, nullptr},
        {"0.5", EntryVerdict::Valid, nullptr},
        {".5", EntryVerdict::Valid, nullptr},
        {"86400", EntryVerdict::Valid, nullptr},
        {"86400.001", EntryVerdict::Refused, "Au plus 86400 s (un jour)"},
        {"-1", EntryVerdict::Refused, "Des secondes, ex. 120 ou 0.5"},
        {"1e3", EntryVerdict::Refused, "Des secondes, ex. 120 ou 0.5"},
        {"1.2.3", EntryVerdict::Refused, "Des secondes, ex. 120 ou 0.5"},
        {"120 s", EntryVerdict::Refused, "Des secondes, ex. 120 ou 0.5"},
    };
    for (const EntryCase& c : cases) {
        double seconds = -1.0;
        ExpectCheck(c, ReadExposureSeconds(c.text, &seconds));
    }
    double seconds = 0.0;
    ASSERT_EQ(ReadExposureSeconds(" 0.5 ", &seconds).verdict, EntryVerdict::Valid);
    EXPECT_EQ(seconds, 0.5);
}

TEST(ObservationEntryTest, FieldTextsReadBackAsWritten) {
    char text[32];
    FormatStartDate({2023, 3, 14}, text, sizeof text);
    EXPECT_STREQ(text, "2023-03-14");
    // Years an image's Julian date can give but the field refuses are written as numbers still.
    FormatStartDate({612, 7, 1}, text, sizeof text);
    EXPECT_STREQ(text, "0612-07-01");
    FormatStartDate({-4712, 1, 1}, text, sizeof text);
    EXPECT_STREQ(text, "-4712-01-01");
    FormatStartTime({21, 5, 33.25}, text, sizeof text);
    EXPECT_STREQ(text, "21:05:33.250");
    // Three decimals, rounded: 7.0004 becomes 07.000.
    FormatStartTime({0, 0, 7.0004}, text, sizeof text);
    EXPECT_STREQ(text, "00:00:07.000");
    // The leap second 60.5 is written as it is, not carried into the next minute.
    FormatStartTime({23, 59, 60.5}, text, sizeof text);
    EXPECT_STREQ(text, "23:59:60.500");

    // At most three decimals, with trailing zeros dropped: 0.0004 gives "0" and 30.0006 gives
    // "30.001".
    const struct {
        double seconds;
        const char* text;
    } exposures[] = {{120, "120"},  {0.5, "0.5"},        {1.25, "1.25"},
                     {0.0004, "0"}, {30.0006, "30.001"}, {0, "0"}};
    for (const auto& e : exposures) {
        FormatExposureSeconds(e.seconds, text, sizeof text);
        EXPECT_STREQ(text, e.text) << e.seconds;
    }
    FormatInstantText({2023, 3, 14}, {21, 6, 33.25}, text, sizeof text);
    EXPECT_STREQ(text, "2023-03-14 21:06:33.250");
}

TEST(ObservationEntryTest, RoundingToTheMillisecondCarriesIntoTheNextDay) {
    // Rounding 86399.9996 to the millisecond gives 86400.000, which equals the day length, so the
    // result becomes day 60018 at 0 s. In the 86401 s day, 86400.9996 carries the same way, while
    // 86400.5 stays in the leap second.
    const struct {
        DayAndSeconds utc;
        double dayLength;
        DayAndSeconds rounded;
    } cases[] = {
        {{60017, 75993.2504}, 86400, {60017, 75993.25}},
        {{60017, 86399.9996}, 86400, {60018, 0.0}},
        {{57753, 86400.9996}, 86401, {57754, 0.0}},  // the end of 2016-12-31's leap second
        {{57753, 86400.5}, 86401, {57753, 86400.5}},
    };
    for (const auto& c : cases) {
        DayAndSeconds r = RoundToMillisecond(c.utc, c.dayLength);
        EXPECT_EQ(r.mjd, c.rounded.mjd) << c.utc.seconds;
        EXPECT_NEAR(r.seconds, c.rounded.seconds, 1e-9) << c.utc.seconds;
    }
}

TEST(ObservationEntryTest, JulianDatesShownWithEightDecimalsRoundedExactly) {
    // The eight decimals come from the nine billionths: 379551505 drops its final 5 as a tie and
    // rounds up to 37955151. 999999995 rounds up to 1, which carries into the whole day.
    const struct {
        JulianDateParts parts;
        const char* text;
    } cases[] = {
        {{2460018, 379551505}, "2460018.37955151"},  // a tie of the ninth decimal rounds up
        {{2460018, 379551504}, "2460018.37955150"}, {{2451596, 402422463}, "2451596.40242246"},
        {{2451596, 999999995}, "2451597.00000000"},  // carried into the whole day
        {{2451596, 0}, "2451596.00000000"},
    };
    for (const auto& c : cases) {
        char text[kShownJulianDateSize];
        FormatShownJulianDate(c.parts, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        // 16 characters: seven digits of whole days, the point and eight decimals.
        EXPECT_EQ(std::string(text).size(), 16u) << "the AAVSO's date field";
    }
}

TEST(ObservationEntryTest, UtcJulianDateRoundedOnceFromTheInstant) {
    // JD = mjd + 2400000.5 + seconds / dayLength. For 75993.25 / 86400 this is
    // 2460018.3795515046..., so rounding once to eight decimals gives .37955150. Rounding first to
    // nine (.379551505) and then to eight would give .37955151. In the leap second, 86400.5 /
    // 86401 = 0.9999942130 gives .49999421.
    const struct {
        DayAndSeconds utc;
        double dayLength;
        int decimals;
        const char* text;
    } cases[] = {
        // 2023-03-14 21:06:33.250: .379551504629..., which nine decimals would round up first.
        {{60017, 75993.25}, 86400, 8, "2460018.37955150"},
        {{60017, 75993.25}, 86400, 9, "2460018.379551505"},
        {{60017, 75993.25}, 86400, 5, "2460018.37955"},
        {{51544, 43200.0}, 86400, 8, "2451545.00000000"},  // 2000-01-01 12:00, J2000.0
        {{51544, 0.0}, 86400, 8, "2451544.50000000"},
        {{51544, 86399.9999}, 86400, 5, "2451545.50000"},  // carried into the next Julian day
        {{57753, 86400.5}, 86401, 8, "2457754.49999421"},  // inside 2016-12-31's leap second
    };
    for (const auto& c : cases) {
        char text[kShownJulianDateSize];
        FormatUtcJulianDate(c.utc, c.dayLength, c.decimals, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.utc.mjd << " " << c.utc.seconds;
    }
}

// The middle of the fixture's exposure, 2023-03-14 21:06:33.250 UTC: the report gets the stamp
// the conversion dialog would give for that instant.
TEST(ObservationEntryTest, DateStampOfTheMiddleThroughTheConversionDialogsRules) {
    DateStampInputs inputs;
    // The decimal day is 14 + 75993.25 / 86400 = 14.87955150 to eight decimals, and the JJ label
    // has five decimals. The stamp is YYMMDD.ddd followed by the JD to three decimals: 14.8796
    // gives 14.880, and 2460018.37955 gives .380.
    MakeDateStampInputs({2023, 3, 14}, {60017, 75993.25}, 86400, &inputs);
    EXPECT_STREQ(inputs.year, "2023");
    EXPECT_STREQ(inputs.month, "03");
    EXPECT_STREQ(inputs.decimalDayLabel,
                 "Jour d\xE9"
                 "cimal=14.87955150");
    EXPECT_STREQ(inputs.julianDayLabel, "JJ=2460018.37955");
    char stamp[kDateStampSize];
    FormatDateStamp(inputs.year, inputs.month, inputs.decimalDayLabel, inputs.julianDayLabel, stamp,
                    sizeof stamp);
    EXPECT_STREQ(stamp, "230314.880 2460018.380");

    // Early in a month the decimal day gets its "0"; the JJ label carries into the next day.
    MakeDateStampInputs({2023, 4, 2}, {60036, 86399.9999}, 86400, &inputs);
    EXPECT_STREQ(inputs.julianDayLabel, "JJ=2460037.50000");
    FormatDateStamp(inputs.year, inputs.month, inputs.decimalDayLabel, inputs.julianDayLabel, stamp,
                    sizeof stamp);
    EXPECT_STREQ(stamp, "230403.000 2460037.500");
}

TEST(ObservationEntryTest, TheSameObjectWhateverItsCaseAndBlanks) {
    // Case and every blank are ignored, so "" matches blanks. A name is never matched by its
    // prefix, as SS Cyg against SS Cygni shows.
    EXPECT_TRUE(SameObjectName("SS Cyg", "ss  cyg"));
    EXPECT_TRUE(SameObjectName(" SS Cyg ", "SSCyg"));
    EXPECT_TRUE(SameObjectName("", "  "));
    EXPECT_FALSE(SameObjectName("SS Cyg", "SS Cygni"));
    EXPECT_FALSE(SameObjectName("SS Cyg", ""));
    EXPECT_FALSE(SameObjectName("R CrB", "RR CrB"));
}

}  // namespace
