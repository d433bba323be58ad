// The Julian dates of instants and back (declared in TimeScales.h). Apart from TimeScales.cpp
// because only the command-line program converts them: the Windows linker keeps every function of
// an object it links, so these would otherwise sit unused in Vesparo.exe.
#include "astro/NumberText.h"
#include "obstime/TimeScales.h"

#include <cmath>
#include <cstdint>

double UtcJulianDate(DayAndSeconds utc) {
    return (kModifiedJulianDayZero + double(utc.mjd)) + utc.seconds / UtcDayLength(utc.mjd);
}

namespace {

// Julian date of 10000 January 1, 0h: the end of the range the program handles.
constexpr double kJulianDateOfYear10000 = 5373484.5;

// Splits a Julian date into its MJD day and the fraction of that day; false outside the range.
bool SplitJulianDate(double julianDate, int32_t* mjd, double* fraction) {
    if (!(julianDate >= 0.0 && julianDate < kJulianDateOfYear10000)) return false;
    const double modified = julianDate - kModifiedJulianDayZero;
    const double day = FloorToWhole(modified);
    *mjd = int32_t(day);
    *fraction = modified - day;
    return true;
}

}  // namespace

bool UtcFromJulianDate(double julianDate, DayAndSeconds* utc) {
    int32_t mjd = 0;
    double fraction = 0.0;
    if (!SplitJulianDate(julianDate, &mjd, &fraction)) return false;
    const double dayLength = UtcDayLength(mjd);
    double seconds = fraction * dayLength;
    if (seconds >= dayLength) seconds = NextTowardZero(dayLength);
    utc->mjd = mjd;
    utc->seconds = seconds;
    return true;
}
