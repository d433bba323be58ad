// Time scales and leap seconds. References: python3-erfa 2.0 (eraDtf2d, eraUtctai, eraDat) run
// with Debian's /usr/bin/python3; TAI instants within 1 ns of ERFA's (whose own two-part Julian
// dates carry some 10 ps of rounding), UTC Julian dates within one unit of the last place.
#include "obstime/LeapSecondTable.h"
#include "obstime/TimeScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double kNanosecond = 1e-9;
constexpr double kJulianDateUlp = 4.7e-10;  // one unit of the last place of a JD near 2.4 million

struct UtcCase {
    int32_t year, month, day, hour, minute;
    double second;
    double utcJulianDate;  // eraDtf2d, one double
    int32_t taiMjd;        // eraUtctai, as a day and seconds
    double taiSeconds;
};

TEST(TimeScales, MatchErfaAroundLeapSecondsAndInTheSixties) {
    const UtcCase cases[] = {
        {2016, 12, 31, 23, 59, 59.5, 2457754.499982639, 57754, 35.5},
        {2016, 12, 31, 23, 59, 60.0, 2457754.499988426, 57754, 36.0},  // the leap second
        {2016, 12, 31, 23, 59, 60.75, 2457754.4999971064, 57754, 36.75},
        {2017, 1, 1, 0, 0, 0.25, 2457754.5000028936, 57754, 37.25},
        {2016, 12, 31, 12, 0, 0.0, 2457753.999994213, 57753, 43236.0},  // noon of a stretched day
        {1972, 6, 30, 23, 59, 60.5, 2441499.499994213, 41499, 10.5},
        {2023, 3, 14, 21, 6, 33.25, 2460018.3795515047, 60017, 76030.25},
        {1999, 1, 1, 0, 0, 0.0, 2451179.5, 51179, 32.0},
        // The 1960s: offsets drifting at a rate, and steps of a fraction of a second.
        {1959, 12, 31, 23, 59, 59.0, 2436934.499977506, 36933, 86399.0},  // before 1960: TAI = UTC
        {1960, 1, 1, 0, 0, 0.0, 2436934.5, 36934, 0.9434819999999999},
        {1965, 6, 15, 12, 34, 56.789, 2438927.024268391, 38926, 45300.64364945185},
        {1961, 7, 31, 23, 59, 59.9, 2437512.499999421, 37512, 1.5975699985048664},  // day of 86399.95 s
        {1968, 1, 31, 23, 59, 59.5, 2439887.4999953704, 39887, 5.785681985011593},  // day of 86399.9 s
        {1971, 12, 31, 23, 59, 60.1, 2441317.49999991, 41317, 9.992242003011143},   // day of 86400.107758 s
    };
    for (const UtcCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                        << c.minute << ":" << c.second);
        DayAndSeconds utc{};
        ASSERT_TRUE(UtcFromCalendar(c.year, c.month, c.day, c.hour, c.minute, c.second, &utc));
        EXPECT_NEAR(UtcJulianDate(utc), c.utcJulianDate, kJulianDateUlp);
        const DayAndSeconds tai = TaiFromUtc(utc);
        EXPECT_EQ(tai.mjd, c.taiMjd);
        EXPECT_NEAR(tai.seconds, c.taiSeconds, kNanosecond);
        const DayAndSeconds back = UtcFromTai(tai);
        EXPECT_EQ(back.mjd, utc.mjd);
        EXPECT_NEAR(back.seconds, utc.seconds, kNanosecond);
        int32_t y, mo, d, h, mi;
        double s;
        CalendarFromUtc(utc, &y, &mo, &d, &h, &mi, &s);
        EXPECT_EQ((y * 100 + mo) * 100 + d, (c.year * 100 + c.month) * 100 + c.day);
        EXPECT_EQ(h * 100 + mi, c.hour * 100 + c.minute);
        EXPECT_NEAR(s, c.second, kNanosecond);
    }
}

TEST(TimeScales, TaiMinusUtcFollowsEraDatAndMarksThePastExpiry) {
    struct {
        int32_t mjd;
        double seconds, taiMinusUtc;
        bool pastExpiry;
    } const cases[] = {
        {36933, 0.0, 0.0, false},                      // 1959-12-31: no offset before 1960
        {36934, 0.0, 0.9434819999999999, false},       // 1960-01-01 (eraDat)
        {37512, 0.0, 1.64757, false},                  // 1961-08-01, after a step back of 0.05 s
        {37665, 43200.0, 1.8464196, false},            // 1962-01-01, 12h: the new rate
        {39887, 0.0, 6.185682, false},                 // 1968-02-01
        {41316, 0.0, 9.81189 + 30 * 0.002592, false},  // 1971-12-31
        {41317, 0.0, 10.0, false},                     // 1972-01-01
        {57753, 86400.5, 36.0, false},                 // inside the 2016 leap second
        {57754, 0.0, 37.0, false},
        {kLeapSecondTableExpiryMjd - 1, 86399.0, 37.0, false},
        {kLeapSecondTableExpiryMjd, 0.0, 37.0, true},  // the last offset, flagged
        {80000, 0.0, 37.0, true},
    };
    for (const auto& c : cases) {
        bool past = !c.pastExpiry;
        EXPECT_NEAR(TaiMinusUtc(DayAndSeconds{c.mjd, c.seconds}, &past), c.taiMinusUtc, 1e-12) << c.mjd;
        EXPECT_EQ(past, c.pastExpiry) << c.mjd;
    }
    EXPECT_EQ(TaiMinusUtc(DayAndSeconds{57754, 0.0}, nullptr), 37.0);
}

TEST(TimeScales, DayLengthsAreStretchedOnlyWhereUtcStepped) {
    EXPECT_EQ(UtcDayLength(57753), 86401.0);  // 2016-12-31
    EXPECT_EQ(UtcDayLength(57752), 86400.0);
    EXPECT_EQ(UtcDayLength(57754), 86400.0);
    EXPECT_EQ(UtcDayLength(41498), 86401.0);               // 1972-06-30
    EXPECT_NEAR(UtcDayLength(37511), 86399.95, 1e-9);      // 1961-07-31
    EXPECT_NEAR(UtcDayLength(41316), 86400.107758, 1e-9);  // 1971-12-31, into whole seconds
    EXPECT_NEAR(UtcDayLength(38000), 86400.0, 1e-9);       // a drifting day without a step
    // Every leap second of the table lengthens the day before it, and only that day.
    int stretched = 0;
    for (int32_t mjd = 41317; mjd < kLeapSecondTableExpiryMjd + 400; ++mjd) {
        const double length = UtcDayLength(mjd);
        if (length != 86400.0) {
            ++stretched;
            EXPECT_EQ(length, 86401.0) << mjd;
        }
    }
    EXPECT_EQ(size_t(stretched), kLeapSecondStepCount - 1);
}

TEST(TimeScales, AcceptsTheLeapSecondOnlyWhereItExists) {
    struct {
        int32_t year, month, day, hour, minute;
        double second;
        bool exists;
    } const cases[] = {
        {2016, 12, 31, 23, 59, 60.0, true},
        {2016, 12, 31, 23, 59, 60.999, true},
        {2016, 12, 31, 23, 59, 61.0, false},
        {2016, 12, 30, 23, 59, 60.0, false},  // no leap second that day
        {2016, 12, 31, 23, 58, 60.0, false},  // only in the last minute
        {2015, 6, 30, 23, 59, 60.5, true},
        {2023, 12, 31, 23, 59, 60.0, false},
        {1961, 7, 31, 23, 59, 59.95, false},  // a 1960s day 0.05 s short
        {1961, 7, 31, 23, 59, 59.94, true},
        {2000, 2, 29, 0, 0, 0.0, true},
        {1900, 2, 29, 0, 0, 0.0, false},
        {2023, 4, 31, 0, 0, 0.0, false},
        {2023, 0, 1, 0, 0, 0.0, false},
        {2023, 1, 0, 0, 0, 0.0, false},
        {2023, 1, 1, 24, 0, 0.0, false},
        {2023, 1, 1, 0, 60, 0.0, false},
        {2023, 1, 1, 0, 0, -0.001, false},
        {2023, 1, 1, 0, 0, NAN, false},
        {10000, 1, 1, 0, 0, 0.0, false},
        {kLastCalendarYear, 12, 31, 23, 59, 59.0, true},
        {kFirstCalendarYear, 1, 1, 0, 0, 0.0, true},
        {kFirstCalendarYear - 1, 12, 31, 0, 0, 0.0, false},
    };
    for (const auto& c : cases) {
        DayAndSeconds utc{-7, -7.0};
        EXPECT_EQ(UtcFromCalendar(c.year, c.month, c.day, c.hour, c.minute, c.second, &utc), c.exists)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second;
        if (!c.exists) {
            EXPECT_EQ(utc.mjd, -7);
        }
    }
    // The uniform scales have no leap second and no short day.
    DayAndSeconds t{};
    EXPECT_FALSE(ScaleFromCalendar(2016, 12, 31, 23, 59, 60.0, &t));
    EXPECT_FALSE(ScaleFromCalendar(2016, 12, 32, 0, 0, 0.0, &t));
    ASSERT_TRUE(ScaleFromCalendar(1961, 7, 31, 23, 59, 59.97, &t));
    EXPECT_EQ(t.mjd, 37511);
    EXPECT_NEAR(t.seconds, 86399.97, 1e-9);
}

TEST(TimeScales, CalendarDaysMatchTheirModifiedJulianDays) {
    struct {
        int32_t year, month, day, mjd;
    } const anchors[] = {
        {1858, 11, 17, 0},       {2000, 1, 1, 51544},   {1582, 10, 15, -100840},
        {1, 1, 1, -678575},      {0, 3, 1, -678881},    {-4713, 11, 24, -2400001},
        {9999, 12, 31, 2973483}, {2016, 12, 31, 57753}, {1900, 3, 1, 15079},
    };
    for (const auto& a : anchors) {
        DayAndSeconds utc{};
        ASSERT_TRUE(UtcFromCalendar(a.year, a.month, a.day, 0, 0, 0.0, &utc)) << a.year;
        EXPECT_EQ(utc.mjd, a.mjd) << a.year << "-" << a.month << "-" << a.day;
    }
    // Every day of the range, its date and back: consecutive days, months and years roll over.
    int32_t expectedYear = kFirstCalendarYear, expectedMonth = 1, expectedDay = 1;
    DayAndSeconds first{};
    ASSERT_TRUE(UtcFromCalendar(kFirstCalendarYear, 1, 1, 0, 0, 0.0, &first));
    for (int32_t mjd = first.mjd; mjd <= 2973483; ++mjd) {
        int32_t y, mo, d, h, mi;
        double s;
        CalendarFromUtc(DayAndSeconds{mjd, 0.0}, &y, &mo, &d, &h, &mi, &s);
        if (y != expectedYear || mo != expectedMonth || d != expectedDay) {
            FAIL() << "MJD " << mjd << " gives " << y << "-" << mo << "-" << d << ", expected "
                   << expectedYear << "-" << expectedMonth << "-" << expectedDay;
        }
        const bool leapYear = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        const int32_t monthLength = mo == 2                                       ? (leapYear ? 29 : 28)
                                    : (mo == 4 || mo == 6 || mo == 9 || mo == 11) ? 30
                                                                                  : 31;
        if (d < monthLength) {
            expectedDay = d + 1;
        } else if (mo < 12) {
            expectedMonth = mo + 1;
            expectedDay = 1;
        } else {
            expectedYear = y + 1;
            expectedMonth = expectedDay = 1;
        }
    }
}

TEST(TimeScales, ElapsedSecondsCountTheLeapSecondAndCrossDays) {
    struct {
        int32_t year, month, day, hour, minute;
        double second, elapsed;
        int32_t toYear, toMonth, toDay, toHour, toMinute;
        double toSecond;
    } const cases[] = {
        {2023, 3, 14, 21, 5, 33.25, 60.0, 2023, 3, 14, 21, 6, 33.25},
        {2023, 3, 14, 23, 59, 0.0, 120.0, 2023, 3, 15, 0, 1, 0.0},
        {2023, 1, 1, 0, 0, 30.0, -45.5, 2022, 12, 31, 23, 59, 44.5},
        {2016, 12, 31, 23, 59, 30.0, 60.0, 2017, 1, 1, 0, 0, 29.0},  // one second is the leap one
        {2016, 12, 31, 23, 59, 59.5, 0.75, 2016, 12, 31, 23, 59, 60.25},
        {2016, 12, 31, 23, 59, 60.5, 0.5, 2017, 1, 1, 0, 0, 0.0},
        {2017, 1, 1, 0, 0, 0.5, -1.0, 2016, 12, 31, 23, 59, 60.5},
        {2016, 12, 31, 23, 0, 0.0, 7200.0, 2017, 1, 1, 0, 59, 59.0},
        {2016, 12, 30, 0, 0, 0.0, 3 * 86400.0, 2017, 1, 1, 23, 59, 59.0},
    };
    for (const auto& c : cases) {
        DayAndSeconds start{}, expected{};
        ASSERT_TRUE(UtcFromCalendar(c.year, c.month, c.day, c.hour, c.minute, c.second, &start));
        ASSERT_TRUE(
            UtcFromCalendar(c.toYear, c.toMonth, c.toDay, c.toHour, c.toMinute, c.toSecond, &expected));
        const DayAndSeconds end = AddElapsedSeconds(start, c.elapsed);
        EXPECT_EQ(end.mjd, expected.mjd) << c.year << "-" << c.month << "-" << c.day << " + " << c.elapsed;
        EXPECT_NEAR(end.seconds, expected.seconds, 1e-10) << c.year << "-" << c.month << "-" << c.day;
    }
    // In the 1960s an SI second was not a UTC second: 86400 SI seconds from 1965-06-15 0h UTC end
    // 0.001296 UTC seconds short of the next 0h (eraUtctai/eraTaiutc give 86399.99870400168).
    DayAndSeconds start{};
    ASSERT_TRUE(UtcFromCalendar(1965, 6, 15, 0, 0, 0.0, &start));
    const DayAndSeconds end = AddElapsedSeconds(start, 86400.0);
    EXPECT_EQ(end.mjd, start.mjd);
    EXPECT_NEAR(end.seconds, 86399.998704002, 1e-6);
}

TEST(TimeScales, ScalesAndJulianDatesRoundTrip) {
    std::mt19937_64 random(23);
    std::uniform_int_distribution<int32_t> days(30000, 70000);  // 1941 to 2050
    for (int i = 0; i < 200000; ++i) {
        const int32_t mjd = days(random);
        const double seconds = std::uniform_real_distribution<double>(0.0, UtcDayLength(mjd))(random);
        const DayAndSeconds utc{mjd, seconds};
        const DayAndSeconds tt = TtFromTai(TaiFromUtc(utc));
        ASSERT_TRUE(tt.seconds >= 0.0 && tt.seconds < kSecondsPerDay) << mjd;
        const DayAndSeconds back = UtcFromTt(tt);
        ASSERT_EQ(back.mjd, mjd);
        ASSERT_NEAR(back.seconds, seconds, kNanosecond) << mjd;
        DayAndSeconds fromJulian{};
        ASSERT_TRUE(UtcFromJulianDate(UtcJulianDate(utc), &fromJulian));
        // A Julian date in one double resolves some 40 us; the day itself must never move.
        const double error = (fromJulian.mjd - mjd) * UtcDayLength(mjd) + (fromJulian.seconds - seconds);
        ASSERT_LT(std::fabs(error), 41e-6) << mjd << " " << seconds;
    }
    DayAndSeconds t{};
    for (double bad : {-0.5, 5373484.5, double(NAN), double(INFINITY)})
        EXPECT_FALSE(UtcFromJulianDate(bad, &t)) << bad;
    EXPECT_TRUE(UtcFromJulianDate(0.0, &t));
    EXPECT_EQ(t.mjd, -2400001);
    EXPECT_EQ(t.seconds, 43200.0);
}

TEST(TimeScales, UniformSecondsStayWithinTheDay) {
    const DayAndSeconds cases[] = {
        AddUniformSeconds(DayAndSeconds{51544, 86399.999}, 0.001),
        AddUniformSeconds(DayAndSeconds{51544, 0.0}, -1e-12),
        AddUniformSeconds(DayAndSeconds{51544, 10.0}, -86400.0 * 3 - 10.0),
        AddUniformSeconds(DayAndSeconds{51544, 0.0}, 1e30),
        AddUniformSeconds(DayAndSeconds{51544, 0.0}, -1e30),
    };
    for (const DayAndSeconds& t : cases)
        EXPECT_TRUE(t.seconds >= 0.0 && t.seconds < kSecondsPerDay) << t.seconds;
    EXPECT_EQ(cases[0].mjd, 51545);
    EXPECT_EQ(cases[0].seconds, 0.0);
    EXPECT_EQ(cases[1].mjd, 51544);  // 86400 - 1e-12 s rounds to the next 0h
    EXPECT_EQ(cases[1].seconds, 0.0);
    EXPECT_EQ(cases[2].mjd, 51541);
    EXPECT_EQ(cases[2].seconds, 0.0);
    EXPECT_EQ(cases[3].mjd, INT32_MAX);
    EXPECT_EQ(cases[4].mjd, INT32_MIN);
    // The ends of the day count stay defined through the UTC conversions too.
    EXPECT_EQ(UtcDayLength(INT32_MAX), kSecondsPerDay);
    EXPECT_EQ(UtcFromTai(cases[3]).mjd, INT32_MAX - 1);  // TAI's 0h is 23:59:23 UTC the day before
    EXPECT_EQ(UtcFromTai(cases[3]).seconds, kSecondsPerDay - 37.0);
    EXPECT_EQ(UtcFromTai(cases[4]).mjd, INT32_MIN);
}

}  // namespace
