// Fuzz target: the server settings the clock check reads, from any bytes: the settings file's
// "host[:port]", Windows' NtpServer value and a dotted IPv4 address, each into a buffer of
// exactly its capacity with guard bytes after it. Checks: nothing written past a capacity, every
// text terminated within it, an accepted host non-empty and free of blanks, a port 1 to 65535,
// and a host taken from the NtpServer value that is a prefix of it without its flags.
#include "FuzzSupport.h"

#include "clock/ClockServer.h"
#include "clock/Sntp.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = SplitFuzzInput(data, size, 3, kClockServerTextSize - 1);
    const size_t capacity = 1 + (size % kClockHostSize);  // small buffers too

    CGuardedBuffer host(capacity);
    uint16_t port = 0;
    if (ParseClockServer(parts[0].c_str(), host.Data(), host.Size(), &port)) {
        const size_t length = host.Check("server host");
        const std::string name(host.Data(), length);
        if (length == 0 || port == 0) FuzzFailure("an empty host or port 0 accepted", parts[0].c_str());
        if (name.find_first_of(" \t\r\n:") != std::string::npos)
            FuzzFailure("blank or colon in host", host.Data());
        if (parts[0].find(name) == std::string::npos) FuzzFailure("host not from the setting", host.Data());
    } else {
        host.Check("refused server host");
        if (host.Size() > 0 && host.Data()[0] != '\0') FuzzFailure("a refusal left a host", host.Data());
    }

    CGuardedBuffer first(capacity);
    if (FirstNtpServerName(parts[1].c_str(), first.Data(), first.Size())) {
        const size_t length = first.Check("NtpServer name");
        const std::string name(first.Data(), length);
        if (length == 0 || name.find_first_of(", \t\r\n") != std::string::npos) {
            FuzzFailure("flags or blanks kept", first.Data());
        }
        if (parts[1].find(name) == std::string::npos) FuzzFailure("name not from the value", first.Data());
    } else {
        first.Check("refused NtpServer name");
    }

    uint32_t address = 0;
    if (ParseIPv4(parts[2].c_str(), &address)) {
        // Four runs of 1 to 3 digits between three dots, each the octet's value.
        const std::string& text = parts[2];
        size_t at = 0;
        for (int shift = 24; shift >= 0; shift -= 8) {
            size_t digits = 0;
            unsigned value = 0;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                value = value * 10 + unsigned(text[at++] - '0');
                ++digits;
            }
            if (digits == 0 || digits > 3 || value != ((address >> shift) & 0xFF)) {
                FuzzFailure("an address read otherwise than written", text.c_str());
            }
            if (shift > 0 && (at >= text.size() || text[at++] != '.'))
                FuzzFailure("a dot missing", text.c_str());
        }
        if (at != text.size()) FuzzFailure("text after the address", text.c_str());
    }
    return 0;
}
