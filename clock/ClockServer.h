// Which time server the clock check asks, and whether it asks at all: the texts that say so,
// read.
//
// The server is the one Windows itself is set to use (the Windows Time service's NtpServer
// value: names separated by spaces, each maybe followed by ",0x9"-style flags), unless "./info.ini"
// names another in its section [HORLOGE], key Serveur ("host" or "host:port"); key Verification=0
// switches the check off. A host written as four decimal numbers is an IPv4 address and needs no
// name resolution.
#pragma once

#include <cstddef>
#include <cstdint>

// The settings file's section and keys of the clock check (code page 1252).
constexpr char kClockSection[] = "HORLOGE";
constexpr char kClockServerKey[] = "Serveur";
constexpr char kClockEnabledKey[] = "Verification";
// The server asked when neither the settings file nor Windows names one.
constexpr char kDefaultClockServer[] = "time.windows.com";
// Capacity of a host name (bytes, terminating NUL included): a DNS name has at most 253
// characters.
constexpr size_t kClockHostSize = 256;
// Capacity of the texts read for the server (settings key, registry value).
constexpr size_t kClockServerTextSize = 512;

// ParseClockServer: a server setting read.
//   Given: text, "host" or "host:port", blanks around it ignored; host, a buffer of hostSize
//   bytes (kClockHostSize); port, receives the port (kSntpPort when none is written).
//   Returns: true with host and *port set; false (host empty, *port untouched) for an empty text,
//   a host too long for the buffer, a host with blanks inside, or a port that is not 1 to 65535
//   written in decimal digits alone.
bool ParseClockServer(const char* text, char* host, size_t hostSize, uint16_t* port);

// FirstNtpServerName: the first server of a Windows Time NtpServer value.
//   Given: value, e.g. "time.windows.com,0x9 pool.ntp.org,0x1"; host, a buffer of hostSize bytes.
//   Returns: true with the first name, its flags (from the comma on) dropped; false (host empty)
//   when the value names none or the name does not fit.
bool FirstNtpServerName(const char* value, char* host, size_t hostSize);

// ParseIPv4: a dotted-quad IPv4 address.
//   Given: text, exactly four decimal numbers 0 to 255 separated by dots, nothing else;
//   address, receives the address in host order (127.0.0.1 is 0x7F000001).
//   Returns: whether the text is such an address.
bool ParseIPv4(const char* text, uint32_t* address);

// ClockCheckEnabled: whether a Verification value leaves the check on.
//   Given: value as read (the empty text when the key is missing).
//   Returns: false when the value reads as the number 0 by the program's atoi rules ("0",
//   "non", " 0 "), true when it is empty or any other number.
bool ClockCheckEnabled(const char* value);
