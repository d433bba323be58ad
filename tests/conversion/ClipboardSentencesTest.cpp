// The three "Coller dans clipboard" sentences. Tolerance: exact bytes (code page 1252).
#include "conversion/ClipboardSentences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string JulianDaySentence(const char* input, const char* label) {
    char out[kJulianDaySentenceSize];
    FormatJulianDayConversionSentence(input, label, out, sizeof out);
    return out;
}

std::string CalendarSentence(const char* day, const char* month, const char* year, const char* hour,
                             const char* minute, const char* second, const char* jj, const char* jd) {
    char out[kCalendarSentenceSize];
    FormatCalendarConversionSentence(day, month, year, hour, minute, second, jj, jd, out, sizeof out);
    return out;
}

std::string FractionSentence(const char* digits, const char* label) {
    char out[kFractionSentenceSize];
    FormatFractionConversionSentence(digits, label, out, sizeof out);
    return out;
}

TEST(ClipboardSentences, GiveTheWorkedExamples) {
    EXPECT_EQ(JulianDaySentence("2451545", "1/1/2000 \xE0 12h0mn0.000s TU\nou le 1.50000/1/2000"),
              "Conversion du jour julien 2451545 : 1/1/2000 \xE0 12h0mn0.000s TU ou le 1.50000/1/2000");
    EXPECT_EQ(CalendarSentence("21", "02", "2000", "21", "36", "00", "JJ=2451596.40000",
                               "Jour d\xE9"
                               "cimal=21.90000000"),
              "Conversion du 21 02 2000 \xE0 21h36mn00s : JJ=2451596.40000 Jour d\xE9"
              "cimal=21.90000000");
    EXPECT_EQ(FractionSentence("0658", "1h34mn45.120s"),
              "Conversion de la partie d\xE9"
              "cimale 0658 : 1h34mn45.120s");
}

TEST(ClipboardSentences, TakeTheTypedTextsAsTheyStandAndLeaveEmptyPlaces) {
    EXPECT_EQ(CalendarSentence("5", "2", "2000", "7", "5", "9", "JJ=1",
                               "Jour d\xE9"
                               "cimal=2"),
              "Conversion du 5 2 2000 \xE0 7h5mn9s : JJ=1 Jour d\xE9"
              "cimal=2");
    // An untouched calendar group: empty fields, the labels' captions alone.
    EXPECT_EQ(CalendarSentence("", "", "", "", "", "", "JJ=",
                               "Jour d\xE9"
                               "cimal="),
              "Conversion du    \xE0 hmns : JJ= Jour d\xE9"
              "cimal=");
    EXPECT_EQ(CalendarSentence(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              "Conversion du    \xE0 hmns :  ");
    EXPECT_EQ(JulianDaySentence(nullptr, nullptr), "Conversion du jour julien  : ");
    EXPECT_EQ(FractionSentence("", "HMS"),
              "Conversion de la partie d\xE9"
              "cimale  : HMS");
}

TEST(ClipboardSentences, CutEachTextToTheCharactersItsPlaceKeeps) {
    // Three characters of a date or time field give two, five of the year give four.
    EXPECT_EQ(CalendarSentence("015", "021", "20001", "213", "364", "005", "JJ=2451596.40000",
                               "Jour d\xE9"
                               "cimal=21.90000000"),
              "Conversion du 01 02 2000 \xE0 21h36mn00s : JJ=2451596.40000 Jour d\xE9"
              "cimal=21.90000000");
    // A year before year 0 keeps its minus sign beside its four digits.
    for (const char* year : {"-4712", "-47123"}) {
        EXPECT_EQ(CalendarSentence("01", "01", year, "12", "00", "00", "JJ=0.00000",
                                   "Jour d\xE9"
                                   "cimal=1.50000000"),
                  "Conversion du 01 01 -4712 \xE0 12h00mn00s : JJ=0.00000 Jour d\xE9"
                  "cimal=1.50000000")
            << year;
    }

    const std::string input(60, '7');
    const std::string label(120, 'L');
    EXPECT_EQ(JulianDaySentence(input.c_str(), label.c_str()),
              "Conversion du jour julien " + input.substr(0, 48) + " : " + label.substr(0, 98));
    EXPECT_EQ(FractionSentence(input.c_str(), label.c_str()),
              "Conversion de la partie d\xE9"
              "cimale " +
                  input.substr(0, 48) + " : " + label.substr(0, 98));

    // The two labels of the calendar group keep 50 and 49 characters; the sentence's 99
    // characters then end inside the second.
    const std::string jj = "JJ=" + std::string(60, '1');
    const std::string jd =
        "Jour d\xE9"
        "cimal=" +
        std::string(60, '2');
    const std::string expected =
        "Conversion du 01 02 2000 \xE0 21h36mn00s : " + jj.substr(0, 50) + " " + jd.substr(0, 49);
    EXPECT_EQ(CalendarSentence("01", "02", "2000", "21", "36", "00", jj.c_str(), jd.c_str()),
              expected.substr(0, 99));
    EXPECT_EQ(CalendarSentence("01", "02", "2000", "21", "36", "00", "JJ=1", jd.c_str()),
              "Conversion du 01 02 2000 \xE0 21h36mn00s : JJ=1 " + jd.substr(0, 49));
}

TEST(JulianDayConversionSentence, PutsTheLabelOnOneLine) {
    struct Case {
        const char* label;
        const char* expected;
    } const cases[] = {
        // The template's text, before any Julian day was typed: as it stands.
        {"Date", "Conversion du jour julien 2451545 : Date"},
        {"", "Conversion du jour julien 2451545 : "},
        // Only the first line feed becomes a space.
        {"a\nb\nc", "Conversion du jour julien 2451545 : a b\nc"},
        {"\nou le", "Conversion du jour julien 2451545 :  ou le"},
        {"fin\n", "Conversion du jour julien 2451545 : fin "},
    };
    for (const Case& c : cases) EXPECT_EQ(JulianDaySentence("2451545", c.label), c.expected) << c.label;

    // A line feed past the 98 characters kept is not part of the sentence.
    const std::string label = std::string(98, 'x') + "\nou le";
    EXPECT_EQ(JulianDaySentence("1", label.c_str()), "Conversion du jour julien 1 : " + std::string(98, 'x'));
    // The label itself is not changed.
    char shown[] = "1/1/2000\nou le";
    JulianDaySentence("1", shown);
    EXPECT_STREQ(shown, "1/1/2000\nou le");
}

// Texts of 1023 characters in every place: the sentence fills its buffer and stops there, and
// a smaller buffer gets a NUL-terminated prefix of it, with nothing written past its capacity.
TEST(ClipboardSentences, NeverWritePastTheirBuffer) {
    const std::string longText(1023, '9');
    const std::string longLabel = std::string(40, 'a') + "\n" + std::string(982, 'b');
    const char* t = longText.c_str();
    using Sentence = std::function<void(char*, size_t)>;
    struct Case {
        const char* name;
        size_t capacity;
        Sentence format;
    } const cases[] = {
        {"julian day", kJulianDaySentenceSize,
         [&](char* out, size_t size) { FormatJulianDayConversionSentence(t, longLabel.c_str(), out, size); }},
        {"calendar", kCalendarSentenceSize,
         [&](char* out, size_t size) {
             FormatCalendarConversionSentence(t, t, t, t, t, t, t, t, out, size);
         }},
        {"fraction", kFractionSentenceSize,
         [&](char* out, size_t size) { FormatFractionConversionSentence(t, longLabel.c_str(), out, size); }},
    };
    for (const Case& c : cases) {
        std::vector<char> full(c.capacity + 16, 'X');
        c.format(full.data(), c.capacity);
        const std::string sentence = full.data();
        EXPECT_LE(sentence.size(), c.capacity - 1) << c.name;
        for (size_t i = c.capacity; i < full.size(); ++i) ASSERT_EQ(full[i], 'X') << c.name;
        for (size_t size = 0; size <= c.capacity; ++size) {
            std::vector<char> cut(size + 16, 'X');
            c.format(cut.data(), size);
            if (size > 0) {
                ASSERT_EQ(std::string(cut.data()), sentence.substr(0, size - 1)) << c.name << " in " << size;
            }
            for (size_t i = size; i < cut.size(); ++i) ASSERT_EQ(cut[i], 'X') << c.name << " in " << size;
        }
    }
    // The calendar sentence is the one these texts fill: 99 characters.
    char out[kCalendarSentenceSize];
    FormatCalendarConversionSentence(t, t, t, t, t, t, t, t, out, sizeof out);
    EXPECT_EQ(std::strlen(out), kCalendarSentenceSize - 1);
}

}  // namespace
