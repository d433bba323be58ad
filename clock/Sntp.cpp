/*
 * Encodes and reads the 48-byte SNTP packet and computes the offset from one exchange.
 * BuildSntpRequest stamps the request with NtpTimestampFromUnixMicros of the moment of sending.
 * CheckSntpReply then matches the reply's origin field against that same stamp and rejects, in a
 * fixed order, what cannot be an answer. It then reads the server's two times with
 * UnixMicrosFromNtpTimestamp around the moment of receipt. Timestamps go on the wire big-endian
 * through WriteTimestamp and come off it through ReadTimestamp.
 */
#include "clock/Sntp.h"

#include <cstring>

#include "astro/CivilCalendar.h"
#include "astro/TimeUnits.h"

namespace {

constexpr uint64_t kFractionUnitsPerSecond = uint64_t(1) << 32;

// Header fields (RFC 4330, section 4): first byte LI (2 bits), VN (3 bits), mode (3 bits).
constexpr unsigned char kClientVersion4 = (4 << 3) | 3;  // LI 0, version 4, mode 3 (client)
constexpr int kModeServer = 4;
constexpr int kLeapUnsynchronised = 3;
constexpr int kStratumKissOfDeath = 0;
constexpr int kStratumHighest = 15;
// Byte offsets of the stratum and of the four timestamps.
constexpr size_t kStratumAt = 1;
constexpr size_t kOriginAt = 24;
constexpr size_t kReceiveAt = 32;
constexpr size_t kTransmitAt = 40;

// Big-endian: the first byte lands in the top 8 bits.
uint64_t ReadTimestamp(const unsigned char* at) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | at[i];
    return value;
}

// Filling from the last byte back puts the most significant byte first on the wire.
void WriteTimestamp(uint64_t value, unsigned char* at) {
    for (int i = 7; i >= 0; --i) {
        at[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

}  // namespace

uint64_t NtpTimestampFromUnixMicros(int64_t unixMicros) {
    const int64_t unixSeconds = FloorDivide(unixMicros, kMicrosPerSecond);
    const int64_t micros = unixMicros - unixSeconds * kMicrosPerSecond;  // 0 to 999,999
    // The 32-bit cast keeps the seconds modulo 2^32: Unix 0 gives 2208988800, and counting starts
    // again from 0 at the 2036 rollover.
    const uint32_t seconds = static_cast<uint32_t>(static_cast<uint64_t>(unixSeconds + kNtpToUnixSeconds));
    // micros is below 10^6, so the shifted value stays under 2^52; 500,000 µs gives 0x80000000,
    // half a second.
    const uint64_t fraction = (static_cast<uint64_t>(micros) << 32) / kMicrosPerSecond;
    return (static_cast<uint64_t>(seconds) << 32) | fraction;
}

int64_t UnixMicrosFromNtpTimestamp(uint64_t timestamp, int64_t pivotUnixMicros) {
    // The pivot's own seconds since 1900, and the era whose reading of the field lies nearest:
    // the signed 32-bit difference of the two fields is the distance, whichever era each is in.
    const int64_t pivotNtpSeconds = FloorDivide(pivotUnixMicros, kMicrosPerSecond) + kNtpToUnixSeconds;
    const uint32_t field = static_cast<uint32_t>(timestamp >> 32);
    // Example: a pivot one second into era 1 (field 1) and a field of 0xFFFFFFFF give ahead = -2,
    // two seconds before the pivot, in era 0.
    const int32_t ahead = static_cast<int32_t>(field - static_cast<uint32_t>(pivotNtpSeconds));
    const int64_t ntpSeconds = pivotNtpSeconds + ahead;
    const uint64_t fraction = timestamp & 0xFFFFFFFFu;
    // Adding half a unit before the shift rounds to the nearest microsecond: 0x80000000 gives
    // exactly 500,000. The product stays below 2^52.
    const int64_t micros =
        static_cast<int64_t>((fraction * kMicrosPerSecond + kFractionUnitsPerSecond / 2) >> 32);
    return (ntpSeconds - kNtpToUnixSeconds) * kMicrosPerSecond + micros;
}

void BuildSntpRequest(uint64_t transmitTimestamp, unsigned char* out) {
    std::memset(out, 0, kSntpPacketSize);
    out[0] = kClientVersion4;
    WriteTimestamp(transmitTimestamp, out + kTransmitAt);
}

SntpVerdict CheckSntpReply(const unsigned char* reply, size_t length, uint64_t requestTimestamp,
                           int64_t sentUnixMicros, int64_t receivedUnixMicros, SntpMeasure* out) {
    if (reply == nullptr || length < kSntpPacketSize) return SntpVerdict::TooShort;
    // Leap is the top two bits of the first byte; mode is the bottom three.
    const int leap = reply[0] >> 6;
    const int mode = reply[0] & 7;
    const int stratum = reply[kStratumAt];
    if (mode != kModeServer) return SntpVerdict::NotServerMode;
    // The origin is tested before the stratum, so a kiss-o'-death counts only when it answers our
    // own request.
    if (ReadTimestamp(reply + kOriginAt) != requestTimestamp) return SntpVerdict::NotOurRequest;
    if (stratum == kStratumKissOfDeath) return SntpVerdict::KissOfDeath;
    if (stratum > kStratumHighest) return SntpVerdict::BadStratum;
    if (leap == kLeapUnsynchronised) return SntpVerdict::Unsynchronised;
    const uint64_t transmit = ReadTimestamp(reply + kTransmitAt);
    if (transmit == 0) return SntpVerdict::NoTransmitTime;
    const int64_t exchange = receivedUnixMicros - sentUnixMicros;
    // A clock set back during the exchange makes this negative. Both ends are refused before
    // anything is computed from it.
    if (exchange < 0 || exchange >= kSntpMaxRoundTripMicros) return SntpVerdict::RoundTripTooLong;

    // Both server times are read in the era nearest the reply's arrival, so a rollover between the
    // server's clock and ours reads right.
    const int64_t t2 = UnixMicrosFromNtpTimestamp(ReadTimestamp(reply + kReceiveAt), receivedUnixMicros);
    const int64_t t3 = UnixMicrosFromNtpTimestamp(transmit, receivedUnixMicros);
    if (out != nullptr) {
        // Both sums are of differences within 68 years: no overflow in 64 bits.
        const int64_t twiceOffset = (t2 - sentUnixMicros) + (t3 - receivedUnixMicros);
        const int64_t roundTrip = exchange - (t3 - t2);
        out->offsetSeconds = static_cast<double>(twiceOffset) / (2.0 * kMicrosPerSecond);
        out->roundTripSeconds = static_cast<double>(roundTrip) / kMicrosPerSecond;
    }
    return SntpVerdict::Answer;
}
