// The longitude of the sidereal time. Tolerance: exactly the dialog's sum of the same parts.
#include "commandline/LongitudeText.h"

#include <gtest/gtest.h>

#include <cstring>

#include "astro/SiderealTime.h"

namespace {

// Each text names its side with a letter (E or e for east, W or O for west), and the result is in
// degrees west, so east comes out negative: 180E gives -180, and 5:30W gives 5 + 30/60 = 5.5.
TEST(ReadLongitude, TakesTheSideWrittenOut) {
    struct Case {
        const char* text;
        double westDegrees;
    } const cases[] = {
        {"2:20:14E", LongitudeFromDms("2", "20", "14", true)},
        {"2:20:14e", LongitudeFromDms("2", "20", "14", true)},
        {"71.1W", 71.1},
        {"71.1O", 71.1},  // Ouest
        {"0W", 0},
        {"180E", -180},
        {"5:30W", 5.5},
        {"2:20:14.5E", -(2 + 20 / 60.0 + 14.5 / 3600.0)},
    };
    for (const Case& c : cases) {
        // 1e9 is a value that no case expects, so a success that never writes the longitude still
        // fails the comparison.
        double west = 1e9;
        const char* reason = nullptr;
        ASSERT_TRUE(ReadLongitude(c.text, &west, &reason)) << c.text << ": " << reason;
        // EXPECT_EQ compares doubles exactly, so 2:20:14E must give the same double that
        // LongitudeFromDms gives for the same parts.
        EXPECT_EQ(west, c.westDegrees) << c.text;
    }
}

// A leading sign is refused even when a side letter follows, and a text with no side letter gets
// its own reason. Minutes or seconds of 60, and anything past 180 degrees such as 180:0:1W, are
// out of range.
TEST(ReadLongitude, RefusesABareSignAndWhatIsOutOfRange) {
    struct Case {
        const char* text;
        const char* reasonStart;
    } const cases[] = {
        {"-71.1", "pas de signe"},          {"+2:20:14", "pas de signe"},
        {"-71.1W", "pas de signe"},         {"71.1", "c\xF4t\xE9 manquant"},
        {"", "longitude illisible"},        {"E", "longitude illisible"},
        {"71,1W", "longitude illisible"},   {"2:20:14:1E", "longitude illisible"},
        {"2.5:20E", "longitude illisible"},  // only the last part may have a fraction
        {"2::14E", "longitude illisible"},  {"2:20:E", "longitude illisible"},
        {"71.1N", "longitude illisible"},   {"181W", "longitude hors"},
        {"180:0:1W", "longitude hors"},     {"2:60E", "longitude hors"},
        {"2:20:60E", "longitude hors"},
    };
    for (const Case& c : cases) {
        double west = 0;
        const char* reason = nullptr;
        EXPECT_FALSE(ReadLongitude(c.text, &west, &reason)) << c.text;
        ASSERT_NE(reason, nullptr) << c.text;
        // Only the start of the reason is compared, over the length of the expected prefix, so the
        // message may go on after it.
        EXPECT_EQ(std::strncmp(reason, c.reasonStart, std::strlen(c.reasonStart)), 0)
            << c.text << ": " << reason;
    }
}

}  // namespace
