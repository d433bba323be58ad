// Fuzz target: FractionDigitsToHms on any text of the fraction field (8 characters there; longer
// texts are tried too). Checks the buffer promises, the "%dh%dmn%.3fs" form when not cut, and that
// rounding never shows 60s, 60mn or, for a fraction of a day, 24h.
#include "FuzzSupport.h"

#include "astro/CalendarText.h"
#include "astro/SiderealTime.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = SplitFuzzInput(data, size, 1, 1024)[0];
    CGuardedBuffer out(kHmsTextSize);
    FractionDigitsToHms(input.c_str(), out.Data(), out.Size());
    const size_t length = out.Check("fraction hours text");
    const std::string text(out.Data(), length);
    if (length + 1 < kHmsTextSize) {
        const size_t h = text.find('h'), mn = text.find("mn", h == std::string::npos ? 0 : h);
        if (h == 0 || h == std::string::npos || mn == std::string::npos || text.back() != 's') {
            FuzzFailure("hours text must read <h>h<m>mn<s>s", text.c_str());
        }
    }
    // Digits alone are a fraction of a day: a time of day, which never reads 24h. Other texts
    // may count hours past a day; while the hours are not saturated, rounding must still never
    // show 60 seconds or 60 minutes.
    const bool digitsOnly = input.find_first_not_of("0123456789") == std::string::npos;
    const long long hours = std::strtoll(text.c_str(), nullptr, 10);
    if (digitsOnly || (hours > INT32_MIN && hours < INT32_MAX)) CheckNoFullUnitShown(text, digitsOnly);
    return 0;
}
