// Fuzz target: JulianDayToCalendarText on any typed text. Checks that the dialog's buffer gets
// the two-line text within its capacity, and that a smaller buffer gets a cut prefix of it.
#include "FuzzSupport.h"

#include "astro/CalendarText.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses the size of a second, smaller buffer.
    const size_t smallSize = size > 0 ? data[0] % 64 : 0;
    const std::string input = SplitFuzzInput(data, size, 1, 4096)[0];

    CGuardedBuffer full(kCalendarTextSize);
    JulianDayToCalendarText(input.c_str(), full.Data(), full.Size());
    const size_t length = full.Check("calendar text");
    const std::string text(full.Data(), length);
    if (text.find('\n') == std::string::npos || text.find('\n') != text.rfind('\n')) {
        FuzzFailure("calendar text must have exactly two lines", text.c_str());
    }
    if (length + 1 == kCalendarTextSize) FuzzFailure("calendar text filled the dialog's buffer", text.c_str());

    CGuardedBuffer cut(smallSize);
    JulianDayToCalendarText(input.c_str(), cut.Data(), cut.Size());
    const size_t cutLength = cut.Check("cut calendar text");
    if (smallSize > 0 && std::string(cut.Data(), cutLength) != text.substr(0, smallSize - 1)) {
        FuzzFailure("a smaller buffer must get a prefix of the text", cut.Data());
    }
    return 0;
}
