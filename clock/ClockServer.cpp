/*
 * Reads the texts that name the clock check's server and say whether the check runs: a
 * "host[:port]" setting, the first name of a Windows Time server list, a dotted-quad address, and
 * an on/off value. They share the blank and digit readers below. The two functions that fill a
 * host buffer empty it first, so a caller that ignores a false return still holds the empty text.
 */
#include "clock/ClockServer.h"

#include <cstring>

#include "astro/AsciiDigits.h"
#include "astro/NumberText.h"
#include "clock/Sntp.h"

namespace {

constexpr uint32_t kLargestPort = 65535;
constexpr uint32_t kLargestOctet = 255;
constexpr int kOctets = 4;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Copies the count bytes at text into out when they fit with their NUL.
bool CopyName(const char* text, size_t count, char* out, size_t size) {
    // An empty name is refused like one too long: a 4-byte name in a 4-byte buffer fails, since 4
    // + 1 > 4.
    if (count == 0 || count + 1 > size) return false;
    std::memcpy(out, text, count);
    out[count] = '\0';
    return true;
}

// Reads 1 to maxDigits decimal digits at text into *value; the number of bytes read, 0 when none.
size_t ReadDigits(const char* text, size_t maxDigits, uint32_t* value) {
    // No caller here asks for more than five digits, so v stays below 100000 and cannot overflow.
    size_t n = 0;
    uint32_t v = 0;
    while (n < maxDigits && IsAsciiDigit(text[n])) v = v * 10 + static_cast<uint32_t>(text[n++] - '0');
    *value = v;
    return n;
}

}  // namespace

bool ParseClockServer(const char* text, char* host, size_t hostSize, uint16_t* port) {
    if (host != nullptr && hostSize > 0) host[0] = '\0';
    if (text == nullptr || host == nullptr || port == nullptr) return false;
    while (IsBlank(*text)) ++text;
    size_t length = std::strlen(text);
    while (length > 0 && IsBlank(text[length - 1])) --length;

    size_t hostLength = length;
    uint32_t portValue = kSntpPort;
    // The first colon splits host from port: in "host:1:2" the port text "1:2" yields one digit of
    // three, which the count test refuses.
    const char* colon = static_cast<const char*>(std::memchr(text, ':', length));
    if (colon != nullptr) {
        hostLength = static_cast<size_t>(colon - text);
        const size_t portLength = length - hostLength - 1;
        // Five digits at most, all of them digits, 1 to 65535 ("host:", "host:0", "host:1:2" refused).
        if (portLength == 0 || portLength > 5) return false;
        if (ReadDigits(colon + 1, portLength, &portValue) != portLength) return false;
        if (portValue == 0 || portValue > kLargestPort) return false;
    }
    // Outer blanks were trimmed above, so a blank still inside, as in "my host", refuses the whole
    // text.
    for (size_t i = 0; i < hostLength; ++i) {
        if (IsBlank(text[i])) return false;
    }
    if (!CopyName(text, hostLength, host, hostSize)) return false;
    *port = static_cast<uint16_t>(portValue);
    return true;
}

bool FirstNtpServerName(const char* value, char* host, size_t hostSize) {
    if (host != nullptr && hostSize > 0) host[0] = '\0';
    if (value == nullptr || host == nullptr) return false;
    while (IsBlank(*value)) ++value;
    // The name ends at the first blank, comma or NUL: "time.windows.com,0x9 pool.ntp.org" gives 16
    // bytes.
    size_t length = 0;
    while (value[length] != '\0' && !IsBlank(value[length]) && value[length] != ',') ++length;
    return CopyName(value, length, host, hostSize);
}

bool ParseIPv4(const char* text, uint32_t* address) {
    if (text == nullptr || address == nullptr) return false;
    uint32_t result = 0;
    for (int i = 0; i < kOctets; ++i) {
        uint32_t octet = 0;
        // Leading zeros are taken ("010" reads 10); in "1000.0.0.1" the read stops after "100" and
        // the dot test fails.
        const size_t digits = ReadDigits(text, 3, &octet);
        if (digits == 0 || octet > kLargestOctet) return false;
        text += digits;
        result = (result << 8) | octet;
        if (i < kOctets - 1) {
            if (*text != '.') return false;
            ++text;
        }
    }
    if (*text != '\0') return false;
    *address = result;
    return true;
}

bool ClockCheckEnabled(const char* value) {
    if (value == nullptr) return true;
    const char* p = value;
    while (IsBlank(*p)) ++p;
    if (*p == '\0') return true;
    // The trim above only tells a blank-only text, which keeps the check on; ReadInteger gets the
    // value as it was read.
    return ReadInteger(value) != 0;
}
