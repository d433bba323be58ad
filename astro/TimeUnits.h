// Units of time, written once for the whole program.
//
// Whole numbers, so that they serve the integer arithmetic of clocks and texts (a remainder of
// seconds, a count of microseconds) as they are; in floating-point arithmetic they become the
// same exact doubles. Divide a whole number by one of them only where a whole quotient is meant.
#pragma once

#include <cstdint>

constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kMinutesPerHour = 60;
constexpr int64_t kHoursPerDay = 24;  // a solar day's
constexpr int64_t kSecondsPerHour = kSecondsPerMinute * kMinutesPerHour;
constexpr int64_t kMinutesPerDay = kMinutesPerHour * kHoursPerDay;
constexpr int64_t kSecondsPerDay = kSecondsPerHour * kHoursPerDay;  // a day of 86,400 SI seconds
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr int64_t kMicrosPerSecond = 1000000;
