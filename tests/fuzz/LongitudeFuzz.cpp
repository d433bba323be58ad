// Fuzz target: LongitudeFromDms on any three field texts and either box. Checks that the result
// is a finite number within what three saturated 32-bit parts can give, and that the sidereal
// time of it never shows 60s, 60mn or 24h.
#include "FuzzSupport.h"

#include "astro/SiderealTime.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool east = size > 0 && (data[0] & 1) != 0;
    const std::vector<std::string> parts = SplitFuzzInput(data, size, 3, 64);
    const double longitude = LongitudeFromDms(parts[0].c_str(), parts[1].c_str(), parts[2].c_str(), east);
    const double bound = 2147483648.0 * (1.0 + 1.0 / 60 + 1.0 / 3600);
    if (!std::isfinite(longitude) || std::fabs(longitude) > bound) {
        FuzzFailure("longitude must be finite and bounded", parts[0].c_str());
    }
    // The sidereal time of any such longitude must still be a bounded text.
    CGuardedBuffer out(kSiderealTimeTextSize);
    LocalSiderealTimeText(2451545.0, 1.5, longitude, out.Data(), out.Size());
    const size_t length = out.Check("sidereal time text");
    CheckNoFullUnitShown(std::string(out.Data(), length), true);
    return 0;
}
