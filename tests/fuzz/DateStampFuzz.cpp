// Fuzz target: FormatDateStamp on any four texts of the conversion dialog (cut to the lengths the
// report dialog reads), then FormatReportLine with that stamp. Checks the buffer promises.
#include "FuzzSupport.h"

#include "report/ReportLine.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // year, month, decimal-day label, Julian-day label, then object, magnitude, observer.
    const std::vector<std::string> parts = SplitFuzzInput(data, size, 7, 64);
    CGuardedBuffer stamp(kDateStampSize);
    FormatDateStamp(parts[0].c_str(), parts[1].c_str(), parts[2].c_str(), parts[3].c_str(), stamp.Data(),
                    stamp.Size());
    const size_t stampLength = stamp.Check("date stamp");
    if (std::string(stamp.Data(), stampLength).find(' ') == std::string::npos &&
        stampLength + 1 < kDateStampSize) {
        FuzzFailure("an uncut date stamp holds a space", stamp.Data());
    }
    CGuardedBuffer line(kReportLineSize);
    FormatReportLine(parts[4].c_str(), stamp.Data(), parts[5].c_str(), "Rc", parts[6].c_str(), line.Data(),
                     line.Size());
    line.Check("report line");
    return 0;
}
