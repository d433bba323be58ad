// The SNTP request, the reading of NTP timestamps (on both sides of the 2036 rollover), and the
// checks and arithmetic of a reply. Tolerance: exact in microseconds; offsets and round trips
// are exact sums of microseconds, compared to a microsecond.
#include "clock/Sntp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int64_t kMicros = 1000000;
// 2000-01-01 00:00:00 UTC: Unix 946684800 s, NTP 3155673600 s.
constexpr int64_t kY2000 = 946684800 * kMicros;
// The end of NTP era 0: 2036-02-07 06:28:16 UTC.
constexpr int64_t kEra1Start = int64_t(2085978496) * kMicros;
// 2026-12-17 13:00:00 UTC, the PC's clock in most cases below.
constexpr int64_t kNow = int64_t(1797512400) * kMicros;

// The defaults describe a good reply: no leap warning, version 4, server mode and stratum 2.
struct Reply {
    int leap = 0, version = 4, mode = 4, stratum = 2;
    uint64_t origin = 0, receive = 0, transmit = 0;
};

void Put(uint64_t value, unsigned char* at) {
    for (int i = 7; i >= 0; --i, value >>= 8) at[i] = static_cast<unsigned char>(value);
}

// Packs leap, version and mode into byte 0 in fields of 2, 3 and 3 bits, puts the stratum in byte
// 1 and the timestamps at bytes 24, 32 and 40, and leaves every other byte zero.
void Encode(const Reply& r, unsigned char* out) {
    std::memset(out, 0, kSntpPacketSize);
    out[0] = static_cast<unsigned char>((r.leap << 6) | (r.version << 3) | r.mode);
    out[1] = static_cast<unsigned char>(r.stratum);
    Put(r.origin, out + 24);
    Put(r.receive, out + 32);
    Put(r.transmit, out + 40);
}

// A timestamp holds seconds since 1900 in its high 32 bits and a binary fraction of a second in
// its low 32. Unix 0 is NTP second 2208988800. A time before 1970, such as -0.5 s, becomes the
// previous second plus one half. At kEra1Start the seconds pass 2^32 - 1 and wrap to 0.
TEST(NtpTimestamp, FromUnixMicros) {
    struct Case {
        int64_t unixMicros;
        uint64_t timestamp;
    } cases[] = {
        {kY2000, uint64_t(3155673600) << 32},
        {kY2000 + 500000, (uint64_t(3155673600) << 32) | 0x80000000u},
        {kY2000 + 1, (uint64_t(3155673600) << 32) | 4294u},  // 2^32 / 10^6 = 4294.97, rounded down
        {0, uint64_t(2208988800) << 32},
        {-kMicros / 2, (uint64_t(2208988799) << 32) | 0x80000000u},  // before 1970
        {kEra1Start, 0},                                             // the rollover: seconds wrap to 0
        {kEra1Start - kMicros / 4,
         (uint64_t(0xFFFFFFFF) << 32) | 0xC0000000u},  // 0.75 s into its last second
    };
    for (const Case& c : cases)
        EXPECT_EQ(NtpTimestampFromUnixMicros(c.unixMicros), c.timestamp) << c.unixMicros;
}

// The 32-bit seconds repeat every 2^32 s, so the reader chooses the era that puts the result
// nearest the pivot. Second 0 read one second before the rollover gives the rollover itself.
// Second 126230400 read in 2026 lands in era 1, at 126230400 + 4294967296 - 2208988800 =
// 2212208896 Unix seconds.
TEST(NtpTimestamp, ReadInTheEraNearestThePivot) {
    struct Case {
        const char* what;
        uint64_t timestamp;
        int64_t pivot;
        int64_t expected;
    } cases[] = {
        {"2000 read in 2026", uint64_t(3155673600) << 32, kNow, kY2000},
        {"half a second", (uint64_t(3155673600) << 32) | 0x80000000u, kY2000, kY2000 + 500000},
        {"seconds 0 just before the rollover", 0, kEra1Start - kMicros, kEra1Start},
        {"last second of era 0 just after it", uint64_t(0xFFFFFFFF) << 32, kEra1Start + 5 * kMicros,
         kEra1Start - kMicros},
        {"era 1, 2040", uint64_t(126230400) << 32, kNow, int64_t(2212208896) * kMicros},
        {"1970 read in 1970", uint64_t(2208988800) << 32, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnixMicrosFromNtpTimestamp(c.timestamp, c.pivot), c.expected) << c.what;
}

// Writing truncates to whole units, so 1 µs is stored as 4294 units and read back as 0.99998 µs.
// Getting t back exactly therefore needs the reader to round to the nearest microsecond. The pivot
// is an hour away from t so that the era is still chosen correctly.
TEST(NtpTimestamp, RoundTripsToTheMicrosecondAcrossTheRollover) {
    for (int64_t t : {kY2000 + 123456, kNow + 999999, kEra1Start - 1, kEra1Start, kEra1Start + 1,
                      int64_t(4102444800) * kMicros + 654321 /* 2100 */}) {
        EXPECT_EQ(UnixMicrosFromNtpTimestamp(NtpTimestampFromUnixMicros(t), t + 3600 * kMicros), t) << t;
    }
}

// 0<<6 | 4<<3 | 3 = 0x23. Filling the packet with 0xAA first shows that bytes 1 to 39 are cleared.
// The transmit time is stored most significant byte first.
TEST(SntpRequest, IsVersion4ClientModeWithOurTransmitTime) {
    unsigned char packet[kSntpPacketSize];
    std::memset(packet, 0xAA, sizeof packet);
    BuildSntpRequest(0x0102030405060708u, packet);
    EXPECT_EQ(packet[0], 0x23);  // LI 0, VN 4, mode 3
    for (size_t i = 1; i < 40; ++i) EXPECT_EQ(packet[i], 0) << "byte " << i;
    const unsigned char transmit[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(packet + 40, transmit, 8), 0);
}

// One exchange: sent at kNow, the server's clock `ahead` seconds ahead of the PC's, 10 ms out,
// 1 ms at the server, 10 ms back.
struct Exchange {
    uint64_t sentStamp;
    int64_t sent, received;
    Reply reply;
};

// With T1 = sent, T2 = sent + 10 ms + a, T3 = sent + 11 ms + a and T4 = sent + 21 ms, the offset
// ((T2 - T1) + (T3 - T4)) / 2 comes out to exactly a. The round trip (T4 - T1) - (T3 - T2) = 21 -
// 1 = 20 ms. The offset a is truncated to whole microseconds.
Exchange ExchangeWithServerAhead(double aheadSeconds, int64_t sent = kNow) {
    const int64_t ahead = static_cast<int64_t>(aheadSeconds * kMicros);
    Exchange e;
    e.sent = sent;
    e.sentStamp = NtpTimestampFromUnixMicros(sent);
    e.received = sent + 21000;
    e.reply.origin = e.sentStamp;
    e.reply.receive = NtpTimestampFromUnixMicros(sent + 10000 + ahead);
    e.reply.transmit = NtpTimestampFromUnixMicros(sent + 11000 + ahead);
    return e;
}

SntpVerdict Check(const Exchange& e, SntpMeasure* measure = nullptr, size_t length = kSntpPacketSize) {
    // Four spare bytes let a length beyond kSntpPacketSize be passed without reading past the
    // buffer.
    unsigned char packet[kSntpPacketSize + 4] = {};
    Encode(e.reply, packet);
    return CheckSntpReply(packet, length, e.sentStamp, e.sent, e.received, measure);
}

// In the last two cases the PC and the server stand on opposite sides of the rollover. For
// example, at one second before it, a server 2.5 s ahead stamps era 1 seconds while the origin is
// in era 0. The offset must still come out as 2.5 s.
TEST(SntpReply, OffsetAndRoundTripEitherWay) {
    struct Case {
        double ahead;
        int64_t sent;
    } cases[] = {{4.2, kNow},
                 {-4.2, kNow},
                 {0.3, kNow},
                 {-192.0, kNow},
                 {93600.0, kNow},
                 // both clocks past the 2036 rollover, and the server just across it from the PC
                 {4.2, kEra1Start + 3600 * kMicros},
                 {2.5, kEra1Start - kMicros},
                 {-2.5, kEra1Start + kMicros}};
    for (const Case& c : cases) {
        SntpMeasure measure;
        ASSERT_EQ(Check(ExchangeWithServerAhead(c.ahead, c.sent), &measure), SntpVerdict::Answer) << c.ahead;
        EXPECT_NEAR(measure.offsetSeconds, c.ahead, 1e-6) << c.ahead << " at " << c.sent;
        EXPECT_NEAR(measure.roundTripSeconds, 0.020, 1e-6) << c.ahead;
    }
}

// Each case spoils one field of an otherwise good exchange and expects its own verdict. Stratum 0
// with leap 3 gives KissOfDeath rather than Unsynchronised, so stratum is judged before the leap
// indicator. measure starts at 99 to show that a refusal writes nothing into it.
TEST(SntpReply, RefusedForEachRuleInTurn) {
    struct Case {
        const char* what;
        void (*spoil)(Exchange&);
        SntpVerdict verdict;
    } cases[] = {
        {"client mode (our request sent back)", [](Exchange& e) { e.reply.mode = 3; },
         SntpVerdict::NotServerMode},
        {"broadcast mode", [](Exchange& e) { e.reply.mode = 5; }, SntpVerdict::NotServerMode},
        {"wrong origin", [](Exchange& e) { e.reply.origin ^= 1; }, SntpVerdict::NotOurRequest},
        {"origin zero", [](Exchange& e) { e.reply.origin = 0; }, SntpVerdict::NotOurRequest},
        {"kiss-o'-death", [](Exchange& e) { e.reply.stratum = 0; }, SntpVerdict::KissOfDeath},
        {"kiss-o'-death with leap 3, as sent",
         [](Exchange& e) {
             e.reply.stratum = 0;
             e.reply.leap = 3;
         },
         SntpVerdict::KissOfDeath},
        {"stratum 16", [](Exchange& e) { e.reply.stratum = 16; }, SntpVerdict::BadStratum},
        {"stratum 255", [](Exchange& e) { e.reply.stratum = 255; }, SntpVerdict::BadStratum},
        {"not synchronised", [](Exchange& e) { e.reply.leap = 3; }, SntpVerdict::Unsynchronised},
        {"no transmit time", [](Exchange& e) { e.reply.transmit = 0; }, SntpVerdict::NoTransmitTime},
        {"2 s round trip", [](Exchange& e) { e.received = e.sent + kSntpMaxRoundTripMicros; },
         SntpVerdict::RoundTripTooLong},
        {"received before sent (clock set back)", [](Exchange& e) { e.received = e.sent - 1; },
         SntpVerdict::RoundTripTooLong},
    };
    for (const Case& c : cases) {
        Exchange e = ExchangeWithServerAhead(4.2);
        c.spoil(e);
        SntpMeasure measure;
        measure.offsetSeconds = 99.0;
        EXPECT_EQ(Check(e, &measure), c.verdict) << c.what;
        EXPECT_EQ(measure.offsetSeconds, 99.0) << c.what << ": a refused reply sets nothing";
    }
}

// Strata 1 to 15, an announced leap second and a version 3 reply are all accepted. The server
// holds the request 1 ms here, yet a local elapsed time of exactly kSntpMaxRoundTripMicros is
// refused while one microsecond less is accepted. So the limit applies to received minus sent, and
// it is exclusive.
TEST(SntpReply, AcceptedAtItsLimits) {
    struct Case {
        const char* what;
        void (*adjust)(Exchange&);
    } cases[] = {
        {"stratum 1", [](Exchange& e) { e.reply.stratum = 1; }},
        {"stratum 15", [](Exchange& e) { e.reply.stratum = 15; }},
        {"leap second announced", [](Exchange& e) { e.reply.leap = 1; }},
        {"version 3 reply", [](Exchange& e) { e.reply.version = 3; }},
        {"just under 2 s", [](Exchange& e) { e.received = e.sent + kSntpMaxRoundTripMicros - 1; }},
    };
    for (const Case& c : cases) {
        Exchange e = ExchangeWithServerAhead(4.2);
        c.adjust(e);
        EXPECT_EQ(Check(e), SntpVerdict::Answer) << c.what;
    }
}

// Any length under kSntpPacketSize, including zero, and a null packet all give TooShort, checked
// before any field is read.
TEST(SntpReply, ShortDatagramsAreRefused) {
    const Exchange e = ExchangeWithServerAhead(4.2);
    EXPECT_EQ(Check(e, nullptr, kSntpPacketSize - 1), SntpVerdict::TooShort);
    EXPECT_EQ(Check(e, nullptr, 0), SntpVerdict::TooShort);
    EXPECT_EQ(CheckSntpReply(nullptr, kSntpPacketSize, e.sentStamp, e.sent, e.received, nullptr),
              SntpVerdict::TooShort);
    EXPECT_EQ(Check(e, nullptr, kSntpPacketSize + 4), SntpVerdict::Answer) << "extension fields are ignored";
}

}  // namespace
