// The text of a Julian date's parts (declared in ObservationTimes.h). Apart from
// ObservationTimes.cpp because only the command-line program writes dates with all nine
// decimals: the Windows linker keeps every function of an object it links, so Vesparo.exe would
// otherwise carry this unused.
#include "astro/BoundedText.h"
#include "obstime/ObservationTimes.h"

void FormatJulianDateParts(JulianDateParts parts, char* out, size_t size) {
    CBoundedText text(out, size);
    text.AppendInt(parts.whole);
    text.AppendChar('.');
    text.AppendInt(parts.billionths, kJulianDatePartsDecimals);
}
