// The simple network time protocol, as the clock check speaks it: one 48-byte request in client
// mode, one reply from the time server, and from the four times of the exchange the offset of
// the PC's clock against the server's.
//
// The check never sets the clock: it only measures it, so that the program can tell the observer
// whose Julian days come from a clock that is off. Everything here is pure arithmetic on bytes
// and times; sending, receiving and the clock itself are the caller's.
//
// Times are counted in microseconds since 1970 January 1, 0h UTC (leap seconds not counted, as
// the system clock counts them): "Unix microseconds". On the wire a time is an NTP timestamp,
// 32 bits of seconds since 1900 January 1, 0h UTC and 32 bits of fraction. The seconds field
// wraps on 2036 February 7 (the end of NTP era 0); a timestamp is read in the era that puts it
// nearest the PC's own clock, so times on either side of the rollover read right as long as the
// two clocks agree within 68 years.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of a request and of the shortest reply taken (the header without extensions).
constexpr size_t kSntpPacketSize = 48;
// The port time servers listen on.
constexpr uint16_t kSntpPort = 123;
// A reply whose exchange took this long or longer, by the PC's clock, counts as no answer: its
// times say too little about the moment it was sent (microseconds).
constexpr int64_t kSntpMaxRoundTripMicros = 2000000;
// Seconds from 1900 January 1 (NTP's origin) to 1970 January 1 (the Unix origin).
constexpr int64_t kNtpToUnixSeconds = 2208988800;

// NtpTimestampFromUnixMicros: the NTP timestamp of an instant.
//   Given: unixMicros, an instant in Unix microseconds.
//   Returns: seconds since 1900 modulo 2^32 in the high half, the fraction of the second (units
//   of 2^-32 s, rounded down) in the low half.
uint64_t NtpTimestampFromUnixMicros(int64_t unixMicros);

// UnixMicrosFromNtpTimestamp: the instant an NTP timestamp names, in the era nearest a pivot.
//   Given: timestamp, as on the wire (host order); pivotUnixMicros, an instant the timestamp is
//   known to lie within 68 years of (the PC's clock).
//   Returns: the instant in Unix microseconds, the fraction rounded to the nearest microsecond.
//   Notes:
//   1. Era 0 ends at 2036-02-07 06:28:16 UTC; with a pivot near then, a seconds field of 0
//      reads as that instant and one of 2^32 - 1 as the second before it.
int64_t UnixMicrosFromNtpTimestamp(uint64_t timestamp, int64_t pivotUnixMicros);

// BuildSntpRequest: the request the check sends.
//   Given: transmitTimestamp, the NTP timestamp of the moment of sending (our clock); out, a
//   buffer of kSntpPacketSize bytes.
//   Writes: leap indicator 0, version 4, mode 3 (client) in the first byte; the transmit
//   timestamp in the last 8 bytes (network order); zero everywhere else. A server echoes the
//   transmit timestamp as its reply's origin timestamp, which is how a reply is known to answer
//   this request.
void BuildSntpRequest(uint64_t transmitTimestamp, unsigned char* out);

// What a received datagram is to the check.
enum class SntpVerdict {
    Answer,            // a reply to take: its offset and round trip are set
    KissOfDeath,       // stratum 0: the server asks to be left alone; no answer, and wait longer
    TooShort,          // fewer than kSntpPacketSize bytes
    NotServerMode,     // mode other than 4 (a client's request sent back, a broadcast...)
    NotOurRequest,     // origin timestamp other than our transmit timestamp
    BadStratum,        // stratum above 15
    Unsynchronised,    // leap indicator 3: the server's own clock is not synchronised
    NoTransmitTime,    // transmit timestamp 0
    RoundTripTooLong,  // the exchange took kSntpMaxRoundTripMicros or more, or went backwards
};

// What an answer tells.
struct SntpMeasure {
    // The server's time minus the PC's, in seconds: positive when the PC's clock is behind.
    double offsetSeconds = 0.0;
    // The time spent on the network, in seconds: the exchange's time on the PC's clock less the
    // time the server held the request.
    double roundTripSeconds = 0.0;
};

// CheckSntpReply: whether a datagram from the server asked answers our request, and what it
// tells.
//   Given: reply and its length in bytes; requestTimestamp, the transmit timestamp of our request
//   (T1 as sent); sentUnixMicros, the same moment at full precision; receivedUnixMicros, the
//   moment the reply came (T4), both on the PC's clock; out, set for an answer only (may be
//   null).
//   Returns: the verdict, checked in this order: length, server mode, origin, stratum 0 (a
//   kiss-o'-death is recognised before the leap indicator, which such replies set to 3), stratum
//   above 15, leap indicator 3, transmit timestamp 0, the exchange's duration T4 - T1 (0 to
//   just under 2 s).
//   Notes:
//   1. offset = ((T2 - T1) + (T3 - T4)) / 2 and round trip = (T4 - T1) - (T3 - T2), with T2 the
//      server's receive time and T3 its transmit time, each read in the era nearest T4.
//   2. That the datagram comes from the address and port asked is the caller's check, before
//      this one.
SntpVerdict CheckSntpReply(const unsigned char* reply, size_t length, uint64_t requestTimestamp,
                           int64_t sentUnixMicros, int64_t receivedUnixMicros, SntpMeasure* out);
