// The clock check on a real window under Wine, against a time server of the test's own on
// 127.0.0.1 named in "./info.ini": the offset either way, each reply the check must refuse, no
// server at all, a clock past the 2036 rollover, the switch, the schedule (the wait doubled by a
// "kiss-o'-death", the check again after the clock is set, never two at once), and Winsock loaded
// only for the time of a check. The PC's clock and the loading of Winsock go through the check's
// seam; everything else is real (the window's messages, Winsock's notices, the UDP exchange).
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clock/ClockCheck.h"
#include "framework/WindowTimers.h"
#include "report/SettingsFile.h"
#include "tests/clock/LocalSntpServer.h"
#include "tests/support/Pump.h"

namespace {

constexpr int64_t kMicros = 1000000;
// Two seconds before the end of NTP era 0 (2036-02-07 06:28:16 UTC).
constexpr int64_t kJustBeforeRollover = int64_t(2085978494) * kMicros;

// The PC's clock as the check reads it: the real one moved by s_shift.
int64_t s_shift = 0;
int s_loads = 0;
int s_frees = 0;

int64_t ShiftedClock() { return kSystemClockCheckApi.pfnNowUnixMicros() + s_shift; }
HMODULE CountedLoad() {
    HMODULE module = kSystemClockCheckApi.pfnLoadWinsock();
    if (module != nullptr) ++s_loads;
    return module;
}
BOOL WINAPI CountedFree(HMODULE module) {
    ++s_frees;
    return kSystemClockCheckApi.pfnFreeLibrary(module);
}
bool NoWindowsServer(char*, size_t) { return false; }

CClockCheck* s_check = nullptr;
int s_changes = 0;

// The window the check is attached to: its messages go to the check, as the hidden frame does.
LRESULT CALLBACK CheckWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (s_check != nullptr) {
        switch (message) {
            case WM_TIMER:
                if (s_check->OnTimer(wParam)) return 0;
                break;
            case WM_CLOCK_RESOLVED:
                s_check->OnResolved(wParam, lParam);
                return 0;
            case WM_CLOCK_SOCKET:
                s_check->OnSocket(wParam, lParam);
                return 0;
            default:
                break;
        }
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

class ClockCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &CheckWindowProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ClockCheckTestWindow";
        ::RegisterClassA(&windowClass);
        m_window = ::CreateWindowA("ClockCheckTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   windowClass.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
        ::DeleteFileA(kSettingsFileName);
        s_shift = 0;
        s_loads = s_frees = s_changes = 0;
        g_clockCheckApi = {&ShiftedClock, &CountedLoad, &CountedFree, &NoWindowsServer};
        CClockCheck::s_nStartDelayMs = 1;
        CClockCheck::s_nTimeChangeDelayMs = 1;
        m_timers = AfxTallyLiveTimers();
    }

    void TearDown() override {
        Check().Stop();
        s_check = nullptr;
        EXPECT_EQ(s_loads, s_frees) << "Winsock released after every check";
        EXPECT_EQ(AfxTallyLiveTimers(), m_timers) << "the check's timer ends with it";
        ::DestroyWindow(m_window);
        g_clockCheckApi = kSystemClockCheckApi;
        ::DeleteFileA(kSettingsFileName);
    }

    void UseServer(const std::string& server) {
        ::WritePrivateProfileStringA(kClockSection, kClockServerKey, server.c_str(), kSettingsFileName);
    }
    void UseServer(const CLocalSntpServer& server) {
        ASSERT_NE(server.Port(), 0);
        UseServer("127.0.0.1:" + std::to_string(server.Port()));
    }

    // Starts the check and waits until its first check has ended.
    ClockCheckOutcome RunOneCheck() {
        s_check = &Check();
        Check().Start(
            m_window, [](void*) { ++s_changes; }, nullptr);
        const bool ended =
            PumpUntil([this] { return Check().GetChecksStarted() == 1 && !Check().IsRunning(); }, 8000);
        EXPECT_TRUE(ended) << "the check ended";
        return Check().GetLastOutcome();
    }

    std::string TipLine() const {
        char line[kClockLineSize];
        Check().TipLine(line, sizeof line);
        return line;
    }

    CClockCheck& Check() { return *m_check; }
    const CClockCheck& Check() const { return *m_check; }
    // A new check in place of the one used: stopped, and Winsock released, first.
    void Renew() {
        m_check->Stop();
        s_check = nullptr;
        m_check = std::make_unique<CClockCheck>();
    }

    HWND m_window = nullptr;
    std::unique_ptr<CClockCheck> m_check = std::make_unique<CClockCheck>();
    long m_timers = 0;
};

TEST_F(ClockCheckTest, AnAnswerGivesTheOffsetAndTheLine) {
    struct Case {
        double offset;
        const char* line;
    } cases[] = {
        {4.2, "Horloge en retard de 4.2 s"},
        {-4.2, "Horloge en avance de 4.2 s"},
        {0.3, ""},  // within a second: no line
        {-192.0, "Horloge en avance de 3 min 12 s"},
    };
    for (const Case& c : cases) {
        CLocalSntpServer server(ServerMode::Answer, c.offset);
        UseServer(server);
        ASSERT_EQ(RunOneCheck(), ClockCheckOutcome::Answer) << c.offset;
        EXPECT_EQ(server.Requests(), 1);
        EXPECT_NEAR(Check().GetLastReading().offsetSeconds, c.offset, 0.05);
        EXPECT_EQ(TipLine(), c.line);
        EXPECT_EQ(Check().GetScheduledDelayMs(), kClockPeriodMs) << "next check in 4 hours";
        EXPECT_EQ(s_changes, 1);
        s_changes = 0;
        Renew();
    }
}

TEST_F(ClockCheckTest, AClockPastThe2036RolloverReadsRight) {
    s_shift = kJustBeforeRollover - kSystemClockCheckApi.pfnNowUnixMicros();
    CLocalSntpServer server(ServerMode::Answer, 4.2);  // the server's times are past the rollover
    UseServer(server);
    ASSERT_EQ(RunOneCheck(), ClockCheckOutcome::Answer);
    EXPECT_NEAR(Check().GetLastReading().offsetSeconds, 4.2, 0.05);
    EXPECT_EQ(TipLine(), "Horloge en retard de 4.2 s");
}

TEST_F(ClockCheckTest, RefusedRepliesAreNoAnswer) {
    struct Case {
        const char* what;
        ServerMode mode;
    } cases[] = {
        {"wrong origin", ServerMode::WrongOrigin},
        {"client mode", ServerMode::ClientMode},
        {"not synchronised", ServerMode::Unsynchronised},
        {"from another port", ServerMode::OtherPort},
        {"late", ServerMode::Late},
        {"no reply", ServerMode::Silent},
    };
    for (const Case& c : cases) {
        CLocalSntpServer server(c.mode, 4.2);
        UseServer(server);
        EXPECT_EQ(RunOneCheck(), ClockCheckOutcome::NoAnswer) << c.what;
        EXPECT_EQ(server.Requests(), 1) << c.what;
        EXPECT_FALSE(Check().GetLastReading().bValid) << c.what;
        EXPECT_EQ(TipLine(), "") << c.what;
        EXPECT_EQ(Check().GetScheduledDelayMs(), kClockPeriodMs) << c.what;
        Renew();
    }
}

TEST_F(ClockCheckTest, NoServerAtAllIsNoAnswer) {
    uint16_t closedPort = 0;
    {
        CLocalSntpServer gone(ServerMode::Silent, 0);
        closedPort = gone.Port();
    }
    UseServer("127.0.0.1:" + std::to_string(closedPort));
    EXPECT_EQ(RunOneCheck(), ClockCheckOutcome::NoAnswer);
    // A name that does not resolve (the tests run with no network but the loopback).
    Renew();
    UseServer("no-such-host.invalid");
    const int freesBefore = s_frees;
    EXPECT_EQ(RunOneCheck(), ClockCheckOutcome::NoAnswer);
    EXPECT_EQ(TipLine(), "");
    // The resolution's thread may still be inside Winsock after its message: the library stays
    // a moment longer (unloading it under that thread crashed the program), and the next check
    // keeps its place.
    EXPECT_EQ(s_frees, freesBefore) << "Winsock unloaded at once after a resolution";
    EXPECT_EQ(Check().GetScheduledDelayMs(), kClockPeriodMs);
    ASSERT_TRUE(
        PumpUntil([freesBefore] { return s_frees == freesBefore + 1; }, kClockWinsockReleaseDelayMs + 3000));
    EXPECT_EQ(Check().GetScheduledDelayMs(), kClockPeriodMs);
}

TEST_F(ClockCheckTest, KissOfDeathDoublesTheWait) {
    CLocalSntpServer server(ServerMode::KissOfDeath, 4.2);
    UseServer(server);
    EXPECT_EQ(RunOneCheck(), ClockCheckOutcome::KissOfDeath);
    EXPECT_FALSE(Check().GetLastReading().bValid);
    EXPECT_EQ(Check().GetScheduledDelayMs(), 2 * kClockPeriodMs);
}

TEST_F(ClockCheckTest, SwitchedOffSendsNothingAndLoadsNothing) {
    CLocalSntpServer server(ServerMode::Answer, 4.2);
    UseServer(server);
    ::WritePrivateProfileStringA(kClockSection, kClockEnabledKey, "0", kSettingsFileName);
    EXPECT_EQ(RunOneCheck(), ClockCheckOutcome::SwitchedOff);
    ::Sleep(200);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(s_loads, 0);
    EXPECT_EQ(Check().GetScheduledDelayMs(), kClockPeriodMs) << "the setting is read again later";
}

TEST_F(ClockCheckTest, TheClockSetForgetsTheAnswerAndChecksAgain) {
    CLocalSntpServer server(ServerMode::Answer, 4.2);
    UseServer(server);
    ASSERT_EQ(RunOneCheck(), ClockCheckOutcome::Answer);
    ASSERT_EQ(TipLine(), "Horloge en retard de 4.2 s");
    Check().OnTimeChange();
    EXPECT_FALSE(Check().GetLastReading().bValid);
    EXPECT_EQ(TipLine(), "");
    EXPECT_EQ(Check().GetScheduledDelayMs(), CClockCheck::s_nTimeChangeDelayMs);
    ASSERT_TRUE(PumpUntil([this] { return Check().GetChecksStarted() == 2 && !Check().IsRunning(); }, 8000));
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(TipLine(), "Horloge en retard de 4.2 s");
}

TEST_F(ClockCheckTest, NeverTwoAtOnce) {
    CLocalSntpServer server(ServerMode::Silent, 0);
    UseServer(server);
    s_check = &Check();
    Check().Start(m_window);
    ASSERT_TRUE(PumpUntil([this, &server] { return Check().IsRunning() && server.Requests() == 1; }, 5000));
    // A resume from sleep while the check waits: no second exchange now, one after this one.
    Check().OnPowerBroadcast(PBT_APMRESUMEAUTOMATIC);
    EXPECT_EQ(s_loads, 1);
    ASSERT_TRUE(PumpUntil([this] { return !Check().IsRunning(); }, 5000));
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(s_loads, 1);
    EXPECT_EQ(s_frees, 1) << "released between the two";
    EXPECT_EQ(Check().GetScheduledDelayMs(), CClockCheck::s_nTimeChangeDelayMs) << "the next one soon";
}

}  // namespace
