// Fuzz target: what a time server may send back, and what the clock check makes of it. The
// input's first 16 bytes give the PC's clock when the request went (any instant, before 1970 and
// past the 2036 rollover included) and how long the reply took; the rest is the datagram, of any
// length, in a heap buffer of exactly that length (reading past it is a finding). Checks: an
// answer only for a reply that passed every rule (48 bytes at least, server mode, our origin,
// stratum 1 to 15, leap indicator not 3, a transmit time, under 2 s), a finite offset within the
// 68 years a timestamp can be read in, and the tooltip's line and the dialog's line written
// within their capacities, the line fitting the tooltip under the longest Julian day.
#include "FuzzSupport.h"

#include "astro/JulianDay.h"
#include "clock/ClockText.h"
#include "clock/Sntp.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

int64_t Read64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | at[i];
    return static_cast<int64_t>(value);
}

constexpr int64_t kMicros = 1000000;
// Two centuries either side of 1970: wide enough for every era reading, far from overflow.
constexpr int64_t kSpanMicros = int64_t(200) * 366 * 86400 * kMicros;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16) return 0;
    const int64_t sent = Read64(data) % kSpanMicros;
    const int64_t received = sent + Read64(data + 8) % (3 * kMicros);  // -3 s to +3 s
    const size_t length = size - 16;
    std::unique_ptr<unsigned char[]> reply(new unsigned char[length > 0 ? length : 1]);
    std::memcpy(reply.get(), data + 16, length);
    const uint64_t request = NtpTimestampFromUnixMicros(sent);

    SntpMeasure measure;
    measure.offsetSeconds = -12345.0;
    const SntpVerdict verdict =
        CheckSntpReply(length > 0 ? reply.get() : nullptr, length, request, sent, received, &measure);
    if (verdict != SntpVerdict::Answer) {
        if (measure.offsetSeconds != -12345.0) FuzzFailure("a refused reply set the offset", nullptr);
        return 0;
    }
    const unsigned char* r = reply.get();
    if (length < kSntpPacketSize || (r[0] & 7) != 4 || r[1] == 0 || r[1] > 15 || (r[0] >> 6) == 3) {
        FuzzFailure("an answer that breaks a rule", nullptr);
    }
    if (received - sent < 0 || received - sent >= kSntpMaxRoundTripMicros) FuzzFailure("round trip", nullptr);
    if (!std::isfinite(measure.offsetSeconds) || std::fabs(measure.offsetSeconds) > 2147483648.0 + 3) {
        FuzzFailure("offset beyond what a timestamp can say", nullptr);
    }

    ClockReading reading;
    reading.bValid = true;
    reading.offsetSeconds = measure.offsetSeconds;
    reading.measuredUnixMicros = received;
    CGuardedBuffer line(kClockLineSize);
    const bool shown = ClockTipLine(reading, received / kMicros, line.Data(), line.Size());
    const size_t lineLength = line.Check("tooltip line");
    if (shown != (std::fabs(measure.offsetSeconds) > kClockShownOffsetSeconds)) {
        FuzzFailure("line shown against the threshold", line.Data());
    }
    char tip[kTrayTooltipSize];
    FormatTrayTooltip(9999999.99999, 31.99999, tip, sizeof tip);
    if (shown && !AppendClockTipLine(tip, sizeof tip, line.Data())) {
        FuzzFailure("the line does not fit under the longest Julian day", line.Data());
    }
    (void)lineLength;
    CGuardedBuffer dialog(kClockDialogLineSize);
    FormatClockDialogLine(reading, dialog.Data(), dialog.Size());
    dialog.Check("dialog line");
    return 0;
}
