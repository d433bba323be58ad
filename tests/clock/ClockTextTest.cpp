// The texts of the clock check: the offset in the unit that fits, the tooltip's second line
// (shown only beyond a second and for 24 hours), the tooltip record's 64 bytes, the dialog line.
// Tolerance: exact bytes (code page 1252).
#include "clock/ClockText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "astro/JulianDay.h"

namespace {

constexpr int64_t kMicros = 1000000;
constexpr int64_t kMeasured = 1797512400;  // 2026-12-17 13:00:00 UTC

// This helper also asserts that the formatter accepts the value, so every case here must be
// finite.
std::string Offset(double seconds) {
    char text[kClockOffsetTextSize];
    EXPECT_TRUE(FormatClockOffset(seconds, text, sizeof text));
    return text;
}

// The value is rounded to the smaller unit before the unit is chosen, so a value near a boundary
// moves up. For example, 86369 s is 23 h 59 min 29 s and stays "23 h 59 min", while 86371 s is 23
// h 59 min 31 s, rounds to 24 h, and becomes "1 j 0 h". A positive offset reads "en retard" and a
// negative one "en avance". Days are capped at 99999.
TEST(ClockOffsetText, UnitThatFits) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {4.2, "en retard de 4.2 s"},
        {-4.2, "en avance de 4.2 s"},
        {0.0, "en retard de 0.0 s"},
        {1.04, "en retard de 1.0 s"},
        {59.94, "en retard de 59.9 s"},
        {59.96, "en retard de 1 min 0 s"},  // rounded first, never "60.0 s"
        {-192.0, "en avance de 3 min 12 s"},
        {192.4, "en retard de 3 min 12 s"},
        {3599.4, "en retard de 59 min 59 s"},
        {3599.6, "en retard de 1 h 0 min"},
        {-7530.0, "en avance de 2 h 6 min"},  // 2 h 5 min 30 s, rounded to the minute
        {86369.0, "en retard de 23 h 59 min"},
        {86371.0, "en retard de 1 j 0 h"},
        {93600.0, "en retard de 1 j 2 h"},
        {-93600.0, "en avance de 1 j 2 h"},
        {25000.0 * 86400, "en retard de 25000 j 0 h"},
        {1e300, "en retard de 99999 j 0 h"},  // beyond any offset the protocol reads: capped
    };
    for (const auto& c : cases) EXPECT_EQ(Offset(c.seconds), c.text) << c.seconds;
}

// NaN and infinity return false and overwrite the "x" with an empty string, so the caller never
// shows stale text.
TEST(ClockOffsetText, NotANumberWritesNothing) {
    char text[kClockOffsetTextSize] = "x";
    EXPECT_FALSE(FormatClockOffset(std::nan(""), text, sizeof text));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(FormatClockOffset(-INFINITY, text, sizeof text));
    EXPECT_STREQ(text, "");
}

// The quarter second added to the whole seconds means measuredUnixMicros is not on a second
// boundary, while the `now` values the tip cases pass are whole seconds.
ClockReading Reading(double offset, int64_t measuredSeconds = kMeasured) {
    ClockReading r;
    r.bValid = true;
    r.offsetSeconds = offset;
    r.measuredUnixMicros = measuredSeconds * kMicros + 250000;
    return r;
}

// The return value must match whether any text was written: true exactly when the line is
// non-empty.
std::string TipLine(const ClockReading& r, int64_t now) {
    char line[kClockLineSize] = "x";
    const bool shown = ClockTipLine(r, now, line, sizeof line);
    EXPECT_EQ(shown, line[0] != '\0');
    return line;
}

TEST(ClockTipLine, ShownBeyondASecondAndForADay) {
    struct Case {
        const char* what;
        ClockReading reading;
        int64_t now;
        const char* line;
    } cases[] = {
        {"4.2 s ahead", Reading(4.2), kMeasured + 10, "Horloge en retard de 4.2 s"},
        {"4.2 s behind", Reading(-4.2), kMeasured + 10, "Horloge en avance de 4.2 s"},
        {"3 min 12 s", Reading(192.0), kMeasured, "Horloge en retard de 3 min 12 s"},
        {"1 j 2 h", Reading(-93600.0), kMeasured, "Horloge en avance de 1 j 2 h"},
        {"within 0.5 s", Reading(0.5), kMeasured, ""},
        {"exactly 1 s", Reading(-1.0), kMeasured, ""},
        {"just over 1 s", Reading(1.001), kMeasured, "Horloge en retard de 1.0 s"},
        {"no answer", ClockReading(), kMeasured, ""},
        {"24 h old", Reading(4.2), kMeasured + 24 * 3600, "Horloge en retard de 4.2 s"},
        {"over 24 h old", Reading(4.2), kMeasured + 24 * 3600 + 1, ""},
        {"measured a day ahead of the clock", Reading(4.2), kMeasured - 24 * 3600 - 1, ""},
        {"not a number", Reading(std::nan("")), kMeasured, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TipLine(c.reading, c.now), c.line) << c.what;
}

// FormatTrayTooltip builds the first line from a Julian day and an hour. -99998.99 days is 99998
// days and 23.76 h, which rounds up to "99999 j 0 h", the longest text the cap allows. It must fit
// after the first line and its newline with room left for the terminator.
TEST(ClockTipLine, FitsTheTooltipUnderTheJulianDay) {
    char tip[kTrayTooltipSize];
    FormatTrayTooltip(2461392.04167, 17.04167, tip, sizeof tip);
    const std::string first = tip;
    char line[kClockLineSize];
    // The longest line there can be, under the longest first line.
    ASSERT_TRUE(ClockTipLine(Reading(-99998.99 * 86400), kMeasured, line, sizeof line));
    EXPECT_STREQ(line, "Horloge en avance de 99999 j 0 h");
    ASSERT_TRUE(AppendClockTipLine(tip, sizeof tip, line));
    EXPECT_EQ(std::string(tip), first + "\n" + line);
    EXPECT_LT(std::strlen(tip), kTrayTooltipSize);
}

// A failed append, whether the line is too long, empty or null, must leave the first line exactly
// as it was, byte for byte.
TEST(ClockTipLine, TooLongASecondLineLeavesTheFirstAsItWas) {
    char tip[kTrayTooltipSize];
    std::memset(tip, 'J', 40);
    tip[40] = '\0';
    const std::string before = tip;
    EXPECT_FALSE(AppendClockTipLine(tip, sizeof tip, "Horloge en retard de 23 h 59 min"));  // 40+1+32 > 63
    EXPECT_EQ(std::string(tip), before);
    EXPECT_FALSE(AppendClockTipLine(tip, sizeof tip, ""));
    EXPECT_FALSE(AppendClockTipLine(tip, sizeof tip, nullptr));
    EXPECT_EQ(std::string(tip), before);
    // 40 + "\n" + 22 = 63 characters: exactly full.
    EXPECT_TRUE(AppendClockTipLine(tip, sizeof tip, "Horloge en avance de 9"));
    EXPECT_EQ(std::strlen(tip), kTrayTooltipSize - 1);
}

// The date is day/month/year and the time is UT hours and minutes, with the seconds dropped:
// 23:59:59 on the 28th shows as 23h59. 951782400 is midnight UTC on 29 February 2000, so the two
// cases around it check that the leap day is counted. 2085978496 shows the date is not bound to
// NTP era 0. 0.04 s reads as on time, while 0.3 s keeps its sign.
TEST(ClockDialogLine, TellsTheOffsetAndWhenItWasMeasured) {
    struct Case {
        ClockReading reading;
        const char* line;
    } cases[] = {
        {Reading(4.2), "Horloge en retard de 4.2 s (mesur\xE9 le 17/12/2026 \xE0 13h00 UT)"},
        {Reading(-0.3, kMeasured + 65 * 60),
         "Horloge en avance de 0.3 s (mesur\xE9 le 17/12/2026 \xE0 14h05 UT)"},
        {Reading(0.04), "Horloge \xE0 l'heure (mesur\xE9 le 17/12/2026 \xE0 13h00 UT)"},
        {Reading(4.2, 2085978496 /* the NTP rollover */),
         "Horloge en retard de 4.2 s (mesur\xE9 le 07/02/2036 \xE0 06h28 UT)"},
        {Reading(4.2, 951782400 - 1), "Horloge en retard de 4.2 s (mesur\xE9 le 28/02/2000 \xE0 23h59 UT)"},
        {Reading(4.2, 951782400 + 86400),
         "Horloge en retard de 4.2 s (mesur\xE9 le 01/03/2000 \xE0 00h00 UT)"},
        {ClockReading(),
         "Horloge non v\xE9rifi\xE9"
         "e"},
    };
    for (const auto& c : cases) {
        char line[kClockDialogLineSize];
        FormatClockDialogLine(c.reading, line, sizeof line);
        EXPECT_STREQ(line, c.line);
    }
}

}  // namespace
