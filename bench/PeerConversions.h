// The peers' side of the benchmarks: each of Vesparo's conversions done the way a program built on
// the astronomy libraries astronomers already use would do it, on the same inputs, giving the
// same text where the libraries allow it.
//
//  - ERFA (the free SOFA derivative): eraCal2jd, eraJd2cal, eraD2tf, eraGmst82;
//  - libnova: ln_get_julian_day, ln_get_date, ln_deg_to_hms, ln_get_mean_sidereal_time;
//  - the C library alone (strtod, atoi, snprintf) where no library has the operation, as for the
//    report line.
// Texts are formatted with snprintf into buffers of the sizes Vesparo's callers use. Where a
// Vesparo function reads text (a typed Julian day, fraction digits, dialog labels), its peer reads
// the same text with strtod/atoi first, so that both do the whole job.
#pragma once

#include <cstddef>
#include <cstdint>

// One calendar date with a UT time of day, as the tray icon and the dialog hand it over.
struct CalendarInstant {
    int32_t day, month, year, hour, minute, second;
};

// Julian day (with the time of day) of an instant; the decimal day through *decimalDay.
double ErfaCalendarToJulianDay(const CalendarInstant& instant, double* decimalDay);
double NovaCalendarToJulianDay(const CalendarInstant& instant, double* decimalDay);

// The tooltip "JJ=%.5f JD=%0.5f" of an instant: from its calendar date (eraCal2jd, libnova), or
// from its Julian day, as a program that keeps time as a Julian day would (eraJd2cal gives the
// day of the month and its fraction).
void ErfaTooltip(const CalendarInstant& instant, char* out, size_t size);
void NovaTooltip(const CalendarInstant& instant, char* out, size_t size);
void ErfaTooltipFromJulianDay(double julianDay, char* out, size_t size);

// The two-line calendar text "%d/%d/%d \xE0 %dh%dmn%.3fs TU\nou le %.5f/%d/%d" of a typed
// Julian day (ERFA and libnova read dates in the proleptic Gregorian calendar: the texts match
// Vesparo's from 1582 October 15 on).
void ErfaCalendarText(const char* julianDayText, char* out, size_t size);
void NovaCalendarText(const char* julianDayText, char* out, size_t size);

// "%dh%dmn%.3fs" of the day fraction whose digits follow "0.". ERFA's eraD2tf rounds the seconds
// and carries into the minutes; the C-library form truncates as Vesparo does.
void LibcFractionDigitsToHms(const char* digits, char* out, size_t size);
void ErfaFractionDigitsToHms(const char* digits, char* out, size_t size);
void NovaFractionDigitsToHms(const char* digits, char* out, size_t size);

// Local mean sidereal time text of an instant (JJ, JD) at a longitude in degrees, West positive:
// ERFA's 1982 GMST model and libnova's mean sidereal time, both to the same "%dh%dmn%.3fs" form.
void ErfaSiderealTimeText(double julianDay, double decimalDay, double longitude, char* out, size_t size);
void NovaSiderealTimeText(double julianDay, double decimalDay, double longitude, char* out, size_t size);

// Date stamp and report line with atoi/strtod and snprintf, step for step as the report's rules
// say ("%c%c", "%s%d" or "%s0%d", "%s%.3f %.3f" or "%s0%.3f %.3f", then "%s %s %s%s %s").
void LibcDateStamp(const char* yearText, const char* monthText, const char* decimalDayLabel,
                   const char* julianDayLabel, char* out, size_t size);
void LibcReportLine(const char* object, const char* dateStamp, const char* magnitude, const char* filterCode,
                    const char* observer, char* out, size_t size);
