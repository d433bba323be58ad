// Which server the clock check asks: the settings file's "host[:port]", the first name of
// Windows' own NtpServer value, numeric addresses, and the switch that turns the check off.
#include "clock/ClockServer.h"
#include "clock/Sntp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each text goes through ParseClockServer, and a refused text must come back with host empty and
// port 0. Blanks and tabs around the text are trimmed. A missing port falls back to kSntpPort. A
// port must be plain digits from 1 to 65535, so a sign, a letter, a second colon or 65536 is
// refused.
TEST(ClockServerSetting, HostAndPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"time.windows.com", true, "time.windows.com", kSntpPort},
        {"127.0.0.1:12300", true, "127.0.0.1", 12300},
        {"  ntp.example.org:123 \t", true, "ntp.example.org", 123},
        {"h:65535", true, "h", 65535},
        {"h:1", true, "h", 1},
        {"", false, "", 0},
        {"   ", false, "", 0},
        {"h:", false, "", 0},
        {":123", false, "", 0},
        {"h:0", false, "", 0},
        {"h:65536", false, "", 0},
        {"h:123456", false, "", 0},
        {"h:12a", false, "", 0},
        {"h:+12", false, "", 0},
        {"h:1:2", false, "", 0},
        {"two names", false, "", 0},
    };
    for (const auto& c : cases) {
        // host starts as "x" so that a refusal which wrote nothing would fail the expectation of
        // an empty string.
        char host[kClockHostSize] = "x";
        uint16_t port = 0;
        EXPECT_EQ(ParseClockServer(c.text, host, sizeof host, &port), c.ok) << c.text;
        EXPECT_STREQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

// kClockHostSize - 1 characters fill the buffer with its terminator and are accepted. One more
// character, even with a valid port after it, is refused, and the buffer is emptied rather than
// left holding a cut-off name.
TEST(ClockServerSetting, AHostTooLongIsRefused) {
    const std::string longest(kClockHostSize - 1, 'a');
    char host[kClockHostSize];
    uint16_t port = 0;
    EXPECT_TRUE(ParseClockServer(longest.c_str(), host, sizeof host, &port));
    EXPECT_EQ(std::string(host), longest);
    EXPECT_FALSE(ParseClockServer((longest + "a:123").c_str(), host, sizeof host, &port));
    EXPECT_STREQ(host, "");
}

// The value lists names separated by blanks, each possibly followed by ",flags". Only the first
// name is returned, without its flags. An entry with nothing before its comma is refused.
TEST(NtpServerValue, FirstNameWithoutItsFlags) {
    struct Case {
        const char* value;
        bool ok;
        const char* host;
    } cases[] = {
        {"time.windows.com,0x9", true, "time.windows.com"},
        {"time.windows.com,0x9 pool.ntp.org,0x1", true, "time.windows.com"},
        {"  ntp1.example.org ntp2.example.org", true, "ntp1.example.org"},
        {"10.0.0.1", true, "10.0.0.1"},
        {"", false, ""},
        {"   ", false, ""},
        {",0x9", false, ""},
    };
    for (const auto& c : cases) {
        char host[kClockHostSize] = "x";
        EXPECT_EQ(FirstNtpServerName(c.value, host, sizeof host), c.ok) << c.value;
        EXPECT_STREQ(host, c.host) << c.value;
    }
}

TEST(IPv4Address, DottedQuadOnly) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t address;
    } cases[] = {
        {"127.0.0.1", true, 0x7F000001u},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFFu},
        {"192.168.001.010", true, 0xC0A8010Au},
        {"256.0.0.1", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {"1.2.3.4 ", false, 0},
        {"1..2.3", false, 0},
        {"time.windows.com", false, 0},
        {"1.2.3.1234", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        uint32_t address = 0;
        EXPECT_EQ(ParseIPv4(c.text, &address), c.ok) << c.text;
        EXPECT_EQ(address, c.address) << c.text;
    }
}

// An empty value, a null value or "1" leaves the check on. "0", with or without blanks around it,
// turns it off, and so does "non".
TEST(ClockCheckSwitch, OffOnlyForZero) {
    EXPECT_TRUE(ClockCheckEnabled(""));
    EXPECT_TRUE(ClockCheckEnabled("1"));
    EXPECT_TRUE(ClockCheckEnabled(nullptr));
    EXPECT_FALSE(ClockCheckEnabled("0"));
    EXPECT_FALSE(ClockCheckEnabled(" 0 "));
    EXPECT_FALSE(ClockCheckEnabled("non"));
}

}  // namespace
