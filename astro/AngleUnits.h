// Units of angle, written once for the whole program: degrees, radians, hours of right ascension
// or of longitude, and the sexagesimal parts of a degree.
#pragma once

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kFullCircleDegrees = 360.0;
constexpr double kDegreesPerHour = 15.0;  // of right ascension, of hour angle or of longitude
constexpr double kMinutesPerDegree = 60.0;
constexpr double kSecondsPerDegree = 3600.0;
