#include <windows.h>
#include <winsock2.h>

#include "clock/ClockCheck.h"

#include <new>

#include "astro/BoundedText.h"
#include "astro/CivilCalendar.h"
#include "astro/TimeUnits.h"
#include "framework/SystemLibrary.h"
#include "framework/WindowTimers.h"
#include "report/SettingsFile.h"

namespace {

constexpr WORD kWinsockVersion = MAKEWORD(2, 2);
constexpr int64_t kFileTimeStepsPerMicro = kFileTimeUnitsPerSecond / kMicrosPerSecond;
// Where Windows Time keeps the servers it synchronises with.
constexpr char kWindowsTimeKey[] = "SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters";
constexpr char kWindowsTimeServerValue[] = "NtpServer";
// Datagrams longer than this are no SNTP reply we take (extension fields are ignored).
constexpr int kReceiveBufferSize = 512;

int64_t SystemNowUnixMicros() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const int64_t steps = (static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return steps / kFileTimeStepsPerMicro - kFileTimeOfUnixEpoch / kFileTimeStepsPerMicro;
}

// The program restricts the DLL search to System32 anyway; the full path says so at the call too.
HMODULE SystemLoadWinsock() { return AfxLoadSystemLibrary("ws2_32.dll"); }

bool SystemReadWindowsTimeServer(char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWindowsTimeKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(size - 1);  // room kept for a terminating NUL the value may lack
    const LONG status = ::RegQueryValueExA(key, kWindowsTimeServerValue, nullptr, &type,
                                           reinterpret_cast<BYTE*>(out), &bytes);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        out[0] = '\0';
        return false;
    }
    out[bytes < size ? bytes : size - 1] = '\0';
    return out[0] != '\0';
}

}  // namespace

const ClockCheckApi kSystemClockCheckApi = {&SystemNowUnixMicros, &SystemLoadWinsock, &::FreeLibrary,
                                            &SystemReadWindowsTimeServer};

ClockCheckApi g_clockCheckApi = kSystemClockCheckApi;

// The Winsock functions a check uses, looked up in the library it loaded.
struct CClockCheck::Winsock {
    int(WSAAPI* pfnStartup)(WORD, LPWSADATA);
    int(WSAAPI* pfnCleanup)();
    HANDLE(WSAAPI* pfnAsyncGetHostByName)(HWND, u_int, const char*, char*, int);
    int(WSAAPI* pfnCancelAsyncRequest)(HANDLE);
    int(WSAAPI* pfnAsyncSelect)(SOCKET, HWND, u_int, long);
    SOCKET(WSAAPI* pfnSocket)(int, int, int);
    int(WSAAPI* pfnCloseSocket)(SOCKET);
    int(WSAAPI* pfnSendTo)(SOCKET, const char*, int, int, const sockaddr*, int);
    int(WSAAPI* pfnRecvFrom)(SOCKET, char*, int, int, sockaddr*, int*);
    bool bStarted;

    // True when every function was found.
    bool Load(HMODULE module) {
        bStarted = false;
        return Find(module, "WSAStartup", &pfnStartup) && Find(module, "WSACleanup", &pfnCleanup) &&
               Find(module, "WSAAsyncGetHostByName", &pfnAsyncGetHostByName) &&
               Find(module, "WSACancelAsyncRequest", &pfnCancelAsyncRequest) &&
               Find(module, "WSAAsyncSelect", &pfnAsyncSelect) && Find(module, "socket", &pfnSocket) &&
               Find(module, "closesocket", &pfnCloseSocket) && Find(module, "sendto", &pfnSendTo) &&
               Find(module, "recvfrom", &pfnRecvFrom);
    }

    template <typename F>
    static bool Find(HMODULE module, const char* name, F* out) {
        *out = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
        return *out != nullptr;
    }
};

namespace {

// The IPv4 address in a resolution's result (host order); false when it holds none.
bool FirstIPv4Address(const char* hostEntry, uint32_t* address) {
    const hostent* entry = reinterpret_cast<const hostent*>(hostEntry);
    if (entry->h_addrtype != AF_INET || entry->h_length != 4 || entry->h_addr_list == nullptr ||
        entry->h_addr_list[0] == nullptr) {
        return false;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(entry->h_addr_list[0]);
    *address = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    return true;
}

sockaddr_in SocketAddress(uint32_t address, uint16_t port) {
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = static_cast<u_short>(((port & 0xFF) << 8) | (port >> 8));  // network order
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&to.sin_addr);
    bytes[0] = static_cast<unsigned char>(address >> 24);
    bytes[1] = static_cast<unsigned char>(address >> 16);
    bytes[2] = static_cast<unsigned char>(address >> 8);
    bytes[3] = static_cast<unsigned char>(address);
    return to;
}

}  // namespace

UINT CClockCheck::s_nStartDelayMs = 10 * 1000;
UINT CClockCheck::s_nTimeChangeDelayMs = 5 * 1000;
UINT CClockCheck::s_nResumeDelayMs = 15 * 1000;

CClockCheck::~CClockCheck() { Stop(); }

void CClockCheck::Start(HWND window, ChangeCallback onChange, void* context) {
    m_hWnd = window;
    m_pfnOnChange = onChange;
    m_pChangeContext = context;
    m_nPeriodMs = kClockPeriodMs;
    Schedule(s_nStartDelayMs);
}

void CClockCheck::Stop() {
    // Detached first, so that ending a running check neither schedules nor calls back.
    const HWND window = m_hWnd;
    const bool timerRuns = m_bRunning || m_nScheduledMs != 0 || m_bReleaseDue;
    m_hWnd = nullptr;
    m_pfnOnChange = nullptr;
    if (m_bRunning) EndCheck(ClockCheckOutcome::NoAnswer);
    if (m_bReleaseDue) {
        m_bReleaseDue = false;
        ReleaseWinsock();
    }
    if (window != nullptr && timerRuns) AfxKillTimer(window, kClockTimerId);
    m_nScheduledMs = 0;
    m_bCheckSoon = false;
}

bool CClockCheck::OnTimer(UINT_PTR id) {
    if (id != kClockTimerId) return false;
    if (m_bReleaseDue) {
        m_bReleaseDue = false;
        if (!m_bRunning && m_hStaleResolve == nullptr) ReleaseWinsock();
        const UINT next = m_nAfterReleaseMs;
        m_nScheduledMs = 0;
        if (next != 0) {
            Schedule(next);
        } else if (m_hWnd != nullptr) {
            AfxKillTimer(m_hWnd, kClockTimerId);
        }
    } else if (m_bRunning) {
        EndCheck(ClockCheckOutcome::NoAnswer);  // the time-out
    } else if (m_nScheduledMs != 0) {
        BeginCheck();
    } else if (m_hWnd != nullptr) {
        AfxKillTimer(m_hWnd, kClockTimerId);  // a tick of a schedule that was stopped
    }
    return true;
}

void CClockCheck::OnTimeChange() {
    // The last answer measured the clock as it was; a running check read its first time on it.
    const bool hadReading = m_reading.bValid;
    m_reading = ClockReading();
    if (m_bRunning) {
        m_bCheckSoon = true;
        EndCheck(ClockCheckOutcome::NoAnswer);
    } else if (m_hWnd != nullptr) {
        Schedule(s_nTimeChangeDelayMs);
    }
    if (hadReading) NotifyChange();
}

void CClockCheck::OnPowerBroadcast(WPARAM event) {
    if (event != PBT_APMRESUMESUSPEND && event != PBT_APMRESUMEAUTOMATIC) return;
    if (m_bRunning) {
        m_bCheckSoon = true;  // it started before the sleep, perhaps: another one follows
    } else if (m_hWnd != nullptr) {
        Schedule(s_nResumeDelayMs);
    }
}

bool CClockCheck::TipLine(char* out, size_t size) const {
    return ClockTipLine(m_reading, g_clockCheckApi.pfnNowUnixMicros() / kMicrosPerSecond, out, size);
}

void CClockCheck::Schedule(UINT delayMs) {
    if (m_hWnd == nullptr) return;
    if (m_bReleaseDue) {  // the timer unloads Winsock first, then waits this
        m_nAfterReleaseMs = delayMs;
        m_nScheduledMs = delayMs;
        return;
    }
    m_nScheduledMs = AfxSetTimer(m_hWnd, kClockTimerId, delayMs) != 0 ? delayMs : 0;
}

void CClockCheck::NotifyChange() {
    if (m_pfnOnChange != nullptr) m_pfnOnChange(m_pChangeContext);
}

void CClockCheck::BeginCheck() {
    m_nScheduledMs = 0;
    m_bCheckSoon = false;
    m_bResolvedByName = false;
    ++m_nChecksStarted;

    char text[kClockServerTextSize];
    g_profileApi.pfnGetPrivateProfileString(kClockSection, kClockEnabledKey, "", text, sizeof text,
                                            kSettingsFileName);
    if (!ClockCheckEnabled(text)) {
        // Switched off: nothing is loaded or sent; the setting is read again at the next turn.
        m_bRunning = true;
        EndCheck(ClockCheckOutcome::SwitchedOff);
        return;
    }
    char host[kClockHostSize];
    uint16_t port = kSntpPort;
    g_profileApi.pfnGetPrivateProfileString(kClockSection, kClockServerKey, "", text, sizeof text,
                                            kSettingsFileName);
    if (!ParseClockServer(text, host, sizeof host, &port)) {
        port = kSntpPort;
        if (!g_clockCheckApi.pfnReadWindowsTimeServer(text, sizeof text) ||
            !FirstNtpServerName(text, host, sizeof host)) {
            CBoundedText(host, sizeof host).Append(kDefaultClockServer);
        }
    }
    m_nPort = port;

    m_bRunning = true;
    if (m_pWinsock == nullptr) {  // else still loaded for a cancelled resolution: taken over
        if (m_hWinsock == nullptr) m_hWinsock = g_clockCheckApi.pfnLoadWinsock();
        if (m_hWinsock == nullptr) return EndCheck(ClockCheckOutcome::NoAnswer);
        m_pWinsock = new (std::nothrow) Winsock;
        if (m_pWinsock == nullptr || !m_pWinsock->Load(m_hWinsock))
            return EndCheck(ClockCheckOutcome::NoAnswer);
        WSADATA data;
        if (m_pWinsock->pfnStartup(kWinsockVersion, &data) != 0) return EndCheck(ClockCheckOutcome::NoAnswer);
        m_pWinsock->bStarted = true;
    }

    uint32_t address = 0;
    if (ParseIPv4(host, &address)) return SendRequest(address);
    m_bResolvedByName = true;
    m_hResolve =
        m_pWinsock->pfnAsyncGetHostByName(m_hWnd, WM_CLOCK_RESOLVED, host, m_hostEntry, sizeof m_hostEntry);
    if (m_hResolve == nullptr) return EndCheck(ClockCheckOutcome::NoAnswer);
    if (AfxSetTimer(m_hWnd, kClockTimerId, kClockResolveTimeoutMs) == 0)
        EndCheck(ClockCheckOutcome::NoAnswer);
}

void CClockCheck::OnResolved(WPARAM wParam, LPARAM lParam) {
    if (m_hStaleResolve != nullptr && reinterpret_cast<HANDLE>(wParam) == m_hStaleResolve) {
        // The cancelled resolution is over: Winsock may go, unless a new check holds it.
        m_hStaleResolve = nullptr;
        if (!m_bRunning) ReleaseWinsockLater();
        return;
    }
    if (!m_bRunning || m_hResolve == nullptr || reinterpret_cast<HANDLE>(wParam) != m_hResolve) return;
    m_hResolve = nullptr;
    uint32_t address = 0;
    if (WSAGETASYNCERROR(lParam) != 0 || !FirstIPv4Address(m_hostEntry, &address)) {
        return EndCheck(ClockCheckOutcome::NoAnswer);
    }
    SendRequest(address);
}

void CClockCheck::SendRequest(uint32_t address) {
    m_nAddress = address;
    const SOCKET s = m_pWinsock->pfnSocket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return EndCheck(ClockCheckOutcome::NoAnswer);
    m_socket = s;
    // Non-blocking from here on; a datagram that arrives posts WM_CLOCK_SOCKET.
    if (m_pWinsock->pfnAsyncSelect(s, m_hWnd, WM_CLOCK_SOCKET, FD_READ) != 0) {
        return EndCheck(ClockCheckOutcome::NoAnswer);
    }
    unsigned char request[kSntpPacketSize];
    m_nSentMicros = g_clockCheckApi.pfnNowUnixMicros();
    m_nSentStamp = NtpTimestampFromUnixMicros(m_nSentMicros);
    BuildSntpRequest(m_nSentStamp, request);
    const sockaddr_in to = SocketAddress(address, m_nPort);
    const int sent = m_pWinsock->pfnSendTo(s, reinterpret_cast<const char*>(request), sizeof request, 0,
                                           reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent != static_cast<int>(sizeof request)) return EndCheck(ClockCheckOutcome::NoAnswer);
    if (AfxSetTimer(m_hWnd, kClockTimerId, kClockReplyTimeoutMs) == 0) EndCheck(ClockCheckOutcome::NoAnswer);
}

void CClockCheck::OnSocket(WPARAM wParam, LPARAM lParam) {
    if (!m_bRunning || m_socket == INVALID_SOCKET || static_cast<SOCKET>(wParam) != m_socket) return;
    if (WSAGETSELECTEVENT(lParam) != FD_READ) return;
    const sockaddr_in expected = SocketAddress(m_nAddress, m_nPort);
    // Every datagram waiting is read: those not from the server asked, or not answering our
    // request, are dropped, and the wait goes on until an answer or the time-out.
    for (;;) {
        unsigned char reply[kReceiveBufferSize];
        sockaddr_in from = {};
        int fromLength = sizeof from;
        const int length = m_pWinsock->pfnRecvFrom(m_socket, reinterpret_cast<char*>(reply), sizeof reply, 0,
                                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Nothing more (WSAEWOULDBLOCK), or an error such as a port found closed: wait on.
        if (length < 0) return;
        const int64_t received = g_clockCheckApi.pfnNowUnixMicros();
        if (fromLength < static_cast<int>(sizeof from) || from.sin_family != AF_INET ||
            from.sin_port != expected.sin_port || from.sin_addr.s_addr != expected.sin_addr.s_addr) {
            continue;
        }
        SntpMeasure measure;
        const SntpVerdict verdict = CheckSntpReply(reply, static_cast<size_t>(length), m_nSentStamp,
                                                   m_nSentMicros, received, &measure);
        if (verdict == SntpVerdict::KissOfDeath) return EndCheck(ClockCheckOutcome::KissOfDeath);
        if (verdict == SntpVerdict::Answer) {
            m_reading.bValid = true;
            m_reading.offsetSeconds = measure.offsetSeconds;
            m_reading.measuredUnixMicros = received;
            return EndCheck(ClockCheckOutcome::Answer);
        }
    }
}

void CClockCheck::ReleaseWinsock() {
    if (m_pWinsock != nullptr) {
        if (m_pWinsock->bStarted) m_pWinsock->pfnCleanup();
        delete m_pWinsock;
        m_pWinsock = nullptr;
    }
    if (m_hWinsock != nullptr) g_clockCheckApi.pfnFreeLibrary(m_hWinsock);
    m_hWinsock = nullptr;
}

void CClockCheck::EndCheck(ClockCheckOutcome outcome) {
    if (!m_bRunning) return;
    m_bRunning = false;
    if (m_pWinsock != nullptr && m_socket != INVALID_SOCKET) m_pWinsock->pfnCloseSocket(m_socket);
    m_socket = INVALID_SOCKET;
    if (m_hResolve != nullptr) {
        // A resolution still under way: it is cancelled, but a system that cannot stop it at once
        // still writes its result and posts its message, with code of the library. Winsock stays
        // loaded until that message comes, or is taken over by the next check.
        m_pWinsock->pfnCancelAsyncRequest(m_hResolve);
        m_hStaleResolve = m_hResolve;
        m_hResolve = nullptr;
    }
    const bool releaseNow = m_hStaleResolve == nullptr && !m_bResolvedByName;
    const bool releaseLater = m_hStaleResolve == nullptr && m_bResolvedByName;
    m_bResolvedByName = false;
    if (releaseNow) ReleaseWinsock();

    m_lastOutcome = outcome;
    if (outcome == ClockCheckOutcome::Answer) m_nPeriodMs = kClockPeriodMs;
    if (outcome == ClockCheckOutcome::KissOfDeath) {
        m_nPeriodMs = m_nPeriodMs > kClockLongestPeriodMs / 2 ? kClockLongestPeriodMs : m_nPeriodMs * 2;
    }
    m_nScheduledMs = 0;
    if (m_hWnd != nullptr) Schedule(m_bCheckSoon ? s_nTimeChangeDelayMs : m_nPeriodMs);
    m_bCheckSoon = false;
    if (releaseLater) ReleaseWinsockLater();
    NotifyChange();
}

void CClockCheck::ReleaseWinsockLater() {
    if (m_hWnd == nullptr) return ReleaseWinsock();
    if (!m_bReleaseDue) m_nAfterReleaseMs = m_nScheduledMs;
    m_bReleaseDue = true;
    if (AfxSetTimer(m_hWnd, kClockTimerId, kClockWinsockReleaseDelayMs) == 0) {
        m_bReleaseDue = false;
        ReleaseWinsock();
        if (m_nAfterReleaseMs != 0) Schedule(m_nAfterReleaseMs);
    }
}
