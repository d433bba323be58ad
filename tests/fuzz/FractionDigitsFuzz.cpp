// Fuzz target: FractionDigitsToHms on any text of the fraction field (8 characters there; longer
// texts are tried too). Checks the buffer promises and the "%dh%dmn%.3fs" form when not cut.
#include "FuzzSupport.h"

#include "astro/CalendarText.h"
#include "astro/SiderealTime.h"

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
    return 0;
}
